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
    , watching(false)
{
    const QList<QAbstractButton *> keys = keyboard->findChildren<QAbstractButton *>();
    for (QAbstractButton *key : keys) {
        connect(key, &QAbstractButton::pressed, this, [this, key] { hold(key); });
        // Also after a click() from code, or a finger lifted: a repetition says released() with
        // the key still down.
        connect(key, &QAbstractButton::released, this, [this, key] {
            if (key == held && !key->isDown())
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
    held = key;
    if (watching)
        return;
    watching = true;
    QCoreApplication::instance()->installEventFilter(this);
}

void HoldWatch::stopWatching()
{
    if (watching)
        QCoreApplication::instance()->removeEventFilter(this);
    watching = false;
    held = nullptr;
}

bool HoldWatch::eventFilter(QObject *watched, QEvent *event)
{
    // The window system's events come to windows first, before Qt decides which widget gets
    // them, or drops them.
    if (!watched->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (!(static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton)) {
            // The key's own release comes with this event, if Qt delivers it: look once it has.
            QTimer::singleShot(0, this, &HoldWatch::released);
        }
        break;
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

void HoldWatch::released()
{
    // A new press may have come first.
    if (held && held->isDown() && (QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    letGo();
}

void HoldWatch::letGo()
{
    if (held && held->isDown())
        KeyWindow::stopRepeating(keyboard);
    stopWatching();
}

} // namespace TapomatInternal
