// SPDX-License-Identifier: BSD-3-Clause
#ifndef RIG_H
#define RIG_H

#include "keyrecorder.h"
#include "tapomat.h"

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// What every suite needs around a keyboard: a host window whose focus widget records what the
// keyboard sends, taps on its keys, the events as lines that compare at once, and the closing
// of the modal dialogs a tap opens. Works with either build of the keyboard, the one whose
// tapomat.h the test sees.

// One key event as one line, so that a whole sequence compares at once and a mismatch shows
// all of it.
inline QString describe(QEvent::Type type, int code, int modifiers, const QString &text, int count,
                        bool autoRepeat, bool spontaneous)
{
    return QStringLiteral("%1 key=0x%2 mods=0x%3 text=\"%4\" count=%5 repeat=%6 spontaneous=%7")
        .arg(type == QEvent::KeyPress         ? QStringLiteral("press")
                 : type == QEvent::KeyRelease ? QStringLiteral("release")
                                              : QStringLiteral("other"))
        .arg(code, 0, 16)
        .arg(uint(modifiers), 0, 16)
        .arg(text)
        .arg(count)
        .arg(autoRepeat)
        .arg(spontaneous);
}

inline QString describe(const RecordedKey &key)
{
    return describe(key.type, key.key, int(key.modifiers), key.text, key.count, key.autoRepeat,
                    key.spontaneous);
}

inline QStringList describeAll(const QList<RecordedKey> &keys)
{
    QStringList lines;
    for (const RecordedKey &key : keys)
        lines << describe(key);
    return lines;
}

// The press a tap may deliver: synthetic and not repeating.
inline QString press(int code, int modifiers = 0, const QString &text = QString(), int count = 1)
{
    return describe(QEvent::KeyPress, code, modifiers, text, count, false, false);
}

// A hardware key's pair: the press, then its release with the same key, modifiers, text and
// count.
inline QStringList pressAndRelease(int code, int modifiers = 0, const QString &text = QString(),
                                   int count = 1)
{
    return { press(code, modifiers, text, count),
             describe(QEvent::KeyRelease, code, modifiers, text, count, false, false) };
}

// The presses recorder received, in order.
inline QStringList received(const KeyRecorder &recorder)
{
    return describeAll(recorder.keys);
}

// Every key event recorder received, releases included, in order of arrival.
inline QStringList receivedEvents(const KeyRecorder &recorder)
{
    return describeAll(recorder.events);
}

// The last press recorder received; empty when there was none.
inline QString lastPress(const KeyRecorder &recorder)
{
    return recorder.keys.isEmpty() ? QString() : describe(recorder.keys.last());
}

// The key of keyboard named name; null when the form has none.
inline QToolButton *key(const Tapomat &keyboard, const QString &name)
{
    return keyboard.findChild<QToolButton *>(name);
}

// The way a test taps: click() runs the key's whole click at once; Mouse presses and releases
// the left button over it, as a finger would.
enum class TapBy { Click, Mouse };

inline void tap(const Tapomat &keyboard, const QString &name, TapBy by = TapBy::Click)
{
    QToolButton *button = key(keyboard, name);
    QVERIFY2(button, qPrintable(name));
    if (by == TapBy::Mouse)
        QTest::mouseClick(button, Qt::LeftButton);
    else
        button->click();
}

inline void tapAll(const Tapomat &keyboard, const QStringList &names, TapBy by = TapBy::Click)
{
    for (const QString &name : names)
        tap(keyboard, name, by);
}

// The latched modifier keys that show as pressed, in a fixed order.
inline QStringList checkedModifiers(const Tapomat &keyboard)
{
    QStringList names;
    for (const char *name : { "btnShiftLeft", "btnShiftRight", "btnCtrlLeft", "btnAltLeft" }) {
        if (key(keyboard, QLatin1String(name))->isChecked())
            names << QLatin1String(name);
    }
    return names;
}

// A shown window made active, first by the window system, then in the application. The window
// system's activation may come late (X11 gives it once the window is mapped), and Qt asks for
// it on its own whenever the application has it: were it left to come in a later step, it
// would bring back a window that step has left. Hence the wait for it here, which ends too
// when the window system hands it to a window that takes no focus (the offscreen platform
// activates each window it shows, the keyboard too). The keyboard's window, and a window
// behind a modal one, get the application's activation alone, as the window system gives
// them none. The application's activation follows at once, before the keyboard could take it.
inline bool makeActive(QWidget *window)
{
    window->show();
    const QWindow *modal = QGuiApplication::modalWindow();
    if (!(window->windowFlags() & Qt::WindowDoesNotAcceptFocus)
        && (!modal || modal == window->windowHandle())) {
        window->activateWindow();
        const bool activated = QTest::qWaitFor([window] {
            const QWindow *now = QGuiApplication::focusWindow();
            return now
                && (now == window->windowHandle() || now->flags() & Qt::WindowDoesNotAcceptFocus);
        });
        if (!activated)
            return false;
    }
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
    return QApplication::activeWindow() == window;
}

// Runs act when watched gets an event of type, as a host's event filter would: at every such
// event, or, with once, at the first one after armed is set, which then falls back to false.
class EventHook : public QObject
{
public:
    EventHook(QObject *watched, QEvent::Type type, std::function<void()> act, bool once = false)
        : armed(!once)
        , once(once)
        , type(type)
        , act(std::move(act))
    {
        watched->installEventFilter(this);
    }
    bool armed;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (armed && event->type() == type) {
            armed = !once;
            act();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const bool once;
    QEvent::Type type;
    std::function<void()> act;
};

// Owns a QObject as std::unique_ptr does, but lets anything else delete it first: a receiver
// that destroys the keyboard, a test that destroys the host.
template<class T> class Owned
{
public:
    Owned() = default;
    ~Owned()
    {
        delete object.data();
    }
    Owned(const Owned &) = delete;
    Owned &operator=(const Owned &) = delete;

    T *get() const
    {
        return object.data();
    }
    T *operator->() const
    {
        return object.data();
    }
    T &operator*() const
    {
        return *object;
    }
    explicit operator bool() const
    {
        return !object.isNull();
    }
    void reset(T *replacement = nullptr)
    {
        T *old = object.data();
        object = replacement;
        delete old;
    }

private:
    QPointer<T> object;
};

// A host window, a recorder in it as its focus widget, and a keyboard typing into it. A test
// function makes one on the stack; a test class that wants a fresh one for each test function
// derives from it privately, builds it in init() through ready() and clears it in cleanup().
class Rig
{
public:
    Rig() = default;

    // Makes a new host, recorder and keyboard in place of the old ones; nothing is shown.
    void build()
    {
        clear();
        host.reset(new QWidget);
        recorder = new KeyRecorder(host.get());
        keyboard.reset(new Tapomat(host.get()));
    }
    // Deletes the keyboard and the host, whatever of them is left.
    void clear()
    {
        keyboard.reset();
        host.reset();
    }

    // Builds the rig when it is not built, shows the host and gives focus (the recorder unless
    // told otherwise) the focus; true once the host is exposed and focus has it.
    bool ready(QWidget *focus = nullptr)
    {
        if (!host)
            build();
        QWidget *receiver = focus ? focus : recorder.data();
        host->show();
        receiver->setFocus();
        return QTest::qWaitForWindowExposed(host.get()) && host->focusWidget() == receiver;
    }
    // Shows the keyboard, and fails the test unless it is exposed.
    void showKeyboard()
    {
        keyboard->show();
        QVERIFY(QTest::qWaitForWindowExposed(keyboard.get()));
    }

    QToolButton *key(const QString &name) const
    {
        return ::key(*keyboard, name);
    }
    void tap(const QString &name, TapBy by = TapBy::Click) const
    {
        ::tap(*keyboard, name, by);
    }
    void tapAll(const QStringList &names, TapBy by = TapBy::Click) const
    {
        ::tapAll(*keyboard, names, by);
    }
    // What the key named name shows.
    QString label(const QString &name) const
    {
        return key(name)->text();
    }
    QStringList checkedModifiers() const
    {
        return ::checkedModifiers(*keyboard);
    }

    // The presses the recorder received.
    QStringList received() const
    {
        return ::received(*recorder);
    }
    // Every key event the recorder received.
    QStringList receivedEvents() const
    {
        return ::receivedEvents(*recorder);
    }
    // The last press the recorder received; empty when there was none.
    QString lastPress() const
    {
        return ::lastPress(*recorder);
    }

    Owned<QWidget> host;
    QPointer<KeyRecorder> recorder;
    Owned<Tapomat> keyboard;
};

// Closes the next modal dialog from inside its event loop, for a tap that opens one: polls
// QApplication::activeModalWidget() from a timer, hands it to inspect when it is a Dialog, then
// accepts or rejects it. A modal widget of another type is closed unseen, so that a fault
// cannot hang the test; closed names the class of whichever it closed.
class DialogCloser : public QObject
{
public:
    enum Close { Accept, Reject };

    // Watches for the next modal widget, in place of whatever an earlier call watched for.
    // inspect may read and change the dialog, and may delete what it likes.
    template<class Dialog>
    void closeNext(Close close, std::function<void(Dialog *)> inspect = nullptr)
    {
        handle = [close, inspect](QWidget *modal) {
            const QPointer<QWidget> alive(modal);
            auto *dialog = qobject_cast<Dialog *>(modal);
            if (dialog && inspect)
                inspect(dialog);
            if (!alive || !alive->isVisible())
                return;
            if (auto *box = qobject_cast<QDialog *>(alive.data())) {
                if (dialog && close == Accept)
                    box->accept();
                else
                    box->reject();
            } else {
                alive->close();
            }
        };
        closed.clear();
        polls = 0;
        poll(++watch, 0);
    }

    // The class name of the modal widget closed since the last closeNext(); empty while none.
    QString closed;

private:
    void poll(int which, int delay)
    {
        QTimer::singleShot(delay, this, [this, which] {
            if (which != watch)
                return;
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal) {
                if (++polls < 200)
                    poll(which, 10);
                return;
            }
            ++watch;
            closed = QLatin1String(modal->metaObject()->className());
            handle(modal);
        });
    }

    std::function<void(QWidget *)> handle;
    int watch = 0;
    int polls = 0;
};

#endif // RIG_H
