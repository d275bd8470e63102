// SPDX-License-Identifier: BSD-3-Clause
#ifndef TOUCHSCREEN_H
#define TOUCHSCREEN_H

#include <QList>
#include <QMap>
#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

// A touch screen on one window, for the machines the tests run on, which have none: fingers
// land, move and lift as a touch screen's platform plugin reports them, through Qt's own touch
// path (QWindowSystemInterface, delivered at once), every finger that is down reported in each
// event, the ones that did not change as stationary.
class Touchscreen
{
public:
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    using Device = QPointingDevice;
    using Point = QEventPoint;
#else
    using Device = QTouchDevice;
    using Point = QTouchEvent::TouchPoint;
#endif
    enum Change { Land, Move, Lift };

    // A touch screen on the window of widget, which has to be shown; device() unless another
    // is given.
    explicit Touchscreen(QWidget *widget, Device *on = nullptr)
        : on(on ? on : device())
        , window(widget->window()->windowHandle())
    { }

    // The touch device of the process, registered with Qt on first use.
    static Device *device()
    {
        static Device *const screen = QTest::createTouchDevice();
        return screen;
    }
    // A second one, for fingers on other windows: each event of a screen has to report all its
    // fingers, and Qt 6.4 keeps a point of every touch it turns into mouse events (on a widget
    // that takes no touch) among the device's active points for good.
    static Device *otherDevice()
    {
        static Device *const screen = QTest::createTouchDevice();
        return screen;
    }

    // Finger finger lands at global, or moves or lifts there; the others stay where they are.
    void land(int finger, const QPoint &global)
    {
        send({ { finger, Land, global } });
    }
    void move(int finger, const QPoint &global)
    {
        send({ { finger, Move, global } });
    }
    void lift(int finger, const QPoint &global)
    {
        send({ { finger, Lift, global } });
    }
    // At the place it last was.
    void lift(int finger)
    {
        lift(finger, fingers.value(finger));
    }

    struct Step
    {
        int finger;
        Change change;
        QPoint global;
    };
    // Several fingers changing in one event, as when two land in the same scan of the screen.
    void send(const QList<Step> &steps)
    {
        qt_handleTouchEvent(window, on, points(steps));
    }
    // One scan whose fingers Qt hands over in several events, one part after another, as it does
    // when they land on different widgets: the events come one after another, with the scan's
    // time stamp, before the event loop runs.
    void sendInParts(const QList<QList<Step>> &parts)
    {
        const ulong time = QWindowSystemInterfacePrivate::eventTime.elapsed();
        for (const QList<Step> &part : parts) {
            QWindowSystemInterface::handleTouchEvent<QWindowSystemInterface::SynchronousDelivery>(
                window, time, on,
                QWindowSystemInterfacePrivate::toNativeTouchPoints(points(part), window));
        }
    }

    // The screen gives up on every finger (a palm, a system gesture): Qt's TouchCancel.
    void cancel()
    {
        fingers.clear();
        QWindowSystemInterface::handleTouchCancelEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, on);
    }

    // The fingers that are down, by number, with where they are.
    QMap<int, QPoint> fingers;

private:
    static Point point(int finger, Change change, const QPoint &global)
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        const QEventPoint::State state = change == Land ? QEventPoint::State::Pressed
            : change == Move                            ? QEventPoint::State::Updated
                                                        : QEventPoint::State::Released;
        return QEventPoint(finger, state, QPointF(), QPointF(global));
#else
        QTouchEvent::TouchPoint p(finger);
        p.setState(change == Land       ? Qt::TouchPointPressed
                       : change == Move ? Qt::TouchPointMoved
                                        : Qt::TouchPointReleased);
        p.setScreenPos(QPointF(global));
        return p;
#endif
    }

    static Point stationary(int finger, const QPoint &global)
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        return QEventPoint(finger, QEventPoint::State::Stationary, QPointF(), QPointF(global));
#else
        QTouchEvent::TouchPoint p(finger);
        p.setState(Qt::TouchPointStationary);
        p.setScreenPos(QPointF(global));
        return p;
#endif
    }

    // The points of an event in which steps change, every other finger that is down stationary.
    QList<Point> points(const QList<Step> &steps)
    {
        QList<Point> points;
        QMap<int, QPoint> after = fingers;
        for (const Step &step : steps) {
            points << point(step.finger, step.change, step.global);
            if (step.change == Lift)
                after.remove(step.finger);
            else
                after.insert(step.finger, step.global);
        }
        for (auto it = fingers.cbegin(); it != fingers.cend(); ++it) {
            bool changed = false;
            for (const Step &step : steps)
                changed = changed || step.finger == it.key();
            if (!changed)
                points << stationary(it.key(), it.value());
        }
        fingers = after;
        return points;
    }

    Device *on;
    QWindow *window;
};

#endif // TOUCHSCREEN_H
