// SPDX-License-Identifier: BSD-3-Clause
#ifndef REPEATGUARD_H
#define REPEATGUARD_H

#include <QObject>

class QEvent;
class QWidget;

// Lets go of a keyboard's held keys when the user can no longer reach them: when the keyboard
// is hidden or a modal window blocks it. A held key's release would then never come, and the
// key would repeat until the keyboard is shown or unblocked again. Losing the activation is no
// reason, as the keyboard never takes it.
class RepeatGuard : public QObject
{
    Q_OBJECT
public:
    // Watches keyboard, which also owns the guard.
    explicit RepeatGuard(QWidget *keyboard);

    // Lets go of every key of keyboard that is down, without a click; call it before the
    // keyboard starts a modal loop of its own. A key that is not down is left as it is.
    static void stopRepeating(QWidget *keyboard);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

#endif // REPEATGUARD_H
