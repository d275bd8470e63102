// SPDX-License-Identifier: BSD-3-Clause
#ifndef KEYWINDOW_H
#define KEYWINDOW_H

#include <QObject>
#include <QPointer>

class QWindow;
class QWidget;

namespace TapomatInternal {

class FocusTracker;
class WaylandParent;

// The window behaviour both keyboard builds share: the keyboard never takes the activation or
// the focus from the window it types into, stays usable while a modal dialog runs, and lets
// go of its held keys when the user can no longer reach them.
class KeyWindow : public QObject
{
    Q_OBJECT
public:
    // Makes keyboard, a parentless widget with its form set up, a Qt::Tool window that stays on
    // top, accepts no focus and shows without activating, whose widgets never take the focus
    // (they work by pointer and by touch).
    // It stays above the window of target, the widget it types into, whether that is normal,
    // maximised or full screen: it is transient for it, and goes above it whenever that window
    // shows, changes its state or is activated. While the application shows modal dialogs, the
    // topmost one does not block it, and the keyboard goes above each one that shows. A held
    // key stops when the keyboard is hidden or blocked: its release would never come, and it
    // would repeat until the keyboard is back. Owned by keyboard.
    KeyWindow(QWidget *keyboard, QWidget *target);
    ~KeyWindow() override;

    // Stays above the window that tracker says the keys go to, instead of target's; a null
    // tracker goes back to target's.
    void followFocus(FocusTracker *tracker);

    // The keyboard's Show, Hide and WindowBlocked, as its events come (see KeyboardCore).
    void shown();
    void hidden();
    void blocked();

    // Lets go of every key of keyboard that is down, without a click; call it before the
    // keyboard starts a modal loop of its own. A key that is not down is left as it is.
    static void stopRepeating(QWidget *keyboard);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followTopModal();
    QWidget *homeWindow() const;
    void goHome();
    // Makes the keyboard transient for parent; on Wayland, a popup of the right window.
    void stayAbove(QWindow *parent);
    void raiseSoon();

    QWidget *keyboard;
    QPointer<QWidget> target;
    QPointer<FocusTracker> tracker;
    // The window the keys go to (target's, or the one the tracker names), whose events say when
    // the keyboard has to go above it again.
    QPointer<QWidget> home;
    // A modal window blocks every window but those whose transient parents lead to it; while
    // modal dialogs run, the keyboard's window is lent to the topmost one this way.
    QPointer<QWindow> lentTo;
    bool lent;
    // Whether the keyboard, shown when lent, goes above the dialog once that is on the screen.
    bool raisePending;
    WaylandParent *wayland = nullptr;
};

} // namespace TapomatInternal

#endif // KEYWINDOW_H
