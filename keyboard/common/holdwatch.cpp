// SPDX-License-Identifier: BSD-3-Clause
#include "holdwatch.h"

#include "keywindow.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace TapomatInternal {

HoldWatch::HoldWatch(QWidget *keyboard)
    : QObject(keyboard)
    , keyboard(keyboard)
    , keys(keyboard->findChildren<QAbstractButton *>())
    , byFinger(false)
    , watching(false)
{
    for (QAbstractButton *key : qAsConst(keys)) {
        key->installEventFilter(this);
        // A host may delete single keys.
        connect(key, &QObject::destroyed, this, [this, key] {
            keys.removeOne(key);
            held.removeOne(key);
        });
        connect(key, &QAbstractButton::pressed, this, [this, key] { hold(key); });
        // Also after a click() from code, or a finger lifted: a repetition says released() with
        // the key still down.
        connect(key, &QAbstractButton::released, this, [this, key] {
            if (key->isDown())
                return;
            if (key == pointerHeld)
                pointerHeld = nullptr;
            if (!anyHeld())
                stopWatching();
        });
    }
}

HoldWatch::~HoldWatch()
{
    stopWatching();
}

void HoldWatch::hold(QAbstractButton *key)
{
    // A repetition says pressed() again, also after a receiver let go of the key.
    if (!key->isDown())
        return;
    if (!(key == pressing && byFinger))
        pointerHeld = key;
    if (!held.contains(key))
        held.append(key);
    if (watching)
        return;
    watching = true;
    QCoreApplication::instance()->installEventFilter(this);
}

bool HoldWatch::anyHeld()
{
    // A key let go without a signal (setDown(false)) is forgotten here.
    for (int i = held.size() - 1; i >= 0; --i) {
        if (!held.at(i)->isDown())
            held.removeAt(i);
    }
    return !held.isEmpty();
}

void HoldWatch::stopWatching()
{
    if (watching)
        QCoreApplication::instance()->removeEventFilter(this);
    watching = false;
    pointerHeld = nullptr;
    held.clear();
}

bool HoldWatch::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        // A key's own press, whoever sent it; the window system's presses reach windows.
        auto *key = qobject_cast<QAbstractButton *>(watched);
        if (key && keys.contains(key)) {
            pressing = key;
            byFinger = static_cast<QMouseEvent *>(event)->source()
                == Qt::MouseEventSynthesizedByApplication;
        }
        return false;
    }
    // The window system's events come to windows first, before Qt decides which widget gets
    // them, or drops them.
    if (!watched->isWindowType())
        return false;
    switch (type) {
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The pointer's own release, not one Qt made of a finger's lift.
        if (pointerHeld && mouse->source() == Qt::MouseEventNotSynthesized
            && !(mouse->buttons() & Qt::LeftButton)) {
            // The key's own release comes with this event, if Qt delivers it: look once it has.
            QTimer::singleShot(0, this, &HoldWatch::pointerReleased);
        }
        break;
    }
    case QEvent::Show:
    case QEvent::Hide:
        if (static_cast<QWindow *>(watched)->modality() != Qt::NonModal)
            letGo();
        break;
    default:
        break;
    }
    return false;
}

void HoldWatch::pointerReleased()
{
    QAbstractButton *key = pointerHeld;
    // A new press may have come first.
    if (!key || (key->isDown() && (QGuiApplication::mouseButtons() & Qt::LeftButton)))
        return;
    pointerHeld = nullptr;
    // setDown(false) stops the repeat timer, and the release that may still come finds the key
    // up and clicks nothing.
    if (key->isDown())
        key->setDown(false);
    if (!anyHeld())
        stopWatching();
}

void HoldWatch::letGo()
{
    KeyWindow::stopRepeating(keyboard);
    stopWatching();
}

} // namespace TapomatInternal
