// SPDX-License-Identifier: BSD-3-Clause
#include "keywindow.h"

#include "focustracker.h"
#include "waylandparent.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace TapomatInternal {

KeyWindow::KeyWindow(QWidget *keyboard, QWidget *target)
    : QObject(keyboard)
    , keyboard(keyboard)
    , target(target)
    , lent(false)
    , raisePending(false)
{
    // On Wayland a window can neither place itself nor ask to stay on top. Its filter on the
    // keyboard goes in before the core's, so it hears of a show after shown() has named the
    // window to stay above.
    if (WaylandParent::isWayland())
        wayland = new WaylandParent(keyboard, [this] {
            QWidget *window = lent && home ? home.data() : homeWindow();
            return window ? window->windowHandle() : nullptr;
        });
    else
        keyboard->setWindowFlags(Qt::Tool | Qt::WindowDoesNotAcceptFocus
                                 | Qt::WindowStaysOnTopHint);
    keyboard->setAttribute(Qt::WA_ShowWithoutActivating);
    // Should the platform activate the keyboard all the same, it has nothing to give the
    // focus to, and a slider or check box clicked there keeps none.
    const QList<QWidget *> widgets = keyboard->findChildren<QWidget *>();
    for (QWidget *widget : widgets)
        widget->setFocusPolicy(Qt::NoFocus);
}

KeyWindow::~KeyWindow() = default;

void KeyWindow::stopRepeating(QWidget *keyboard)
{
    if (!keyboard)
        return;
    // setDown(false) stops the repeat timer, and the release that may still come finds the
    // key up and clicks nothing.
    const QList<QAbstractButton *> keys = keyboard->findChildren<QAbstractButton *>();
    for (QAbstractButton *key : keys) {
        if (key->isDown())
            key->setDown(false);
    }
}

// The keyboard is blocked when a modal window shows, and when it shows during one; a modal
// window's Hide comes once it has left the application's list of modal windows.
void KeyWindow::shown()
{
    // Before the window system maps it: that is when X11 window managers read whom a window is
    // transient for.
    if (!lent)
        goHome();
}

void KeyWindow::hidden()
{
    stopRepeating(keyboard);
}

void KeyWindow::blocked()
{
    stopRepeating(keyboard);
    followTopModal();
}

bool KeyWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lentTo) {
        if (event->type() == QEvent::Hide) {
            followTopModal();
        } else if (raisePending
                   && (event->type() == QEvent::Expose || event->type() == QEvent::FocusIn)) {
            // The keyboard goes above the dialog, which would leave the keys it covers out of
            // reach: once it is on the screen, and again once it is active, since a window
            // manager raises a window it activates. Qt's frame buffer platforms expose a window
            // before they stack it, hence the wait.
            if (event->type() == QEvent::FocusIn)
                raisePending = false;
            raiseSoon();
        }
    } else if (watched == home && wayland
               && (event->type() == QEvent::WindowBlocked
                   || event->type() == QEvent::WindowUnblocked)) {
        // A tool tip is never blocked, so the window it types into tells of modal dialogs.
        followTopModal();
    } else if (watched == home) {
        // A host shown, raised by its activation or made full screen after the keyboard would
        // cover it where no window manager keeps transient windows above their parents: Qt's
        // own window stacks, X11 without a window manager.
        if (event->type() == QEvent::Show || event->type() == QEvent::WindowStateChange
            || event->type() == QEvent::WindowActivate) {
            if (!lent)
                goHome();
            raiseSoon();
        }
    }
    return QObject::eventFilter(watched, event);
}

void KeyWindow::raiseSoon()
{
    QTimer::singleShot(0, keyboard, [this] {
        if (keyboard->isVisible())
            keyboard->raise();
    });
}

void KeyWindow::followFocus(FocusTracker *focus)
{
    disconnect(qGuiApp, &QGuiApplication::focusWindowChanged, this, nullptr);
    tracker = focus;
    if (tracker) {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] {
            if (!lent && keyboard->isVisible())
                goHome();
        });
    }
    if (!lent && keyboard->isVisible())
        goHome();
}

// The focus in an open popup still types into the window behind it; a window gone from the
// screen is no place to stay above.
QWidget *KeyWindow::homeWindow() const
{
    QWidget *window = tracker ? tracker->window() : nullptr;
    if (window && window->windowType() == Qt::Popup)
        return home;
    if (!window || !window->isVisible())
        window = target ? target->window() : nullptr;
    return window == keyboard ? nullptr : window;
}

// A window manager keeps a window above the one it is transient for, also above a full-screen
// one, which it stacks above the windows that merely ask to stay on top.
void KeyWindow::goHome()
{
    QWidget *window = homeWindow();
    if (window != home) {
        if (home)
            home->removeEventFilter(this);
        home = window;
        if (home)
            home->installEventFilter(this);
    }
    stayAbove(home ? home->windowHandle() : nullptr);
}

void KeyWindow::stayAbove(QWindow *parent)
{
    if (wayland) {
        wayland->setWindows(home ? home->windowHandle() : nullptr, lent ? lentTo.data() : nullptr);
        return;
    }
    QWindow *own = keyboard->windowHandle();
    if (own && own->transientParent() != parent)
        own->setTransientParent(parent);
}

void KeyWindow::followTopModal()
{
    QWindow *own = keyboard->windowHandle();
    QWindow *top = QGuiApplication::modalWindow();
    if (!own || top == own || (top && !top->isTopLevel()))
        top = nullptr;
    if (lentTo && lentTo != top) {
        lentTo->removeEventFilter(this);
        disconnect(lentTo, nullptr, this, nullptr);
    }
    if (!top) {
        lentTo = nullptr;
        raisePending = false;
        const bool wasLent = lent;
        lent = false;
        if (wasLent)
            goHome();
        return;
    }
    lent = true;
    const bool sameDialog = lentTo == top;
    lentTo = top;
    stayAbove(top);
    if (sameDialog)
        return;
    raisePending = keyboard->isVisible() && !top->isExposed();
    top->installEventFilter(this);
    connect(top, &QObject::destroyed, this, &KeyWindow::followTopModal);
}

} // namespace TapomatInternal
