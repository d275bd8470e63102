// SPDX-License-Identifier: BSD-3-Clause
#include "clicksound.h"
#include "keymodel.h"
#include "randomtaps.h"
#include "rig.h"
#include "tapomat.h"

#include <QApplication>
#include <QDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRandomGenerator>
#include <QSignalMapper>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using TapomatInternal::ClickSound;

namespace {

// Counts key presses delivered anywhere in the application.
class PressCounter : public QObject
{
public:
    // Counts deliveries, not taps: while the filter sits on the application, a press that a widget
    // ignores is seen again when Qt offers it to the parent. The tests therefore expect 0 when
    // nobody receives a key, and 1 when the first receiver ends the delivery.
    int presses = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        // The base class returns false, so a counted event still goes on to its receiver and
        // counting does not change what the keyboard's target sees.
        return QObject::eventFilter(watched, event);
    }
};

// Hands the focus on to another widget while it handles a Delete press.
class FocusPasser : public KeyRecorder
{
public:
    using KeyRecorder::KeyRecorder;
    // Has to be set before the first Delete press arrives, because the handler uses it without a
    // check.
    QWidget *next = nullptr;

protected:
    bool event(QEvent *e) override
    {
        // The base class handles the event first, so this widget deals with the press completely
        // before the focus leaves it.
        const bool handled = KeyRecorder::event(e);
        // The type test has to come first: the cast to QKeyEvent is valid for key events alone,
        // and && stops before it for any other event.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Delete)
            next->setFocus();
        return handled;
    }
};

// Deletes the keyboard while it handles a press of one key, and notes whether the signal
// mapper that is delivering the tap died with it.
class KeyboardKiller : public KeyRecorder
{
public:
    using KeyRecorder::KeyRecorder;
    // Turns null by itself when the keyboard dies, so a further press of the fatal key would
    // delete a null pointer, which does nothing.
    QPointer<Tapomat> keyboard;
    QPointer<QSignalMapper> mapper;
    int fatalKey = 0;
    // Sampled straight after the delete, while the tap is still being delivered. A mapper that
    // dies later, from the event loop, leaves this false.
    bool mapperDiedMidTap = false;

protected:
    bool event(QEvent *e) override
    {
        const bool handled = KeyRecorder::event(e);
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == fatalKey) {
            // Runs inside the event that the keyboard itself is sending, so the keyboard's own tap
            // code is still on the call stack and has to cope with its object being gone when this
            // handler returns.
            delete keyboard.data();
            mapperDiedMidTap = mapper.isNull();
        }
        return handled;
    }
};

// Destroys its whole window while it handles a Delete press.
class HostKiller : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    // The window that owns this line edit. Deleting it deletes the edit too, as a child of the
    // host.
    QWidget *host = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Delete) {
            delete host;
            // The edit was destroyed along with its host, so nothing may touch a member or call
            // the base class after the delete. Other keys skip this branch and are typed as usual.
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
};

// Asks a question on Return, as a host's "Save changes?" would, and keeps the box open until
// the held key behind it has had the time to repeat several times.
class QuestionAsker : public KeyRecorder
{
public:
    using KeyRecorder::KeyRecorder;
    // The held key, read for its repeat timing alone. It must be set before a Return press
    // arrives.
    QAbstractButton *key = nullptr;
    int repeatsToWait = 0;
    int asked = 0;

protected:
    bool event(QEvent *e) override
    {
        const bool handled = KeyRecorder::event(e);
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Return) {
            // Counted before the box opens, so a repetition that got through while the box is
            // still up would be counted as well and show as 2.
            ++asked;
            QMessageBox box(QMessageBox::Question, QString(), QStringLiteral("Save?"),
                            QMessageBox::Yes | QMessageBox::No);
            // Long enough for the first repetition and repeatsToWait further ones. With Qt's
            // default delay of 300 ms and interval of 100 ms, 5 repeats give 300 + 5 * 100 = 800
            // ms.
            const int wait = key->autoRepeatDelay() + repeatsToWait * key->autoRepeatInterval();
            // The box is the timer's context object, so the callback cannot run after the box is
            // destroyed. It has to be armed before exec(), which does not return until a button is
            // clicked.
            QTimer::singleShot(wait, &box, [&box] { box.button(QMessageBox::No)->click(); });
            // Blocks inside the key event: the tap that sent Return stays unfinished while this
            // nested event loop keeps timers, including the held key's, running.
            box.exec();
        }
        return handled;
    }
};

// Serves as a recognisable name that the tests compare with the argument of the played signal.
const QString clickFile = QStringLiteral("x.wav");

} // namespace

// Sends taps through a real keyboard widget and checks what the receiving widget gets. Each test
// function builds its own local Rig, so data rows share no latches, overwrite mode or layout. A
// function ending in _data fills the table for the test of the same name, which Qt Test then runs
// once per row. Most checks compare descriptions of recorded events, built with press() or
// pressAndRelease(), while others read the text of a line edit or count presses across the
// application.
class tst_KeyEvents : public QObject
{
    Q_OBJECT
private slots:
    void tapSendsOnePress_data();
    void tapSendsOnePress();
    void releasesModifiersAfterThePress();
    void keysThatSendNothing_data();
    void keysThatSendNothing();
    void overwrite_data();
    void overwrite();
    void typesIntoLineEdit_data();
    void typesIntoLineEdit();
    void keyCodeFromAccessibleName_data();
    void keyCodeFromAccessibleName();
    void focusLookedUpForEachEvent();
    void tapWithoutReceiver_data();
    void tapWithoutReceiver();
    void outOfRangeIndexDoesNothing_data();
    void outOfRangeIndexDoesNothing();
    void receiverDeletesKeyboard_data();
    void receiverDeletesKeyboard();
    void targetDestroyedByOverwriteDelete();
    void modalDialogsReceiveTheKeys_data();
    void modalDialogsReceiveTheKeys();
    void heldKeyStopsWhenItsReceiverAsks();
    void clickSound();
    void heldKeyRepeatsWholeTaps();
    void randomTapsKeepLabelsAndLatchesInStep();
};

// The count column is one for the key plus one for each modifier in effect: a plain letter has 1,
// Shift with Q has 2, and Ctrl, Alt and Shift with Del have 4. Modifier keys tapped off again add
// nothing.
void tst_KeyEvents::tapSendsOnePress_data()
{
    QTest::addColumn<QStringList>("latched");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");

    const QStringList none;
    const int ctrl = int(Qt::ControlModifier), shift = int(Qt::ShiftModifier),
              alt = int(Qt::AltModifier);

    QTest::newRow("a") << none << "btnA" << int(Qt::Key_A) << 0 << "a" << 1;
    QTest::newRow("q (form label replaced)") << none << "btnQ" << int(Qt::Key_Q) << 0 << "q" << 1;
    QTest::newRow("equal") << none << "btnAssign" << int(Qt::Key_Equal) << 0 << "=" << 1;
    QTest::newRow("7") << none << "btn7" << int(Qt::Key_7) << 0 << "7" << 1;
    // Expects the same code as the 7 of the main block and no modifier, so a receiver cannot tell
    // the two keys apart by Qt's keypad modifier.
    QTest::newRow("keypad 7") << none << "btnNum7" << int(Qt::Key_7) << 0 << "7" << 1;
    QTest::newRow("keypad divide") << none << "btnDivide" << int(Qt::Key_Slash) << 0 << "/" << 1;
    QTest::newRow("keypad multiply")
        << none << "btnMultiply" << int(Qt::Key_Asterisk) << 0 << "*" << 1;
    QTest::newRow("space") << none << "btnSpace" << int(Qt::Key_Space) << 0 << " " << 1;
    QTest::newRow("backspace") << none << "btnBackSpace" << int(Qt::Key_Backspace) << 0 << "BS"
                               << 1;
    QTest::newRow("caps lock") << none << "btnCaps" << int(Qt::Key_CapsLock) << 0 << "" << 1;

    const struct
    {
        const char *key;
        Qt::Key code;
    } silentText[] = {
        { "btnTab", Qt::Key_Tab },      { "btnReturn", Qt::Key_Return },
        { "btnEnter", Qt::Key_Enter },  { "btnEsc", Qt::Key_Escape },
        { "btnDel", Qt::Key_Delete },   { "btnArrowU", Qt::Key_Up },
        { "btnArrowD", Qt::Key_Down },  { "btnArrowL", Qt::Key_Left },
        { "btnArrowR", Qt::Key_Right }, { "btnHome", Qt::Key_Home },
        { "btnEnd", Qt::Key_End },      { "btnPgU", Qt::Key_PageUp },
        { "btnPgD", Qt::Key_PageDown },
    };
    for (const auto &row : silentText)
        QTest::newRow(row.key) << none << row.key << int(row.code) << 0 << "" << 1;
    // Relies on Qt numbering its function keys consecutively: f = 12 gives Key_F1 + 11, which is
    // Key_F12. The sum is taken before the stream operator because + binds tighter than <<.
    for (int f = 1; f <= 12; ++f) {
        const QString name = QStringLiteral("btnF%1").arg(f);
        QTest::newRow(qPrintable(name)) << none << name << int(Qt::Key_F1) + f - 1 << 0 << "" << 1;
    }

    QTest::newRow("ctrl c") << QStringList { "btnCtrlLeft" } << "btnC" << int(Qt::Key_C) << ctrl
                            << "c" << 2;
    QTest::newRow("shift q") << QStringList { "btnShiftLeft" } << "btnQ" << int(Qt::Key_Q) << shift
                             << "Q" << 2;
    QTest::newRow("right shift 7")
        << QStringList { "btnShiftRight" } << "btn7" << int(Qt::Key_7) << shift << "&" << 2;
    QTest::newRow("shift space") << QStringList { "btnShiftLeft" } << "btnSpace"
                                 << int(Qt::Key_Space) << shift << " " << 2;
    QTest::newRow("alt f4") << QStringList { "btnAltLeft" } << "btnF4" << int(Qt::Key_F4) << alt
                            << "" << 2;
    // The modifier value is Shift (0x02000000), Ctrl (0x04000000) and Alt (0x08000000) combined,
    // which gives 0x0e000000.
    QTest::newRow("ctrl alt shift del")
        << QStringList { "btnCtrlLeft", "btnAltLeft", "btnShiftLeft" } << "btnDel"
        << int(Qt::Key_Delete) << 0x0e000000 << "" << 4;
    QTest::newRow("ctrl caps lock")
        << QStringList { "btnCtrlLeft" } << "btnCaps" << int(Qt::Key_CapsLock) << ctrl << "" << 2;
    // Ins goes out as Insert when Shift is latched. Without a modifier it sends no press and just
    // switches overwrite mode, which is why the tests that start with a plain Ins expect no trace
    // of it.
    QTest::newRow("shift ins") << QStringList { "btnShiftLeft" } << "btnIns" << int(Qt::Key_Insert)
                               << shift << "" << 2;
    // Ctrl goes on and off again, so Shift alone is left: the text is a capital A and the count is
    // 1 + 1 = 2.
    QTest::newRow("second ctrl tap unlatches")
        << QStringList { "btnCtrlLeft", "btnShiftLeft", "btnCtrlLeft" } << "btnA" << int(Qt::Key_A)
        << shift << "A" << 2;
    QTest::newRow("second shift tap unlatches") << QStringList { "btnShiftLeft", "btnShiftLeft" }
                                                << "btnA" << int(Qt::Key_A) << 0 << "a" << 1;
}

void tst_KeyEvents::tapSendsOnePress()
{
    QFETCH(QStringList, latched);
    QFETCH(QString, key);
    QFETCH(int, code);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, count);

    Rig rig;
    QVERIFY(rig.ready());
    rig.tapAll(latched);
    // Latching has to be silent. A modifier that sent an event of its own would already show here,
    // before the key under test is tapped.
    QVERIFY(rig.recorder->keys.isEmpty());

    rig.tap(key);
    // receivedEvents() covers releases as well as presses, so this also proves that the press is
    // followed by its release and by nothing else. received() describes the presses alone.
    QCOMPARE(rig.receivedEvents(), pressAndRelease(code, modifiers, text, count));
    QCOMPARE(rig.checkedModifiers(), QStringList());

    // Released for real, not only shown released: the next key carries no modifier.
    rig.recorder->clear();
    rig.tap(QStringLiteral("btnTab"));
    QCOMPARE(rig.received(), QStringList { press(Qt::Key_Tab) });
}

void tst_KeyEvents::releasesModifiersAfterThePress()
{
    Rig rig;
    QVERIFY(rig.ready());
    // Latched before the toggled signals are connected, so the log below holds the changes caused
    // by Del and not these four.
    rig.tapAll({ "btnCtrlLeft", "btnAltLeft", "btnShiftLeft", "btnShiftRight" });

    QStringList releases;
    for (const char *name : { "btnShiftLeft", "btnShiftRight", "btnCtrlLeft", "btnAltLeft" }) {
        const QString keyName = QLatin1String(name);
        // The lambda takes keyName by copy because that string ends with each pass of the loop,
        // while the list and the rig outlive the connections' use. The host is the context object,
        // so the connections end with it.
        connect(rig.key(keyName), &QAbstractButton::toggled, rig.host.get(),
                [&releases, &rig, keyName](bool on) {
                    // The number of presses recorded at the moment of the toggle shows the order:
                    // 1 means the receiver already had Del when the latch was let go, while 0
                    // would mean that the modifier was dropped too early.
                    releases << QStringLiteral("%1 %2 after %3 presses")
                                    .arg(keyName, QLatin1String(on ? "on" : "off"))
                                    .arg(rig.recorder->keys.size());
                });
    }
    rig.tap(QStringLiteral("btnDel"));

    // Four modifier keys were latched, yet the count is 4 and not 5: the two Shift keys stand for
    // one modifier, so it is Shift, Ctrl, Alt and the key itself.
    QCOMPARE(rig.received(), QStringList { press(Qt::Key_Delete, 0x0e000000, "", 4) });
    // The lists are compared in order, so this also fixes the sequence of the releases: both Shift
    // keys, then Ctrl, then Alt, whatever order they were tapped in.
    QCOMPARE(releases,
             QStringList({ "btnShiftLeft off after 1 presses", "btnShiftRight off after 1 presses",
                           "btnCtrlLeft off after 1 presses", "btnAltLeft off after 1 presses" }));
}

// The last two columns describe the Tab tapped afterwards. Two latched modifiers give it a count
// of 3.
void tst_KeyEvents::keysThatSendNothing_data()
{
    QTest::addColumn<QString>("latched");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("modifiersAfter");
    QTest::addColumn<int>("countAfter");

    const int ctrl = int(Qt::ControlModifier), shift = int(Qt::ShiftModifier),
              alt = int(Qt::AltModifier);
    QTest::newRow("left shift") << "btnCtrlLeft"
                                << "btnShiftLeft" << (ctrl | shift) << 3;
    QTest::newRow("right shift") << "btnAltLeft"
                                 << "btnShiftRight" << (shift | alt) << 3;
    QTest::newRow("ctrl") << "btnShiftLeft"
                          << "btnCtrlLeft" << (ctrl | shift) << 3;
    QTest::newRow("alt") << "btnCtrlLeft"
                         << "btnAltLeft" << (ctrl | alt) << 3;
    // Print adds no modifier of its own and does not let go of Shift, so the following Tab carries
    // Shift alone and counts 2.
    QTest::newRow("print") << "btnShiftLeft"
                           << "btnPrint" << shift << 2;
}

void tst_KeyEvents::keysThatSendNothing()
{
    QFETCH(QString, latched);
    QFETCH(QString, key);
    QFETCH(int, modifiersAfter);
    QFETCH(int, countAfter);

    Rig rig;
    QVERIFY(rig.ready());
    // Tapping Print may write a picture, so screenshots are pointed at a temporary directory that
    // is removed when the row ends.
    QTemporaryDir shots;
    QVERIFY(shots.isValid());
    rig.keyboard->setScreenshotDirectory(shots.path());
    rig.keyboard->setSoundEnabled(clickFile);
    QSignalSpy played(rig.keyboard->findChild<ClickSound *>(), &ClickSound::played);
    // A spy that failed to connect would stay at 0, so a broken connection is reported here and
    // not as a missing click.
    QVERIFY(played.isValid());
    rig.tap(latched);
    // The modifier that prepares the row clicks too. That makes 1, and the key under test has to
    // bring it to 2 although it sends no event.
    QCOMPARE(played.count(), 1);

    rig.tap(key);
    QCOMPARE(played.count(), 2);
    QCOMPARE(played.last().first().toString(), clickFile);
    QCOMPARE(rig.received(), QStringList());

    // Whatever was latched before is still latched, and takes effect on the next key.
    rig.tap(QStringLiteral("btnTab"));
    QCOMPARE(rig.received(), QStringList { press(Qt::Key_Tab, modifiersAfter, "", countAfter) });
}

// The deleteFirst column says whether overwrite mode puts a Delete in front of the key. Where it
// is true, the Delete removes the character after the cursor and the key's own text then takes its
// place.
void tst_KeyEvents::overwrite_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("deleteFirst");

    const QStringList ins { "btnIns" };
    const QStringList insShift { "btnIns", "btnShiftLeft" };
    const int shift = int(Qt::ShiftModifier);

    QTest::newRow("letter") << ins << "btnA" << int(Qt::Key_A) << 0 << "a" << true;
    QTest::newRow("shifted letter") << insShift << "btnQ" << int(Qt::Key_Q) << shift << "Q" << true;
    QTest::newRow("keypad divide") << ins << "btnDivide" << int(Qt::Key_Slash) << 0 << "/" << true;
    // Backspace carries its label as text, but replaces nothing: one Backspace, one character.
    QTest::newRow("backspace") << ins << "btnBackSpace" << int(Qt::Key_Backspace) << 0 << "BS"
                               << false;
    // A key press lets go of a latched Shift but does not end overwrite mode: after Ins and A, the
    // B still gets its Delete.
    QTest::newRow("stays on after a key")
        << QStringList { "btnIns", "btnA" } << "btnB" << int(Qt::Key_B) << 0 << "b" << true;
    // With Shift latched, Ins does two things: it sends Insert, which also releases Shift, and it
    // switches overwrite on. The A that follows is therefore lower case and has a Delete before
    // it.
    QTest::newRow("shift ins turns it on")
        << QStringList { "btnShiftLeft", "btnIns" } << "btnA" << int(Qt::Key_A) << 0 << "a" << true;
    QTest::newRow("second ins turns it off")
        << QStringList { "btnIns", "btnIns" } << "btnA" << int(Qt::Key_A) << 0 << "a" << false;
    QTest::newRow("off") << QStringList() << "btnA" << int(Qt::Key_A) << 0 << "a" << false;

    // Space and the ampersand both carry text but get no Delete, so having text is not enough for
    // a key to replace a character.
    QTest::newRow("space") << ins << "btnSpace" << int(Qt::Key_Space) << 0 << " " << false;
    QTest::newRow("ampersand") << insShift << "btn7" << int(Qt::Key_7) << shift << "&" << false;
    QTest::newRow("tab") << ins << "btnTab" << int(Qt::Key_Tab) << 0 << "" << false;
    QTest::newRow("delete") << ins << "btnDel" << int(Qt::Key_Delete) << 0 << "" << false;
    QTest::newRow("arrow") << ins << "btnArrowL" << int(Qt::Key_Left) << 0 << "" << false;
    QTest::newRow("f1") << ins << "btnF1" << int(Qt::Key_F1) << 0 << "" << false;
    QTest::newRow("caps lock") << ins << "btnCaps" << int(Qt::Key_CapsLock) << 0 << "" << false;
    QTest::newRow("shift ins") << QStringList { "btnIns", "btnShiftLeft" } << "btnIns"
                               << int(Qt::Key_Insert) << shift << "" << false;
}

void tst_KeyEvents::overwrite()
{
    QFETCH(QStringList, before);
    QFETCH(QString, key);
    QFETCH(int, code);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(bool, deleteFirst);

    Rig rig;
    QVERIFY(rig.ready());
    rig.tapAll(before);
    // Drops what the preparing taps sent, such as the Delete and A of the row that checks whether
    // the mode stays on, and the Insert of the Shift and Ins row.
    rig.recorder->clear();

    rig.tap(key);
    QStringList expected;
    // The Delete is pressed and released before the key starts, and it carries no modifier even
    // when Shift is latched. For a shifted Q the sequence is a plain Delete, then Q with Shift.
    if (deleteFirst)
        expected << pressAndRelease(Qt::Key_Delete);
    // Shift is the one modifier these rows use, so the count is either 1 or 2. A row with two
    // modifiers would need 3 here.
    expected << pressAndRelease(code, modifiers, text, modifiers ? 2 : 1);
    QCOMPARE(rig.receivedEvents(), expected);
}

void tst_KeyEvents::typesIntoLineEdit_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<QString>("result");

    // Each Shift lasts for one key: H is a capital and i is not, right Shift turns 1 into an
    // exclamation mark, the space follows, and left Shift turns 7 into the ampersand.
    QTest::newRow("shifted and plain")
        << "" << 0 << QStringList { "btnShiftLeft", "btnH",     "btnI",         "btnShiftRight",
                                    "btn1",         "btnSpace", "btnShiftLeft", "btn7" }
        << "Hi! &";
    QTest::newRow("keypad") << "" << 0
                            << QStringList { "btnNum7",        "btnDivide", "btnMultiply",
                                             "btnSubtraction", "btnSum",    "btnNumDot" }
                            << "7/*-+.";
    // btnCaps switches to the Russian layout, which stays on for all the keys after it. G, H, B,
    // D, T and N then type the six letters of the result in turn.
    QTest::newRow("russian") << "" << 0 << QStringList { "btnCaps", "btnG", "btnH", "btnB",
                                                         "btnD",    "btnT", "btnN" }
                             << QString::fromUtf8("привет");
    QTest::newRow("backspace") << "abc" << 3 << QStringList { "btnBackSpace" } << "ab";
    QTest::newRow("delete") << "abc" << 0 << QStringList { "btnDel" } << "bc";
    // The cursor starts at 5 and two taps of the left arrow take it to 3, so the x lands between
    // "hel" and "lo".
    QTest::newRow("arrows") << "hello" << 5 << QStringList { "btnArrowL", "btnArrowL", "btnX" }
                            << "helxlo";
    // The A goes out with Ctrl, so the edit selects everything and inserts nothing. Ctrl is
    // released by that press, and the plain x then replaces the selection.
    QTest::newRow("ctrl a selects all")
        << "hello" << 5 << QStringList { "btnCtrlLeft", "btnA", "btnX" } << "x";
    // J, A and M replace one character each: "hello" becomes "jello", "jallo" and "jamlo". The
    // space is inserted without a Delete, giving "jam lo". The second Ins ends overwriting, so B
    // is inserted too and the result is "jam blo".
    QTest::newRow("overwrite") << "hello" << 0
                               << QStringList { "btnIns",   "btnJ",   "btnA", "btnM",
                                                "btnSpace", "btnIns", "btnB" }
                               << "jam blo";
    QTest::newRow("overwrite backspace deletes one")
        << "hello" << 5 << QStringList { "btnIns", "btnBackSpace", "btnBackSpace" } << "hel";
}

void tst_KeyEvents::typesIntoLineEdit()
{
    QFETCH(QString, initial);
    QFETCH(int, cursor);
    QFETCH(QStringList, taps);
    QFETCH(QString, result);

    Rig rig;
    // The host has to exist before the line edit can be made its child, so the rig is built first
    // and then made ready with the edit as its target.
    rig.build();
    auto *edit = new QLineEdit(initial, rig.host.get());
    QVERIFY(rig.ready(edit));
    // QLineEdit puts the cursor behind the initial text, so rows that start at 0 need it moved
    // before the first tap.
    edit->setCursorPosition(cursor);

    rig.tapAll(taps);
    QCOMPARE(edit->text(), result);
}

void tst_KeyEvents::keyCodeFromAccessibleName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code"); // -1: no valid code

    QTest::newRow("empty") << "" << -1;
    QTest::newRow("letters beyond f") << "0xzz" << -1;
    QTest::newRow("trailing non-digit") << "0x4g" << -1;
    // The name is read as hexadecimal with or without the prefix: 41 means 0x41, or 65, which is
    // Key_A. Read as a decimal number it would be a different key.
    QTest::newRow("without prefix") << "41" << int(Qt::Key_A);
    // The A key gets the code of Z by a change of its name at run time, which shows that the code
    // is not stored when the keyboard is built.
    QTest::newRow("read at each tap") << "0x5a" << int(Qt::Key_Z);
}

void tst_KeyEvents::keyCodeFromAccessibleName()
{
    QFETCH(QString, name);
    QFETCH(int, code);

    Rig rig;
    QVERIFY(rig.ready());
    rig.tapAll({ "btnCtrlLeft", "btnShiftLeft" });
    QToolButton *a = rig.key(QStringLiteral("btnA"));
    a->setAccessibleName(name);

    QString text;
    QMessageBox::StandardButtons buttons;
    DialogCloser closer;
    // Armed before the click, because the message box has to be answered while the tap is still
    // running. The text and buttons are copied in the callback, where the box still exists. With a
    // valid code no box opens, and closer.closed stays empty.
    closer.closeNext<QMessageBox>(DialogCloser::Accept, [&](QMessageBox *b) {
        text = b->text();
        buttons = b->standardButtons();
    });
    a->click();

    const int latched = int(Qt::ControlModifier | Qt::ShiftModifier);
    if (code < 0) {
        QCOMPARE(closer.closed, QStringLiteral("QMessageBox"));
        QCOMPARE(text, QStringLiteral("Key Not Found"));
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(rig.received(), QStringList());
        // Ctrl was tapped before Shift, but the list comes in a fixed order with Shift first, so
        // this order says nothing about the taps.
        QCOMPARE(rig.checkedModifiers(), QStringList({ "btnShiftLeft", "btnCtrlLeft" }));
        // Still latched in effect, not only in looks.
        rig.tap(QStringLiteral("btnTab"));
        QCOMPARE(rig.received(), QStringList { press(Qt::Key_Tab, latched, "", 3) });
    } else {
        QCOMPARE(closer.closed, QString());
        // The code comes from the accessible name while the text stays that of the key's label:
        // the last row sends Key_Z with the text "A".
        QCOMPARE(rig.received(), QStringList { press(code, latched, "A", 3) });
        QCOMPARE(rig.checkedModifiers(), QStringList());
    }
}

void tst_KeyEvents::focusLookedUpForEachEvent()
{
    Rig rig;
    rig.build();
    auto *first = new FocusPasser(rig.host.get());
    first->next = rig.recorder;
    QVERIFY(rig.ready(first));

    // One tap of A in overwrite mode sends a Delete and then the A. The first widget moves the
    // focus during the Delete press, between the two.
    rig.tapAll({ "btnIns", "btnA" });
    // Each release goes where its press went, even though the focus moved in between.
    QCOMPARE(receivedEvents(*first), pressAndRelease(Qt::Key_Delete));
    QCOMPARE(rig.receivedEvents(), pressAndRelease(Qt::Key_A, 0, "a"));
}

void tst_KeyEvents::targetDestroyedByOverwriteDelete()
{
    Rig rig;
    rig.build();
    // The edit dies during the taps, so it is held by a QPointer, which turns null and can be
    // checked afterwards.
    const QPointer<HostKiller> edit = new HostKiller(rig.host.get());
    edit->host = rig.host.get();
    QVERIFY(rig.ready(edit));
    PressCounter counter;
    qApp->installEventFilter(&counter);

    rig.tapAll({ "btnIns", "btnShiftLeft", "btnA" });
    qApp->removeEventFilter(&counter);
    QVERIFY(edit.isNull());
    // The Delete press destroyed the edit and its window. The A that should follow it must not be
    // sent to the dead edit or to any other widget, so the application sees one press in all.
    QCOMPARE(counter.presses, 1);
    // The tap still completes: Shift is released and the keyboard goes on working.
    QVERIFY(!rig.keyboard->btnShiftLeft->isChecked());
    // No check follows, because getting through another tap with the target window gone is the
    // test.
    rig.keyboard->btnB->click();
}

void tst_KeyEvents::modalDialogsReceiveTheKeys_data()
{
    QTest::addColumn<bool>("nested");
    QTest::addColumn<bool>("windowModal");
    QTest::newRow("application modal") << false << false;
    QTest::newRow("window modal") << false << true;
    QTest::newRow("nested") << true << false;
}

void tst_KeyEvents::modalDialogsReceiveTheKeys()
{
    QFETCH(bool, nested);
    QFETCH(bool, windowModal);

    Rig rig;
    rig.build();
    auto *behind = new QLineEdit(rig.host.get());
    QVERIFY(rig.ready(behind));

    QStringList typed;
    // Opens a dialog, types the keys into it, runs the given step while the dialog is still open,
    // and types the same keys again. The two halves show whether the dialog gets the keys both
    // before and after a nested one.
    const auto openDialog = [&](QWidget *parent, const QStringList &keys, auto &&inside) {
        QDialog dialog(parent);
        auto *edit = new QLineEdit(&dialog);
        // exec() makes a dialog application modal unless a modality was already set, so the window
        // modal case has to be chosen before it.
        if (windowModal)
            dialog.setWindowModality(Qt::WindowModal);
        // exec() does not return until the dialog closes, so the taps are queued to run in its
        // event loop. The lambda can use the locals by reference because exec() keeps this call
        // alive until accept().
        QTimer::singleShot(0, &dialog, [&] {
            edit->setFocus();
            rig.tapAll(keys);
            inside(&dialog);
            rig.tapAll(keys);
            // An inner dialog closes, and so adds its text, before the outer one does. That is why
            // the nested case expects "nn" in front of "okok".
            typed << edit->text();
            dialog.accept();
        });
        dialog.exec();
    };
    openDialog(rig.host.get(), { "btnO", "btnK" }, [&](QDialog *outer) {
        if (nested)
            openDialog(outer, { "btnN" }, [](QDialog *) {});
    });
    // The topmost modal dialog gets the keys, and the window behind it none; once the
    // dialogs are gone, the target has its keys again.
    const QStringList expected = nested ? QStringList { "nn", "okok" } : QStringList { "okok" };
    QCOMPARE(typed, expected);
    QCOMPARE(behind->text(), QString());
    rig.keyboard->btnA->click();
    QCOMPARE(behind->text(), QStringLiteral("a"));
}

void tst_KeyEvents::heldKeyStopsWhenItsReceiverAsks()
{
    Rig rig;
    rig.build();
    auto *asker = new QuestionAsker(rig.host.get());
    QVERIFY(rig.ready(asker));
    rig.showKeyboard();
    QToolButton *enter = rig.keyboard->btnReturn;
    asker->repeatsToWait = 5;
    asker->key = enter;

    // A real mouse press holds the key down and lets Qt's auto-repeat run, which a call to click()
    // would not do.
    QTest::mousePress(enter, Qt::LeftButton);
    // The first half is needed because no box is open yet right after the press, so the second
    // half alone would pass at once. Together they wait until a question was asked and answered.
    QTRY_VERIFY(asker->asked > 0 && !QApplication::activeModalWidget());
    QTest::mouseRelease(enter, Qt::LeftButton);
    // One question for one held key: the repetitions that came while the box was open did
    // not open boxes of their own, and the key stopped repeating.
    QCOMPARE(asker->asked, 1);
    QVERIFY(!enter->isDown());
}

void tst_KeyEvents::tapWithoutReceiver_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("destroyed") << "destroyed";
    QTest::newRow("null") << "null";
    QTest::newRow("no focus widget") << "no focus widget";
}

void tst_KeyEvents::tapWithoutReceiver()
{
    QFETCH(QString, target);

    Rig rig;
    rig.build();
    // Replaces the keyboard that build() made with one that has no target at all.
    if (target == QLatin1String("null"))
        rig.keyboard.reset(new Tapomat(nullptr));
    if (target == QLatin1String("destroyed")) {
        rig.recorder->setFocus();
        rig.host.reset();
    } else {
        // With its focus policy off, the recorder does not take the focus when the host is shown.
        // The target window then exists and is visible but has no focus widget, which the
        // comparison below confirms.
        rig.recorder->setFocusPolicy(Qt::NoFocus);
        rig.host->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.host.get()));
        QCOMPARE(rig.host->focusWidget(), nullptr);
    }
    rig.keyboard->setSoundEnabled(clickFile);
    QSignalSpy played(rig.keyboard->findChild<ClickSound *>(), &ClickSound::played);
    // Modifier keys and Ins need no receiver, so they latch and click as usual and bring the count
    // to 3.
    rig.tapAll({ "btnCtrlLeft", "btnShiftLeft", "btnIns" });
    QCOMPARE(played.count(), 3);

    PressCounter counter;
    qApp->installEventFilter(&counter);
    rig.tap(QStringLiteral("btnQ"));
    qApp->removeEventFilter(&counter);

    // No widget may get the key as a substitute. The rest of the tap still happens: a fourth
    // click, both modifiers released, and the label of Q back in lower case.
    QCOMPARE(counter.presses, 0);
    QCOMPARE(played.count(), 4);
    QCOMPARE(rig.checkedModifiers(), QStringList());
    QCOMPARE(rig.label(QStringLiteral("btnQ")), QStringLiteral("q"));
}

void tst_KeyEvents::outOfRangeIndexDoesNothing_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    QTest::newRow("99, one past the last key") << 99;
    QTest::newRow("1000") << 1000;
}

void tst_KeyEvents::outOfRangeIndexDoesNothing()
{
    QFETCH(int, index);

    Rig rig;
    QVERIFY(rig.ready());
    // Ties the rows to the number of keys: 99 buttons have the indices 0 to 98, so 99 is the first
    // one outside. Adding or removing a key fails here first and calls for new rows.
    QCOMPARE(rig.keyboard->findChildren<QToolButton *>().size(), 99);
    rig.keyboard->setSoundEnabled(clickFile);
    rig.tap(QStringLiteral("btnCtrlLeft"));
    // Attached after the Ctrl tap, whose click would otherwise count. Ctrl itself is latched to
    // show that a rejected index does not release modifiers.
    QSignalSpy played(rig.keyboard->findChild<ClickSound *>(), &ClickSound::played);

    // The slot is called by name, so a rename is not caught at compile time. invokeMethod() then
    // returns false, and the check reports it.
    QVERIFY(QMetaObject::invokeMethod(rig.keyboard.get(), "on_btn_clicked", Q_ARG(int, index)));
    QCOMPARE(played.count(), 0);
    QCOMPARE(rig.received(), QStringList());
    QCOMPARE(rig.checkedModifiers(), QStringList { "btnCtrlLeft" });
}

void tst_KeyEvents::receiverDeletesKeyboard_data()
{
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<int>("fatalKey");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("on the key press")
        << QStringList { "btnCtrlLeft", "btnA" } << int(Qt::Key_A)
        << QStringList { press(Qt::Key_A, Qt::ControlModifier, "a", 2) };
    // The keyboard dies during the Delete press, so neither a press of A nor anything else may
    // follow it.
    QTest::newRow("on the delete press before it")
        << QStringList { "btnIns", "btnCtrlLeft", "btnA" } << int(Qt::Key_Delete)
        << QStringList { press(Qt::Key_Delete) };
}

void tst_KeyEvents::receiverDeletesKeyboard()
{
    QFETCH(QStringList, taps);
    QFETCH(int, fatalKey);
    QFETCH(QStringList, expected);

    Rig rig;
    rig.build();
    auto *killer = new KeyboardKiller(rig.host.get());
    killer->fatalKey = fatalKey;
    killer->keyboard = rig.keyboard.get();
    // Found now, because the keyboard cannot be searched any more once it is deleted.
    killer->mapper = rig.keyboard->findChild<QSignalMapper *>();
    QVERIFY(killer->mapper);
    QVERIFY(rig.ready(killer));

    // takeLast() also removes the name from the list, so the next line taps just the preparing
    // keys. The fatal key is looked up while the keyboard is still whole.
    QToolButton *fatalTap = rig.key(taps.takeLast());
    rig.tapAll(taps);
    fatalTap->click();
    QVERIFY(!rig.keyboard);
    QCOMPARE(received(*killer), expected);
    // QSignalMapper::map() still reads its own data after the mapped signal returns, so a
    // mapper destroyed inside that emission is a use after free even when nothing crashes.
    QVERIFY2(!killer->mapperDiedMidTap, "the signal mapper was destroyed while delivering the tap");
    // Surviving the tap is half of the rule: the mapper also has to go once the event loop runs,
    // or it would be leaked.
    QTRY_VERIFY(killer->mapper.isNull());
}

void tst_KeyEvents::clickSound()
{
    Rig rig;
    QVERIFY(rig.ready());
    auto *click = rig.keyboard->findChild<ClickSound *>();
    QVERIFY(click);
    QSignalSpy played(click, &ClickSound::played);
    QList<int> pressesAtClick;
    connect(click, &ClickSound::played, rig.host.get(),
            [&] { pressesAtClick << rig.recorder->keys.size(); });

    rig.tap(QStringLiteral("btnA"));
    QCOMPARE(played.count(), 0);

    rig.keyboard->setSoundEnabled(clickFile);
    rig.tapAll({ "btnA", "btnB" });
    QCOMPARE(played.count(), 2);
    QCOMPARE(played.at(0).first().toString(), clickFile);
    // The click comes before the key it belongs to.
    QCOMPARE(pressesAtClick, QList<int>({ 1, 2 }));

    rig.keyboard->setSoundDisabled();
    rig.tapAll({ "btnA", "btnShiftLeft", "btnCtrlLeft" });
    QCOMPARE(played.count(), 2);
    // Three taps of A and one of B make 4. Shift and Ctrl add nothing.
    QCOMPARE(rig.recorder->keys.size(), 4);
}

void tst_KeyEvents::heldKeyRepeatsWholeTaps()
{
    Rig rig;
    QVERIFY(rig.ready());
    rig.showKeyboard();
    rig.keyboard->setSoundEnabled(clickFile);
    QSignalSpy played(rig.keyboard->findChild<ClickSound *>(), &ClickSound::played);
    rig.tap(QStringLiteral("btnCtrlLeft"));
    QToolButton *a = rig.key(QStringLiteral("btnA"));

    QTest::mousePress(a, Qt::LeftButton);
    QTRY_VERIFY(rig.recorder->keys.size() >= 3);
    // Letting go over the key is a tap as well, so at least one press more than the 3 waited for
    // is expected below.
    QTest::mouseRelease(a, Qt::LeftButton);

    // Only the first repetition finds Ctrl latched: each one is a whole tap of its own.
    const QStringList got = rig.received();
    QVERIFY(got.size() > 3);
    QCOMPARE(got.first(), press(Qt::Key_A, Qt::ControlModifier, "a", 2));
    for (int i = 1; i < got.size(); ++i)
        QCOMPARE(got.at(i), press(Qt::Key_A, 0, "a"));
    // One click for the Ctrl tap and one for each press received, so repetitions click like
    // separate taps.
    QCOMPARE(played.count(), 1 + got.size());
    QCOMPARE(rig.checkedModifiers(), QStringList());
}

void tst_KeyEvents::randomTapsKeepLabelsAndLatchesInStep()
{
    Rig rig;
    QVERIFY(rig.ready());
    QTemporaryDir shots;
    QVERIFY(shots.isValid());
    rig.keyboard->setScreenshotDirectory(shots.path());

    Tapomat &kb = *rig.keyboard;
    RandomTaps taps(rig, KeyModel::LatinRussian);
    // Two fewer than the 99 buttons of the keyboard, so the random run leaves two out. The check
    // notices when a key is added or drops out of the choice.
    QCOMPARE(taps.keys.size(), 97);
    // Between taps the host pokes at the keyboard, with values a careless host might pass.
    const QStringList soundFiles { QString(),
                                   QStringLiteral("missing.wav"),
                                   QStringLiteral("/nonexistent/dir/click.wav"),
                                   shots.path(),
                                   QStringLiteral("../../../../etc/passwd"),
                                   QStringLiteral("кнопка \"x\" ; rm -rf *.wav"),
                                   QString(4096, QLatin1Char('a')) };
    // The test keeps its own record of whether the keyboard is visible and flips it along with the
    // toggle button, starting from the real state.
    bool visible = kb.isVisible();
    // A check that fails in here leaves the lambda and not the test, which is why the test looks
    // for failures again after the run.
    taps.poke = [&](QRandomGenerator &random) {
        switch (random.bounded(4)) {
        case 0: {
            const bool toggle = random.bounded(2) == 0;
            // The upper bound is exclusive, so the plain numbers are 0 to 13. One of them may
            // happen to be ButtonKeyboard, so the code below asks for the button itself and not
            // for the toggle flag.
            const auto button = toggle ? ButtonKeyboard : ButtonNumber(random.bounded(0, 14));
            QVERIFY(QMetaObject::invokeMethod(&kb, "joyevent", Q_ARG(ButtonNumber, button),
                                              Q_ARG(bool, random.bounded(2) == 0)));
            // The visibility flips for this button whether the boolean argument was true or false.
            if (button == ButtonKeyboard)
                visible = !visible;
            QCOMPARE(kb.isVisible(), visible);
            break;
        }
        case 1: {
            const int value = random.bounded(-1000000, 1000000);
            kb.setOpacity(value);
            // Values are held between 20 and 100: -5 becomes 20, 57 stays, 250 becomes 100. The
            // window's own opacity runs the other way: 20 gives (120 - 20) / 100 = 1.0, fully
            // opaque, and 100 gives 0.2.
            QCOMPARE(kb.getOpacity(), qBound(20, value, 100));
            // A window that was never shown keeps its opacity in steps of 1/255.
            QVERIFY(qAbs(kb.windowOpacity() - (120 - kb.getOpacity()) / 100.0) < 1 / 255.0);
            break;
        }
        case 2:
            kb.setSoundEnabled(soundFiles.at(random.bounded(soundFiles.size())));
            break;
        default:
            kb.setSoundDisabled();
            break;
        }
    };
    DialogCloser closer;
    taps.beforeTap = [&](QToolButton *b, QRandomGenerator &random) {
        // This key opens a modal font dialog, so the closer has to be armed before the tap. Both
        // answers are drawn at random, and the random number is taken for this key alone.
        if (b == kb.btnXTKU)
            closer.closeNext<QFontDialog>(random.bounded(2) == 0 ? DialogCloser::Accept
                                                                 : DialogCloser::Reject);
    };

    // The fixed seed gives the same sequence on each run, so a failure can be repeated. Another
    // seed, or one more random draw in the callbacks, changes the sequence and may no longer reach
    // all eight combinations of caps lock, Shift and layout.
    taps.run(20240611);
    // Stops after a failure inside the run or its callbacks, so that an incomplete set of states
    // is not reported as a second one.
    if (QTest::currentTestFailed())
        return;
    // The seed has to reach every state the labels can be in, or the run proves little.
    QCOMPARE(taps.states.size(), 8);
}

// Creates the application object and runs the private slots as tests. The moc file included after
// it is needed because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(tst_KeyEvents)
#include "tst_keyevents.moc"
