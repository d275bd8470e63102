// SPDX-License-Identifier: BSD-3-Clause
#include "repeatguard.h"

#include <QAbstractButton>
#include <QEvent>
#include <QWidget>

RepeatGuard::RepeatGuard(QWidget *keyboard)
    : QObject(keyboard)
{
    keyboard->installEventFilter(this);
}

void RepeatGuard::stopRepeating(QWidget *keyboard)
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

bool RepeatGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent()
        && (event->type() == QEvent::Hide || event->type() == QEvent::WindowBlocked))
        stopRepeating(static_cast<QWidget *>(watched));
    return false;
}
