// SPDX-License-Identifier: BSD-3-Clause
#include "popuptaps.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QRect>
#include <QWidget>
#include <QWindow>

namespace TapomatInternal {

static QPoint globalPoint(const QMouseEvent *event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return event->globalPosition().toPoint();
#else
    return event->globalPos();
#endif
}

PopupTaps::PopupTaps(QWidget *keyboard)
    : QObject(keyboard)
    , keyboard(keyboard)
    , watching(false)
    , pressing(false)
{
    // Every popup takes the focus window as it opens, on X11 and on Qt's own window stacks
    // alike: the one sign of it that costs nothing while no popup is open. Where the window
    // system hands the keyboard's window its own events (no grab, as on the frame buffer), a
    // tap may come before that sign: the keyboard's window is watched for them all the time.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &PopupTaps::follow);
}

PopupTaps::~PopupTaps()
{
    if (watching)
        QCoreApplication::instance()->removeEventFilter(this);
}

void PopupTaps::follow()
{
    const bool needed = pressing || QApplication::activePopupWidget();
    if (needed == watching)
        return;
    watching = needed;
    if (watching)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

bool PopupTaps::onKeyboard(const QPoint &global) const
{
    if (!keyboard->isVisible()
        || !QRect(keyboard->mapToGlobal(QPoint()), keyboard->size()).contains(global))
        return false;
    // Popups open above every other window: what lands on one is the popup's.
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows) {
        if (window->windowType() == Qt::Popup && window->isVisible()
            && window->geometry().contains(global))
            return false;
    }
    return true;
}

void PopupTaps::shown()
{
    // The window exists by now, and is new after a change of window flags; a keyboard may also
    // be shown while a popup is open already.
    keyboard->windowHandle()->installEventFilter(this);
    follow();
}

bool PopupTaps::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
        && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    // The window system's events come to windows first; those Qt then passes on to widgets,
    // the keyboard's ones sent below included, are left alone.
    if (!watched->isWindowType())
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint global = globalPoint(mouse);
    QWidget *receiver = pressed;
    if (!pressing) {
        if (!QApplication::activePopupWidget()) {
            follow();
            return false;
        }
        if (!onKeyboard(global))
            return false;
        receiver = keyboard->childAt(keyboard->mapFromGlobal(global));
        if (!receiver)
            receiver = keyboard;
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            pressing = true;
            pressed = receiver;
        }
    }
    if (type == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton) {
        pressing = false;
        pressed = nullptr;
    }
    event->accept();

    // Sent as the keyboard's window would send it; the receiver may delete the keyboard, and
    // this with it.
    const QPointer<PopupTaps> alive(this);
    if (receiver) {
        QMouseEvent copy(type, receiver->mapFromGlobal(global), keyboard->mapFromGlobal(global),
                         global, mouse->button(), mouse->buttons(), mouse->modifiers());
        copy.setTimestamp(mouse->timestamp());
        QCoreApplication::sendEvent(receiver, &copy);
    }
    if (alive)
        follow();
    return true;
}

} // namespace TapomatInternal
