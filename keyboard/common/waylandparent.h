// SPDX-License-Identifier: BSD-3-Clause
#ifndef WAYLANDPARENT_H
#define WAYLANDPARENT_H

#include <functional>

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace TapomatInternal {

// The keyboard's window on a Wayland compositor, where a window cannot place itself or stay on
// top by asking: a Qt::ToolTip window with a transient parent, which Qt makes an xdg_popup of
// that parent. It is positioned relative to its parent, shown above it (full screen too) and
// never takes the keyboard focus or the activation; but a compositor such as sway draws only
// the popups of the window it has focused, and dismisses them when that window loses the
// focus. So the popup's parent is the window the compositor has focused, of the two the
// keyboard may stand above (the window it types into and the topmost modal dialog), and the
// keyboard is shown again for it, as a new popup, whenever that changes or the compositor
// dismissed it, and when it is moved. Qt reads the transient parent only when it makes the popup;
// after that the transient parent is the modal dialog, if any, so that the dialog does not block
// the keys.
class WaylandParent : public QObject
{
    Q_OBJECT
public:
    // Whether the application runs on a Wayland platform.
    static bool isWayland();

    // Makes keyboard, a parentless widget, such a window; homeNow names the window the keys
    // would go to if the keyboard showed now (setWindows() hears of it only at the show).
    // Owned by keyboard.
    WaylandParent(QWidget *keyboard, std::function<QWindow *()> homeNow);
    ~WaylandParent() override;

    // The window that keyboard's popup is relative to: the one it stands above while shown, or
    // the one it would be shown above now. Null when keyboard is no such window (not Wayland).
    static QWindow *parentOf(const QWidget *keyboard);

    // The window the keys go to and the topmost modal dialog (null for none). The keyboard,
    // if shown, is shown again above the one of them the compositor has focused, unless it is
    // above that one already.
    void setWindows(QWindow *home, QWindow *modal);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QWindow *choose(QWindow *home, QWindow *modal);
    QWindow *popupParent() const;
    void unblock();
    void update();
    void updateSoon();

    QWidget *keyboard;
    std::function<QWindow *()> homeNow;
    QPointer<QWindow> home;
    QPointer<QWindow> modal;
    // The parent of the popup on the screen; whether Qt took the popup down with its parent,
    // and whether the keyboard was moved since it was shown.
    QPointer<QWindow> shownFor;
    bool stale = false;
    bool moved = false;
    // Whether the keyboard is being closed, and whether it was closed rather than hidden.
    bool closing = false;
    bool dismissed = false;
    bool showingAgain = false;
    bool updatePending = false;
};

} // namespace TapomatInternal

#endif // WAYLANDPARENT_H
