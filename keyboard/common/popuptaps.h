// SPDX-License-Identifier: BSD-3-Clause
#ifndef POPUPTAPS_H
#define POPUPTAPS_H

#include <QObject>
#include <QPointer>

class QPoint;
class QWidget;

namespace TapomatInternal {

// While the application has an open popup (a menu, a completer's or a combo box's list), Qt
// hands every pointer event to that popup, which takes a press outside itself for a click that
// closes it: a tap on the keyboard would close the popup and be lost. While a popup is open,
// this takes the pointer events that land on the keyboard, outside every open popup, and gives
// them to the keyboard's widgets as the keyboard's own window would; a press that starts there
// keeps its moves and its release, wherever they land. It watches the application's events only
// while a popup is open or such a press lasts.
class PopupTaps : public QObject
{
    Q_OBJECT
public:
    // Serves keyboard, a top-level widget; owned by it.
    explicit PopupTaps(QWidget *keyboard);
    ~PopupTaps() override;

    // The keyboard's Show (see KeyboardCore).
    void shown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    bool onKeyboard(const QPoint &global) const;

    QWidget *keyboard;
    bool watching;
    // A press that started on the keyboard, and the widget that got it.
    bool pressing;
    QPointer<QWidget> pressed;
};

} // namespace TapomatInternal

#endif // POPUPTAPS_H
