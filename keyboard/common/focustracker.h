// SPDX-License-Identifier: BSD-3-Clause
#ifndef FOCUSTRACKER_H
#define FOCUSTRACKER_H

#include <QObject>
#include <QPointer>

class QWidget;

namespace TapomatInternal {

// The window of the application's focus widget, for a keyboard whose keys follow the focus
// from window to window: the one that has the focus, else the one that had it last.
class FocusTracker : public QObject
{
    Q_OBJECT
public:
    // Follows the focus for keyboard, which owns the tracker and is never the answer itself.
    explicit FocusTracker(QWidget *keyboard);
    ~FocusTracker() override;

    // The window whose focus widget gets the keys now; null before any window had the focus,
    // and once the last one is gone.
    QWidget *window() const;

private:
    void focusChanged(QWidget *old, QWidget *now);

    QWidget *keyboard;
    QPointer<QWidget> last;
};

} // namespace TapomatInternal

#endif // FOCUSTRACKER_H
