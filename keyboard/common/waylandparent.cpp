// SPDX-License-Identifier: BSD-3-Clause
#include "waylandparent.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace TapomatInternal {

// Tells hosts' event filters (and the input method) that the Hide and Show of a new popup are
// no change of visibility; documented in tapomat.h.
static const char showingAgainProperty[] = "_tapomat_showing_again";

bool WaylandParent::isWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

WaylandParent::WaylandParent(QWidget *keyboard, std::function<QWindow *()> homeNow)
    : QObject(keyboard)
    , keyboard(keyboard)
    , homeNow(std::move(homeNow))
{
    // A tool tip with a transient parent is Qt's one kind of xdg_popup that grabs nothing.
    keyboard->setWindowFlags(Qt::ToolTip | Qt::WindowDoesNotAcceptFocus);
    keyboard->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &WaylandParent::updateSoon);
}

WaylandParent::~WaylandParent() = default;

void WaylandParent::setWindows(QWindow *homeWindow, QWindow *modalWindow)
{
    home = homeWindow;
    modal = modalWindow;
    updateSoon();
}

QWindow *WaylandParent::parentOf(const QWidget *keyboard)
{
    const auto *self = keyboard
        ? keyboard->findChild<WaylandParent *>(QString(), Qt::FindDirectChildrenOnly)
        : nullptr;
    if (!self)
        return nullptr;
    // A placer asks before the keyboard's own filters have named the window of a show.
    QWindow *now = self->homeNow ? self->homeNow() : nullptr;
    return choose(now ? now : self->home.data(), self->modal);
}

// The compositor shows the popups of the window it has focused; Qt's focus window is that one.
QWindow *WaylandParent::choose(QWindow *home, QWindow *modal)
{
    QWindow *focus = QGuiApplication::focusWindow();
    if (focus && (focus == home || focus == modal))
        return focus;
    return modal ? modal : home;
}

QWindow *WaylandParent::popupParent() const
{
    return choose(home, modal);
}

bool WaylandParent::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == keyboard) {
        switch (event->type()) {
        case QEvent::Show:
            // Before Qt makes the popup, which reads the transient parent then, and only then.
            if (QWindow *own = keyboard->windowHandle()) {
                if (shownFor)
                    shownFor->removeEventFilter(this);
                shownFor = popupParent();
                if (shownFor)
                    shownFor->installEventFilter(this);
                own->setTransientParent(shownFor);
            }
            dismissed = false;
            closing = false;
            stale = false;
            moved = false;
            updateSoon();
            break;
        case QEvent::Move:
            // Qt places a popup only when it makes it.
            if (keyboard->isVisible() && !showingAgain) {
                moved = true;
                updateSoon();
            }
            break;
        case QEvent::Close:
            // Qt closes the window when the compositor dismisses the popup (its parent lost
            // the focus) and when the parent goes, which no host's close() can be told from.
            closing = keyboard->isVisible();
            break;
        case QEvent::Hide:
            // Closed, it comes back above the next of its windows to get the focus; hidden,
            // it stays hidden.
            dismissed = closing && !showingAgain;
            closing = false;
            break;
        default:
            break;
        }
    } else if (watched == shownFor && event->type() == QEvent::Hide) {
        // Qt takes a window's popups down with it, without a word to them.
        stale = true;
        updateSoon();
    }
    return QObject::eventFilter(watched, event);
}

void WaylandParent::updateSoon()
{
    // Never from inside the event that calls for it: a window showing or hiding, a focus change.
    if (updatePending)
        return;
    updatePending = true;
    QTimer::singleShot(0, this, [this] {
        updatePending = false;
        update();
    });
}

void WaylandParent::update()
{
    if (showingAgain)
        return;
    QWindow *parent = popupParent();
    if (!keyboard->isVisible()) {
        if (dismissed && parent && parent == QGuiApplication::focusWindow() && parent->isVisible())
            keyboard->show();
        return;
    }
    if (parent && (stale || moved || parent != shownFor)) {
        // A popup can neither move nor change its parent: a new one is made.
        showingAgain = true;
        const QPointer<QWidget> alive(keyboard);
        keyboard->setProperty(showingAgainProperty, true);
        if (alive)
            keyboard->hide();
        if (alive)
            keyboard->show();
        if (alive)
            keyboard->setProperty(showingAgainProperty, QVariant());
        if (!alive)
            return;
        showingAgain = false;
    }
    unblock();
}

// A modal dialog blocks every window whose transient parents do not lead to it.
void WaylandParent::unblock()
{
    QWindow *own = keyboard->windowHandle();
    QWindow *parent = modal ? modal.data() : shownFor.data();
    if (own && keyboard->isVisible() && parent && own->transientParent() != parent)
        own->setTransientParent(parent);
}

} // namespace TapomatInternal
