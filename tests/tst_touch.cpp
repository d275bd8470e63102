// SPDX-License-Identifier: BSD-3-Clause
#include "randomtouches.h"
#include "rig.h"
#include "tapomat.h"
#include "touchscreen.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontDialog>
#include <QFrame>
#include <QLineEdit>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimerEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#ifdef TAPOMAT_DEMO_KEYBOARD
static const KeyModel::Build build = KeyModel::LatinOnly;
#else
static const KeyModel::Build build = KeyModel::LatinRussian;
#endif

// Runs then with every key press the widget it watches gets.
class OnKeyPress : public QObject
{
public:
    std::function<void(const QKeyEvent *)> then;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && then)
            then(static_cast<const QKeyEvent *>(event));
        return false;
    }
};

// Typing with fingers, through Qt's own touch path, on either keyboard build: rollover, slides,
// holds, chords, the other controls, and that a finger gives a key exactly what a pointer does.
class tst_Touch : public QObject, private Rig
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sequences_data();
    void sequences();
    void holdRepeatsInRealTime();
    void signalsAsByPointer_data();
    void signalsAsByPointer();
    void deletedWhileFiring_data();
    void deletedWhileFiring();
    void deletedWithAnotherFingerDown_data();
    void deletedWithAnotherFingerDown();
#ifndef TAPOMAT_DEMO_KEYBOARD
    void fontKey();
#endif
    void randomTouches();

private:
    QPoint where(const QString &target) const;
    void run(const QString &steps);
    QString state() const;
    void liftAll();

    std::unique_ptr<Touchscreen> screen;
    std::unique_ptr<QDialog> modal;
    int firstFinger = 0;
};

void tst_Touch::init()
{
    build();
    // Every key of both builds within reach: the library's keypad frame starts hidden.
    keyboard->setKeypadShown(true);
    QVERIFY(ready());
    showKeyboard();
    // Apart from the host, so that no finger aimed at the keyboard could land on it.
    keyboard->move(host->frameGeometry().right() + 40, 0);
    QTRY_COMPARE(keyboard->pos().x(), host->frameGeometry().right() + 40);
    screen.reset(new Touchscreen(keyboard.get()));
}

void tst_Touch::cleanup()
{
    liftAll();
    modal.reset();
    screen.reset();
    clear();
}

void tst_Touch::liftAll()
{
    if (!screen || !keyboard)
        return;
    const QList<int> down = screen->fingers.keys();
    for (int finger : down)
        screen->lift(finger);
}

// Where a step aims: a widget's centre by object name, with ":right" one pixel inside its right
// edge, ":handle" the middle of a slider's handle and ":far" well to the right of the widget;
// "off" below the keyboard, "none" a place on the keyboard with no widget under it, "frame" one
// on a frame between keys.
QPoint tst_Touch::where(const QString &target) const
{
    if (target == QLatin1String("off"))
        return keyboard->mapToGlobal(QPoint(keyboard->width() / 2, keyboard->height() + 30));
    if (target == QLatin1String("none") || target == QLatin1String("frame")) {
        const bool frame = target == QLatin1String("frame");
        for (int y = 0; y < keyboard->height(); ++y) {
            for (int x = 0; x < keyboard->width(); ++x) {
                const QWidget *under = keyboard->childAt(x, y);
                if (frame ? qobject_cast<const QFrame *>(under) != nullptr : !under)
                    return keyboard->mapToGlobal(QPoint(x, y));
            }
        }
        return QPoint();
    }
    const QString name = target.section(QLatin1Char(':'), 0, 0);
    const QString part = target.section(QLatin1Char(':'), 1);
    auto *widget = keyboard->findChild<QWidget *>(name);
    if (!widget)
        return QPoint();
    const QRect rect = widget->rect();
    QPoint local = rect.center();
    if (part == QLatin1String("right")) {
        local.setX(rect.right());
    } else if (part == QLatin1String("far")) {
        local.setX(rect.right() + 100);
    } else if (part == QLatin1String("handle")) {
        auto *slider = qobject_cast<QSlider *>(widget);
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        option.subControls = QStyle::SC_SliderHandle;
        local = slider->style()
                    ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
                    .center();
    }
    return widget->mapToGlobal(local);
}

// Runs steps, separated by blanks: "1+btnA" finger 1 lands on btnA (any target of where()),
// "1>btnS" it moves there, "1~3,-2" it moves by 3 and -2 pixels, "1-" it lifts where it is;
// changes joined with "&" come in one event, and parts joined with "|" in one scan that Qt hands
// over part by part. "cancel" cancels every finger, "repeat:btnA" delivers the key's repeat timer
// if it runs, "hide" hides the keyboard, "modal" shows a modal dialog, "windowmodal" one modal
// for the host's window alone, which does not block the keyboard; "click:host" clicks the
// pointer on the host's window, "tap:host" taps it with a finger of another touch screen. Finger
// numbers count from firstFinger.
void tst_Touch::run(const QString &steps)
{
    for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("cancel")) {
            screen->cancel();
        } else if (step == QLatin1String("click:host")) {
            QTest::mouseClick(host->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              host->rect().center());
        } else if (step == QLatin1String("tap:host")) {
            Touchscreen onHost(host.get(), Touchscreen::otherDevice());
            const QPoint centre = host->mapToGlobal(host->rect().center());
            onHost.land(firstFinger + 99, centre);
            onHost.lift(firstFinger + 99);
        } else if (step.startsWith(QLatin1String("repeat:"))) {
            QWidget *button = key(step.mid(7));
            QVERIFY(button);
            const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(button);
            if (!timers.isEmpty()) {
                QTimerEvent event(timers.first().timerId);
                QCoreApplication::sendEvent(button, &event);
            }
        } else if (step == QLatin1String("hide")) {
            keyboard->hide();
        } else if (step == QLatin1String("modal") || step == QLatin1String("windowmodal")) {
            modal.reset(new QDialog(host.get()));
            modal->setWindowModality(step == QLatin1String("modal") ? Qt::ApplicationModal
                                                                    : Qt::WindowModal);
            modal->show();
            QVERIFY(QTest::qWaitForWindowExposed(modal.get()));
        } else {
            QList<QList<Touchscreen::Step>> parts;
            for (const QString &part : step.split(QLatin1Char('|'))) {
                QList<Touchscreen::Step> changes;
                for (const QString &change : part.split(QLatin1Char('&'))) {
                    const int finger = firstFinger + change.left(1).toInt();
                    const QChar kind = change.at(1);
                    const QString rest = change.mid(2);
                    QPoint at = screen->fingers.value(finger);
                    Touchscreen::Change what = Touchscreen::Move;
                    if (kind == QLatin1Char('+') || kind == QLatin1Char('>')) {
                        at = where(rest);
                        QVERIFY2(!at.isNull(), qPrintable(change));
                        if (kind == QLatin1Char('+'))
                            what = Touchscreen::Land;
                    } else if (kind == QLatin1Char('~')) {
                        at += QPoint(rest.section(QLatin1Char(','), 0, 0).toInt(),
                                     rest.section(QLatin1Char(','), 1).toInt());
                    } else {
                        QCOMPARE(kind, QLatin1Char('-'));
                        what = Touchscreen::Lift;
                    }
                    changes << Touchscreen::Step { finger, what, at };
                }
                parts << changes;
            }
            if (parts.size() == 1)
                screen->send(parts.first());
            else
                screen->sendInParts(parts);
        }
    }
}

// The keys shown pressed, the latches, the slider and whether the keypad frame is shown.
QString tst_Touch::state() const
{
    QStringList down;
    const QList<QToolButton *> keys = keyboard->findChildren<QToolButton *>();
    for (const QToolButton *k : keys) {
        if (k->isDown())
            down << k->objectName();
    }
    QStringList latched = checkedModifiers();
    if (key(QStringLiteral("btnCaps"))->isChecked())
        latched << QStringLiteral("btnCaps");
    return QStringLiteral("down: %1; latched: %2; slider %3; keypad %4")
        .arg(down.join(QLatin1Char(' ')), latched.join(QLatin1Char(' ')))
        .arg(keyboard->sliderOpacity->value())
        .arg(keyboard->frameNumPad->isHidden() ? QStringLiteral("hidden")
                                               : QStringLiteral("shown"));
}

static QStringList typed(const char *text, int code, int modifiers = 0, int count = 1)
{
    return pressAndRelease(code, modifiers, QString::fromUtf8(text), count);
}

static const QStringList a = typed("a", Qt::Key_A);
static const QStringList s = typed("s", Qt::Key_S);
static const QStringList d = typed("d", Qt::Key_D);

void tst_Touch::sequences_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("events");
    // Empty: nothing down, nothing latched, slider and keypad as they start.
    QTest::addColumn<QString>("after");

    QTest::newRow("two fingers rolled over") << "1+btnA 2+btnS 1- 2-" << a + s << "";
    QTest::newRow("three fingers rolled over")
        << "1+btnA 2+btnS 3+btnD 1- 2- 3-" << a + s + d << "";
    QTest::newRow("lifted in reverse order") << "1+btnA 2+btnS 3+btnD 3- 2- 1-" << a + s + d << "";
    QTest::newRow("the next finger fires the first at once")
        << "1+btnA 2+btnS" << a << "down: btnS; latched: ; slider 20; keypad shown";
    QTest::newRow("the key shows pressed while its finger is on it")
        << "1+btnA" << QStringList() << "down: btnA; latched: ; slider 20; keypad shown";
    QTest::newRow("two fingers in one event") << "1+btnA&2+btnS 1-&2-" << a + s << "";
    QTest::newRow("slide to correct") << "1+btnA 1>btnS 1-" << s << "";
    QTest::newRow("slide there and back") << "1+btnA 1>btnS 1>btnA 1-" << a << "";
    QTest::newRow("slide off the keyboard") << "1+btnA 1>off 1-" << QStringList() << "";
    QTest::newRow("slide off and onto another key") << "1+btnA 1>off 1>btnD 1-" << d << "";
    QTest::newRow("slide onto a key fires the held one")
        << "1+none 2+btnA 1>btnS 2- 1-" << a + s << "";
    QTest::newRow("a frame between keys is background") << "1+frame 1>btnS 1-" << s << "";
    QTest::newRow("a finger on a frame fires the held key")
        << "1+btnA 2+frame 2>btnS 2-" << a + s << "";
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Qt 5 numbers the fingers in the order its events first report them, so parts sent as
    // events of their own would be numbered by part, as no screen does.
    QTest::newRow("two keys in one scan, handed over in reverse")
        << "2+btnS|1+btnA 1- 2-" << a + s << "";
    QTest::newRow("a key and the background in one scan")
        << "1+btnA|2+none 1>btnD 1- 2-" << a << "";
    QTest::newRow("a key and the background in one scan, handed over in reverse")
        << "2+none|1+btnA 1>btnD 1- 2-" << a << "";
#endif
    QTest::newRow("a pointer click on the host keeps the finger's key")
        << "1+btnA click:host 1-" << a << "";
    QTest::newRow("a finger's tap on the host keeps the finger's key")
        << "1+btnA tap:host 1-" << a << "";
    QTest::newRow("a pointer click on the host keeps a Shift chord")
        << "1+btnShiftLeft click:host 2+btnA 2- 1-" << typed("A", Qt::Key_A, Qt::ShiftModifier, 2)
        << "";
    QTest::newRow("a finger's tap on the host keeps a Shift chord")
        << "1+btnShiftLeft tap:host 2+btnA 2- 1-" << typed("A", Qt::Key_A, Qt::ShiftModifier, 2)
        << "";
    QTest::newRow("cancel") << "1+btnA cancel" << QStringList() << "";
    QTest::newRow("cancel after a rollover") << "1+btnA 2+btnS cancel" << a << "";
    QTest::newRow("jitter keeps the key") << "1+btnA 1~3,2 1~-2,-3 1~1,1 1-" << a << "";
    QTest::newRow("jitter across the edge keeps the key")
        << "1+btnA:right 1~4,0 1~-1,1 1-" << a << "";
    QTest::newRow("hold repeats, jitter ignored")
        << "1+btnA repeat:btnA 1~2,-2 repeat:btnA 1~-3,1 repeat:btnA 1-" << a + a + a + a << "";
    QTest::newRow("a second finger stops the repeat")
        << "1+btnA repeat:btnA repeat:btnA 2+btnS repeat:btnA 2-" << a + a + a + s << "";
    QTest::newRow("another key stops the repeat")
        << "1+btnA repeat:btnA 1>btnS repeat:btnA repeat:btnS 1-" << a + s + s << "";
    QTest::newRow("hiding stops the repeat") << "1+btnA repeat:btnA hide repeat:btnA 1-" << a
                                             << "down: ; latched: ; slider 20; keypad shown";
    QTest::newRow("a modal dialog stops the repeat")
        << "1+btnA repeat:btnA modal repeat:btnA 1-" << a << "";
    QTest::newRow("a window-modal dialog stops the repeat")
        << "1+btnA repeat:btnA windowmodal repeat:btnA 1-" << a << "";
    QTest::newRow("Shift held as a chord")
        << "1+btnShiftLeft 2+btnA 2- 1-" << typed("A", Qt::Key_A, Qt::ShiftModifier, 2) << "";
    QTest::newRow("Shift held long does not repeat")
        << "1+btnShiftLeft repeat:btnShiftLeft repeat:btnShiftLeft 2+btnA 2- 1-"
        << typed("A", Qt::Key_A, Qt::ShiftModifier, 2) << "";
    QTest::newRow("Ctrl held as a chord")
        << "1+btnCtrlLeft 2+btnC 2- 1-" << typed("c", Qt::Key_C, Qt::ControlModifier, 2) << "";
    QTest::newRow("Ctrl and Alt held, then a key")
        << "1+btnCtrlLeft 2+btnAltLeft 3+btnDel 3- 2- 1-"
        << pressAndRelease(Qt::Key_Delete, Qt::ControlModifier | Qt::AltModifier, QString(), 3)
        << "";
    QTest::newRow("Shift tapped stays latched")
        << "1+btnShiftLeft 1-" << QStringList()
        << "down: ; latched: btnShiftLeft; slider 20; keypad shown";
    QTest::newRow("Shift tapped, then a letter")
        << "1+btnShiftLeft 1- 2+btnA 2-" << typed("A", Qt::Key_A, Qt::ShiftModifier, 2) << "";
    QTest::newRow("Ins tapped overwrites")
        << "1+btnIns 1- 2+btnA 2-" << pressAndRelease(Qt::Key_Delete) + a << "";
#ifdef TAPOMAT_DEMO_KEYBOARD
    QTest::newRow("Caps tapped") << "1+btnCaps 1- 2+btnA 2-"
                                 << pressAndRelease(Qt::Key_CapsLock) + typed("A", Qt::Key_A)
                                 << "down: ; latched: btnCaps; slider 20; keypad shown";
#else
    QTest::newRow("layout key tapped")
        << "1+btnCaps 1- 2+btnA 2-" << pressAndRelease(Qt::Key_CapsLock) + typed("ф", Qt::Key_A)
        << "down: ; latched: btnCaps; slider 20; keypad shown";
#endif
    QTest::newRow("disabled key") << "1+btnHome_2 1-" << QStringList() << "";
    QTest::newRow("disabled key in a rollover")
        << "1+btnA 2+btnHome_2 3+btnS 2- 1- 3-" << a + s << "";
    QTest::newRow("slider dragged")
        << "1+sliderOpacity:handle 1>sliderOpacity:far 1-" << QStringList()
        << "down: ; latched: ; slider 100; keypad shown";
    QTest::newRow("slider dragged while typing")
        << "1+sliderOpacity:handle 2+btnA 2- 1>sliderOpacity:far 1-" << a
        << "down: ; latched: ; slider 100; keypad shown";
    QTest::newRow("check box") << "1+checkBoxShowNumPad 1-" << QStringList()
                               << "down: ; latched: ; slider 20; keypad hidden";
    QTest::newRow("check box left without a tap")
        << "1+checkBoxShowNumPad 1>btnA 1-" << QStringList() << "";
}

void tst_Touch::sequences()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, events);
    QFETCH(QString, after);

    run(steps);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(receivedEvents(), events);
    QCOMPARE(state(),
             after.isEmpty() ? QStringLiteral("down: ; latched: ; slider 20; keypad shown")
                             : after);
    // Touch leaves the host's focus and the keys' own settings as they were.
    QCOMPARE(host->focusWidget(), recorder.data());
    for (const QToolButton *k : keyboard->findChildren<QToolButton *>())
        QVERIFY2(k->autoRepeat(), qPrintable(k->objectName()));
}

// The key's own repeat timer, in real time, as under a held pointer: it goes on repeating while
// the finger shakes, and once more at the lift.
void tst_Touch::holdRepeatsInRealTime()
{
    const QPoint at = where(QStringLiteral("btnA"));
    screen->land(1, at);
    QElapsedTimer held;
    held.start();
    for (int i = 0; recorder->keys.size() < 3 && held.elapsed() < 10000; ++i) {
        QTest::qWait(20);
        screen->move(1, at + QPoint(i % 2 ? 2 : -2, i % 3 - 1));
    }
    QCOMPARE(recorder->keys.size(), 3);
    screen->lift(1);
    QCOMPARE(receivedEvents(), a + a + a + a);
}

void tst_Touch::signalsAsByPointer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("slideOff");
    QTest::newRow("letter") << "btnA" << false;
    QTest::newRow("letter, slid off") << "btnA" << true;
    QTest::newRow("Shift") << "btnShiftLeft" << false;
    QTest::newRow("Shift, slid off") << "btnShiftLeft" << true;
    QTest::newRow("Ctrl") << "btnCtrlLeft" << false;
    QTest::newRow("Ins") << "btnIns" << false;
    QTest::newRow("Caps") << "btnCaps" << false;
    QTest::newRow("disabled") << "btnHome_2" << false;
}

// What a key emits and types for a finger is what it emits and types for a pointer, which the
// window system delivers the same way.
void tst_Touch::signalsAsByPointer()
{
    QFETCH(QString, name);
    QFETCH(bool, slideOff);

    auto record = [this, name](QStringList &seen) {
        QAbstractButton *button = key(name);
        QObject::connect(button, &QAbstractButton::pressed, [&seen] { seen << "pressed"; });
        QObject::connect(button, &QAbstractButton::released, [&seen] { seen << "released"; });
        QObject::connect(button, &QAbstractButton::clicked, [&seen](bool checked) {
            seen << QStringLiteral("clicked %1").arg(checked);
        });
        QObject::connect(button, &QAbstractButton::toggled, [&seen](bool checked) {
            seen << QStringLiteral("toggled %1").arg(checked);
        });
    };
    QStringList byPointer;
    record(byPointer);
    QWindow *window = keyboard->windowHandle();
    const QPoint centre = keyboard->mapFromGlobal(where(name));
    const QPoint off = keyboard->mapFromGlobal(where(QStringLiteral("off")));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centre);
    if (slideOff)
        QTest::mouseMove(window, off);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, slideOff ? off : centre);
    byPointer << receivedEvents() << state();

    cleanup();
    init();
    QStringList byFinger;
    record(byFinger);
    run(slideOff ? QStringLiteral("1+%1 1>off 1-").arg(name) : QStringLiteral("1+%1 1-").arg(name));
    byFinger << receivedEvents() << state();

    QCOMPARE(byFinger, byPointer);
}

void tst_Touch::deletedWhileFiring_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("steps");
    QTest::newRow("key press, at the lift") << "key"
                                            << "1+btnA 1-";
    QTest::newRow("key press, as the next finger lands") << "key"
                                                         << "1+btnA 2+btnS";
    QTest::newRow("key press, as the slide lands on a key") << "key"
                                                            << "1+none 2+btnA 1>btnS";
    QTest::newRow("released, as the finger slides off") << "released"
                                                        << "1+btnA 1>off";
    QTest::newRow("released, at a cancel") << "released"
                                           << "1+btnA cancel";
    QTest::newRow("Shift let go after a chord") << "unlatched"
                                                << "1+btnShiftLeft 2+btnA 2-";
    QTest::newRow("pressed, as the finger lands") << "pressed"
                                                  << "1+btnA";
}

// A host may delete the keyboard from any key's signal or key press a finger brings about;
// the rest of that touch event is dropped.
void tst_Touch::deletedWhileFiring()
{
    QFETCH(QString, signal);
    QFETCH(QString, steps);
    auto gone = [this] { keyboard.reset(); };
    for (const char *name : { "btnA", "btnShiftLeft" }) {
        QAbstractButton *button = key(QLatin1String(name));
        if (signal == QLatin1String("released"))
            QObject::connect(button, &QAbstractButton::released, gone);
        else if (signal == QLatin1String("unlatched"))
            QObject::connect(button, &QAbstractButton::toggled, [gone](bool on) {
                if (!on)
                    gone();
            });
        else if (signal == QLatin1String("pressed"))
            QObject::connect(button, &QAbstractButton::pressed, gone);
    }
    OnKeyPress onPress;
    if (signal == QLatin1String("key")) {
        onPress.then = [gone](const QKeyEvent *) { gone(); };
        recorder->installEventFilter(&onPress);
    }

    // Steps one by one: once the keyboard is gone, its window takes no more.
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        QVERIFY(keyboard);
        run(step);
    }
    QVERIFY(!keyboard);
    screen->fingers.clear();
}

void tst_Touch::deletedWithAnotherFingerDown_data()
{
    QTest::addColumn<QString>("steps");
    QTest::newRow("as the next finger lands") << "1+btnA 2+btnS";
    QTest::newRow("as the next finger lands on the background") << "1+btnA 2+none";
    QTest::newRow("as two land in one scan") << "1+btnA&2+btnS";
    QTest::newRow("at a lift, Shift held") << "1+btnShiftLeft 2+btnA 2-";
}

// The receiver deletes the keyboard at the key press of A while another finger is down, round
// after round with a new keyboard: the fingers of the keyboards gone stay down for Qt, as no
// window takes their lift, and Qt, still at the points of the event, must find nothing freed.
void tst_Touch::deletedWithAnotherFingerDown()
{
    QFETCH(QString, steps);
    // A screen of its own, whose stale fingers no other test meets.
    static Touchscreen::Device *const worn = QTest::createTouchDevice();
    for (int round = 0; round < 40; ++round) {
        if (round > 0) {
            cleanup();
            init();
        }
        screen.reset(new Touchscreen(keyboard.get(), worn));
        firstFinger = 10 * round;
        OnKeyPress onPress;
        onPress.then = [this](const QKeyEvent *event) {
            if (event->key() == Qt::Key_A)
                keyboard.reset();
        };
        recorder->installEventFilter(&onPress);
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            QVERIFY(keyboard);
            run(step);
        }
        QVERIFY2(!keyboard, qPrintable(QStringLiteral("round %1").arg(round)));
        QCOMPARE(recorder->keys.size(), 1);
        screen->fingers.clear();
    }
}

#ifndef TAPOMAT_DEMO_KEYBOARD
// The font key opens its chooser from a finger's lift; fingers go on typing into the chooser
// while it is open, and the key's Pause comes once it is closed.
void tst_Touch::fontKey()
{
    DialogCloser closer;
    QString typedInDialog;
    OnKeyPress there;
    there.then = [&typedInDialog](const QKeyEvent *event) { typedInDialog += event->text(); };
    closer.closeNext<QFontDialog>(DialogCloser::Reject, [this, &there](QFontDialog *dialog) {
        QVERIFY(dialog->focusWidget());
        dialog->focusWidget()->installEventFilter(&there);
        run(QStringLiteral("2+btnA 2-"));
    });
    run(QStringLiteral("1+btnXTKU 1-"));
    QTRY_COMPARE(closer.closed, QStringLiteral("QFontDialog"));
    QCOMPARE(typedInDialog, QStringLiteral("a"));
    QCOMPARE(receivedEvents(), pressAndRelease(Qt::Key_Pause));
    QCOMPARE(state(), QStringLiteral("down: ; latched: ; slider 20; keypad shown"));
}
#endif

void tst_Touch::randomTouches()
{
#ifndef TAPOMAT_DEMO_KEYBOARD
    // The Print key saves nothing.
    keyboard->setScreenshotDirectory(QString());
#endif
    // A screen of its own, whose fingers no other test left down.
    static Touchscreen::Device *const own = QTest::createTouchDevice();
    RandomTouches touches(*this, own, ::build, [this] {
        cleanup();
        init();
#ifndef TAPOMAT_DEMO_KEYBOARD
        keyboard->setScreenshotDirectory(QString());
#endif
    });
    touches.run(20240617);
    if (QTest::currentTestFailed())
        return;
    // The run went through every kind of step.
    QCOMPARE(touches.kinds.size(), int(RandomTouches::KindCount));
}

QTEST_MAIN(tst_Touch)
#include "tst_touch.moc"
