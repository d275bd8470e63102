// SPDX-License-Identifier: BSD-3-Clause
#include "keytouch.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QToolButton>
#include <QTouchEvent>
#include <QWidget>
#include <QWindow>

namespace {

enum class Change { Landed, Moved, Lifted, None };

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
using TouchPoint = QEventPoint;

const QList<QEventPoint> &pointsOf(const QTouchEvent *event)
{
    return event->points();
}

QPoint positionOf(const QEventPoint &point)
{
    return point.globalPosition().toPoint();
}

Change changeOf(const QEventPoint &point)
{
    switch (point.state()) {
    case QEventPoint::State::Pressed:
        return Change::Landed;
    case QEventPoint::State::Updated:
        return Change::Moved;
    case QEventPoint::State::Released:
        return Change::Lifted;
    default:
        return Change::None;
    }
}
#else
using TouchPoint = QTouchEvent::TouchPoint;

const QList<QTouchEvent::TouchPoint> &pointsOf(const QTouchEvent *event)
{
    return event->touchPoints();
}

QPoint positionOf(const QTouchEvent::TouchPoint &point)
{
    return point.screenPos().toPoint();
}

Change changeOf(const QTouchEvent::TouchPoint &point)
{
    switch (point.state()) {
    case Qt::TouchPointPressed:
        return Change::Landed;
    case Qt::TouchPointMoved:
        return Change::Moved;
    case Qt::TouchPointReleased:
        return Change::Lifted;
    default:
        return Change::None;
    }
}
#endif

// The keys whose repetition would flip a latch every interval: held under one finger while
// another taps, they have to stay as they were when the other finger landed.
bool isLatchKey(const QWidget *key)
{
    switch (key->accessibleName().toInt(nullptr, 16)) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_CapsLock:
    case Qt::Key_Insert:
        return true;
    default:
        return false;
    }
}

// How far a finger may stray past the edges of its key and still hold it: a finger shakes,
// and one resting on the border between two keys must not flip between them.
int slop()
{
    return qMax(1, QGuiApplication::styleHints()->startDragDistance() / 2);
}

bool holds(const QWidget *key, const QPoint &at)
{
    const int margin = slop();
    return key->isVisible()
        && key->rect().adjusted(-margin, -margin, margin, margin).contains(key->mapFromGlobal(at));
}

} // namespace

namespace TapomatInternal {

KeyTouch::KeyTouch(QWidget *keyboard)
    : QObject(keyboard)
    , keyboard(keyboard)
    , modifiers(Qt::NoModifier)
{
    // Asks the window system for the fingers on the keyboard's window; Qt makes no mouse events
    // of the touch events accepted there.
    keyboard->setAttribute(Qt::WA_AcceptTouchEvents);
}

KeyTouch::~KeyTouch() = default;

void KeyTouch::shown()
{
    // The window exists by now, and is new after a change of window flags.
    keyboard->windowHandle()->installEventFilter(this);
}

bool KeyTouch::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        // Taken at the keyboard's window, before Qt shares the fingers out among the widgets
        // under them: there, a receiver that deleted the keyboard in a key press left Qt with
        // freed widgets, the fingers of one scan came in no particular order, and Qt 6 lost
        // some that landed on the background. While a popup is open, Qt makes mouse events of
        // them, which the popup's taps take (see PopupTaps).
        if (watched != keyboard->windowHandle() || QApplication::activePopupWidget())
            return false;
        // Accepted whatever happens to the points, so that Qt makes no mouse events of them.
        event->accept();
        touch(static_cast<QTouchEvent *>(event));
        return true;
    default:
        return false;
    }
}

void KeyTouch::touch(QTouchEvent *event)
{
    const quint64 time = event->timestamp();
    modifiers = event->modifiers();
    if (event->type() == QEvent::TouchCancel) {
        letGoAll();
        return;
    }
    // A copy, as a fired key may run a nested event loop that delivers further touch events;
    // in the order the screen numbered the fingers, which is the order they landed in.
    struct PointChange
    {
        int id;
        Change change;
        QPoint at;
    };
    QVector<PointChange> changes;
    for (const TouchPoint &point : pointsOf(event)) {
        const PointChange change { point.id(), changeOf(point), positionOf(point) };
        if (change.change == Change::None)
            continue;
        auto place = changes.end();
        while (place != changes.begin() && (place - 1)->id > change.id)
            --place;
        changes.insert(place, change);
    }
    // The fingers this event ends, if it is the last of its sequence.
    QVector<int> ends;
    if (event->type() == QEvent::TouchEnd) {
        for (const Finger &finger : qAsConst(fingers))
            ends << finger.id;
        for (const PointChange &change : qAsConst(changes))
            ends << change.id;
    }
    const QPointer<KeyTouch> alive(this);
    for (const PointChange &point : qAsConst(changes)) {
        switch (point.change) {
        case Change::Landed:
            land(point.id, point.at, time);
            break;
        case Change::Moved:
            move(point.id, point.at);
            break;
        case Change::Lifted:
            lift(point.id, point.at);
            break;
        case Change::None:
            break;
        }
        if (!alive)
            return;
    }
    // Qt ends the sequence when it thinks no finger is left; one it did not report lifted
    // would otherwise hold its key for good.
    for (int id : qAsConst(ends)) {
        if (find(id)) {
            letGo(take(id));
            if (!alive)
                return;
        }
    }
}

void KeyTouch::land(int id, const QPoint &at, quint64 time)
{
    const QPointer<KeyTouch> alive(this);
    if (find(id)) {
        letGo(take(id));
        if (!alive)
            return;
    }
    // Qt hands fingers that land in one scan of the screen to the keyboard one by one, in no
    // particular order; among those, the screen's numbering tells the order they landed in.
    const Finger landed { id, nullptr, false, at, false, time };
    int place = fingers.size();
    while (place > 0 && landedAfter(fingers.at(place - 1), landed))
        --place;
    fingers.insert(place, landed);
    // The fingers that landed before fire in that order, and no longer count; a held key stops
    // repeating.
    fireOthers(id, true);
    if (!alive)
        return;
    Finger *finger = find(id);
    if (!finger)
        return;
    QWidget *widget = widgetAt(finger->at);
    if (qobject_cast<QToolButton *>(widget)) {
        press(*finger, widget);
        if (!alive || !(finger = find(id)))
            return;
        // One that landed in the same scan after it is down already, on a key or not: this one
        // comes first, and fires as the other's landing would have fired it.
        for (const Finger &other : qAsConst(fingers)) {
            if (landedAfter(other, *finger)) {
                fire(take(id));
                return;
            }
        }
    } else if (widget) {
        finger->widget = widget;
        sendMouse(widget, QEvent::MouseButtonPress, widget->mapFromGlobal(at), true);
    }
}

void KeyTouch::move(int id, const QPoint &at)
{
    Finger *finger = find(id);
    if (!finger)
        return;
    finger->at = at;
    if (finger->widget && !finger->onKey) {
        sendMouse(finger->widget, QEvent::MouseMove, finger->widget->mapFromGlobal(at), true);
        return;
    }
    if (finger->widget && holds(finger->widget, at))
        return;
    QWidget *key = qobject_cast<QToolButton *>(widgetAt(at));
    if (key == finger->widget)
        return;
    const QPointer<KeyTouch> alive(this);
    if (finger->widget) {
        const Finger left = *finger;
        finger->widget = nullptr;
        finger->onKey = false;
        finger->restoreRepeat = false;
        letGo(left);
        if (!alive)
            return;
    }
    if (!key)
        return;
    fireOthers(id, false);
    if (!alive)
        return;
    finger = find(id);
    if (finger && !finger->widget) {
        key = qobject_cast<QToolButton *>(widgetAt(finger->at));
        if (key)
            press(*finger, key);
    }
}

void KeyTouch::lift(int id, const QPoint &at)
{
    const QPointer<KeyTouch> alive(this);
    // The key under the finger at lift is the one it types.
    move(id, at);
    if (!alive || !find(id))
        return;
    const Finger finger = take(id);
    if (finger.onKey)
        fire(finger);
    else if (finger.widget)
        sendMouse(finger.widget, QEvent::MouseButtonRelease, finger.widget->mapFromGlobal(at),
                  false);
}

void KeyTouch::press(Finger &finger, QWidget *key)
{
    finger.widget = key;
    finger.onKey = true;
    auto *button = static_cast<QAbstractButton *>(key);
    if (button->autoRepeat() && isLatchKey(button)) {
        button->setAutoRepeat(false);
        finger.restoreRepeat = true;
    }
    sendMouse(key, QEvent::MouseButtonPress, key->mapFromGlobal(finger.at), true);
}

void KeyTouch::fireOthers(int id, bool landedBefore)
{
    const QPointer<KeyTouch> alive(this);
    for (;;) {
        int other = -1;
        for (const Finger &finger : qAsConst(fingers)) {
            if (finger.id == id && landedBefore)
                return;
            if (finger.id != id && finger.onKey) {
                other = finger.id;
                break;
            }
        }
        if (other < 0)
            return;
        fire(take(other));
        if (!alive)
            return;
    }
}

void KeyTouch::fire(const Finger &finger)
{
    QWidget *key = finger.widget;
    if (!key)
        return;
    // Inside the key, wherever the finger strayed to: the release is what clicks it.
    const QRect inside = key->rect();
    QPoint at = key->mapFromGlobal(finger.at);
    at.setX(qBound(inside.left(), at.x(), inside.right()));
    at.setY(qBound(inside.top(), at.y(), inside.bottom()));
    const QPointer<QWidget> alive(key);
    sendMouse(key, QEvent::MouseButtonRelease, at, false);
    if (finger.restoreRepeat && alive)
        static_cast<QAbstractButton *>(key)->setAutoRepeat(true);
}

void KeyTouch::letGo(const Finger &finger)
{
    QWidget *widget = finger.widget;
    if (!widget)
        return;
    const QPointer<QWidget> alive(widget);
    if (finger.onKey) {
        // A pointer leaving the key: released() without clicked(), as the hosts expect.
        const QPoint outside(-1, -1);
        sendMouse(widget, QEvent::MouseMove, outside, true);
        if (alive)
            sendMouse(widget, QEvent::MouseButtonRelease, outside, false);
        if (finger.restoreRepeat && alive)
            static_cast<QAbstractButton *>(widget)->setAutoRepeat(true);
    } else {
        sendMouse(widget, QEvent::MouseButtonRelease, widget->mapFromGlobal(finger.at), false);
    }
}

void KeyTouch::letGoAll()
{
    const QPointer<KeyTouch> alive(this);
    while (!fingers.isEmpty()) {
        letGo(take(fingers.first().id));
        if (!alive)
            return;
    }
}

bool KeyTouch::landedAfter(const Finger &finger, const Finger &other)
{
    return finger.landed > other.landed || (finger.landed == other.landed && finger.id > other.id);
}

KeyTouch::Finger *KeyTouch::find(int id)
{
    for (Finger &finger : fingers) {
        if (finger.id == id)
            return &finger;
    }
    return nullptr;
}

KeyTouch::Finger KeyTouch::take(int id)
{
    for (int i = 0; i < fingers.size(); ++i) {
        if (fingers.at(i).id == id)
            return fingers.takeAt(i);
    }
    return { id, nullptr, false, QPoint(), false, 0 };
}

QWidget *KeyTouch::widgetAt(const QPoint &at) const
{
    QWidget *widget
        = keyboard->isVisible() ? keyboard->childAt(keyboard->mapFromGlobal(at)) : nullptr;
    // A frame between the keys is the keyboard's background.
    if (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QAbstractSlider *>(widget))
        return widget;
    return nullptr;
}

void KeyTouch::sendMouse(QWidget *widget, QEvent::Type type, const QPoint &local, bool buttonDown)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = buttonDown ? Qt::LeftButton : Qt::NoButton;
    const QPoint global = widget->mapToGlobal(local);
    QMouseEvent event(type, local, widget->window()->mapFromGlobal(global), global, button, buttons,
                      modifiers, Qt::MouseEventSynthesizedByApplication);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace TapomatInternal
