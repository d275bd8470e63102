// SPDX-License-Identifier: BSD-3-Clause
#include "focustracker.h"

#include <QApplication>
#include <QWidget>

namespace TapomatInternal {

FocusTracker::FocusTracker(QWidget *keyboard)
    : QObject(keyboard)
    , keyboard(keyboard)
{
    if (QWidget *now = QApplication::focusWidget())
        focusChanged(nullptr, now);
    connect(qApp, &QApplication::focusChanged, this, &FocusTracker::focusChanged);
}

FocusTracker::~FocusTracker() = default;

QWidget *FocusTracker::window() const
{
    QWidget *now = QApplication::focusWidget();
    if (now && now->window() != keyboard)
        return now->window();
    return last;
}

void FocusTracker::focusChanged(QWidget *old, QWidget *now)
{
    Q_UNUSED(old);
    // Focus goes nowhere when the application loses the activation: the keys keep going to
    // the window the user typed into, as they would for a fixed target.
    if (now && now->window() != keyboard)
        last = now->window();
}

} // namespace TapomatInternal
