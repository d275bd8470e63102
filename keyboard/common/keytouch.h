// SPDX-License-Identifier: BSD-3-Clause
#ifndef KEYTOUCH_H
#define KEYTOUCH_H

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QVector>

class QTouchEvent;
class QWidget;

namespace TapomatInternal {

// Typing with fingers, for both keyboard builds: every touch point on the keyboard presses the
// key under it, and the keys fire in the order their fingers landed. A key fires when its
// finger lifts from it, or as soon as another finger lands or comes onto another key; a finger
// that slides onto another key types the one it lifts from, one that slides off the keys or is
// cancelled types nothing, and one on the keyboard's background or a frame between keys holds
// nothing until it comes onto a key. Each key is driven with the mouse events a pointer would
// give it, so a fired key takes the road of a click and emits pressed(), released(), clicked()
// and toggled() as a click does; a held key repeats as under a held pointer and keeps its finger
// within a few pixels of its edges. Latch keys (Shift, Ctrl, Alt, the layout or Caps key, Ins)
// do not repeat under a finger, so that one held while another finger taps makes a chord. The
// slider and the keypad check box get a finger's events as a pointer's from its landing to its
// lift. The fingers are taken from the keyboard's window, so that a receiver may delete the
// keyboard in any key press a finger brings about.
class KeyTouch : public QObject
{
    Q_OBJECT
public:
    // Makes keyboard, a parentless widget with its form set up, take the touch events of its
    // window; mouse and stylus input stay as they are. Every finger is let go without a click
    // when the keyboard is hidden or blocked by a modal window. Owned by keyboard.
    explicit KeyTouch(QWidget *keyboard);
    ~KeyTouch() override;

    // The keyboard's Show (see KeyboardCore).
    void shown();
    // Lets go of every finger without a click: the keyboard is hidden or blocked.
    void letGoAll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Finger
    {
        int id;
        // The key the finger holds, or the other widget it has held since it landed.
        QPointer<QWidget> widget;
        bool onKey;
        QPoint at;
        // The latch key's auto-repeat, switched off while the finger holds it.
        bool restoreRepeat;
        // When it landed, as the touch events' time stamps give it.
        quint64 landed;
    };

    void touch(QTouchEvent *event);
    void land(int id, const QPoint &at, quint64 time);
    void move(int id, const QPoint &at);
    void lift(int id, const QPoint &at);
    void press(Finger &finger, QWidget *key);
    // Fires the keys of the other fingers, or of those that landed before finger id, in order.
    void fireOthers(int id, bool landedBefore);
    void fire(const Finger &finger);
    void letGo(const Finger &finger);
    static bool landedAfter(const Finger &finger, const Finger &other);
    Finger *find(int id);
    Finger take(int id);
    QWidget *widgetAt(const QPoint &at) const;
    void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &local, bool buttonDown);

    QWidget *keyboard;
    // In the order the fingers landed; a finger whose key has fired is no longer here.
    QVector<Finger> fingers;
    Qt::KeyboardModifiers modifiers;
};

} // namespace TapomatInternal

#endif // KEYTOUCH_H
