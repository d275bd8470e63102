// SPDX-License-Identifier: BSD-3-Clause
#ifndef HOLDWATCH_H
#define HOLDWATCH_H

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

namespace TapomatInternal {

// A held key repeats until its release reaches it, and Qt drops that release in cases the
// keyboard cannot see: a modal window that opens meanwhile without blocking the keyboard (a
// window-modal dialog on the target), a popup that takes the pointer. While a key of the
// keyboard is down, this watches the whole application for what ends a hold: any modal window
// opening or closing lets go of every key, and the release of the pointer, wherever it lands,
// lets go of the key the pointer holds, unless that key has had its release by then. A key a
// finger holds (see KeyTouch, whose presses are synthesised by the application) is left to its
// finger: neither the pointer nor another finger lets go of it. It watches the application's
// events only while a key is down.
class HoldWatch : public QObject
{
    Q_OBJECT
public:
    // Watches every key of keyboard, a widget with its form set up; owned by it.
    explicit HoldWatch(QWidget *keyboard);
    ~HoldWatch() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hold(QAbstractButton *key);
    void pointerReleased();
    void letGo();
    bool anyHeld();
    void stopWatching();

    QWidget *keyboard;
    QList<QAbstractButton *> keys;
    // The key the last press on a key went to, and whether a finger pressed it.
    QPointer<QAbstractButton> pressing;
    bool byFinger;
    // The key the pointer holds, and every key pressed since the watch began.
    QPointer<QAbstractButton> pointerHeld;
    QList<QAbstractButton *> held;
    bool watching;
};

} // namespace TapomatInternal

#endif // HOLDWATCH_H
