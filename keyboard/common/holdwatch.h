// SPDX-License-Identifier: BSD-3-Clause
#ifndef HOLDWATCH_H
#define HOLDWATCH_H

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

namespace TapomatInternal {

// A held key repeats until its release reaches it, and Qt drops that release in cases the
// keyboard cannot see: a modal window that opens meanwhile without blocking the keyboard (a
// window-modal dialog on the target), a popup that takes the pointer. While a key of the
// keyboard is down, this watches the whole application for what ends every hold: the release of
// the pointer, wherever it lands, and any modal window opening or closing. Either lets go of the
// key without a click, unless the key has had its release by then. It watches the application's
// events only while a key is down. (A touch that holds a key ends the same way: its TouchEnd and
// TouchCancel belong in eventFilter, next to the pointer's release.)
class HoldWatch : public QObject
{
    Q_OBJECT
public:
    // Watches every key of keyboard, a widget with its form set up; owned by it.
    explicit HoldWatch(QWidget *keyboard);
    ~HoldWatch() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hold(QAbstractButton *key);
    void released();
    void letGo();
    void stopWatching();

    QWidget *keyboard;
    QPointer<QAbstractButton> held;
    bool watching;
};

} // namespace TapomatInternal

#endif // HOLDWATCH_H
