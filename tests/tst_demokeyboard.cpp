// SPDX-License-Identifier: BSD-3-Clause
#include "clicksound.h"
#include "formchecks.h"
#include "keygeometry.h"
#include "keymodel.h"
#include "randomtaps.h"
#include "rig.h"
#include "tapomat.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using TapomatInternal::ClickSound;

namespace {

// The demo keyboard's keys in creation order, which is also the order the keyboard maps them
// in; the last 17 live in the keypad frame. One line per group the form builds together.
// clang-format off
const char *const creationOrder[] = {
    "btnEsc", "btnF1", "btnF2", "btnF3", "btnF4", "btnF5", "btnF6", "btnF7", "btnF8", "btnF9",
    "btnF10", "btnF11", "btnF12", "btnPrint", "btnHome_2", "btnPgU_2",
    "btnIns", "btnHome", "btnPgU", "btnDel", "btnEnd", "btnPgD",
    "btnArrowU", "btnArrowL", "btnArrowD", "btnArrowR",
    "btnTilt", "btn1", "btn2", "btn3", "btn4", "btn5", "btn6", "btn7", "btn8", "btn9", "btn0",
    "btnHiphen", "btnAssign", "btnBackSpace",
    "btnCaps", "btnA", "btnS", "btnD", "btnF", "btnG", "btnH", "btnJ", "btnK", "btnL",
    "btnSemiColon", "btnSp", "btnReturn",
    "btnShiftLeft", "btnZ", "btnX", "btnC", "btnV", "btnB", "btnN", "btnM", "btnComma",
    "btnPeriod", "btnBcwdSlash", "btnShiftRight",
    "btnCtrlLeft", "btnAltLeft", "btnSpace",
    "btnTab", "btnQ", "btnW", "btnE", "btnR", "btnT", "btnY", "btnU", "btnI", "btnO", "btnP",
    "btnStartSquare", "btnCloseSquare", "btnFwdSlash",
    "btnDivide", "btnMultiply", "btnSubtraction", "btnNum7", "btnNum8", "btnNum9", "btnNum4",
    "btnNum5", "btnNum6", "btnSum", "btnNum1", "btnNum2", "btnNum3", "btnNum0", "btnNumDot",
    "btnEnter", "btnNumLock",
};
// clang-format on

const int keyCount = int(sizeof creationOrder / sizeof *creationOrder);
// Has to match the tail of the table above: with 99 names, indexes 0 to 81 belong to the keyboard
// itself and 82, btnDivide, to 98 belong to the keypad frame.
const int keypadKeyCount = 17;

// The keys whose small print would not fit at the usual size.
const QStringList sixPointKeys
    = { "btnPrint", "btnHome_2", "btnPgU_2", "btnIns",   "btnHome",   "btnPgU",
        "btnDel",   "btnEnd",    "btnPgD",   "btnEnter", "btnNumLock" };

// Hidden files count too, and sorting by name makes two listings of the same directory comparable.
// A directory that does not exist gives an empty list, not an error.
QStringList entriesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Puts the current directory back however a test ends.
struct CurrentDirectory
{
    // The member initializer stores the old path before the body changes it. Test macros leave a
    // function by returning early, so only a destructor is sure to restore it.
    explicit CurrentDirectory(const QString &dir)
        : previous(QDir::currentPath())
    {
        QDir::setCurrent(dir);
    }
    ~CurrentDirectory()
    {
        QDir::setCurrent(previous);
    }
    const QString previous;
};

} // namespace

// Checks the keyboard's form (labels, fonts, key order, slots, keypad grid) and then its behaviour
// under taps. The Rig base holds the keyboard and the helpers that tap it and record what it
// sends, and init() builds both afresh for each test and data row. QObject has to stay the first
// base class, since moc demands it.
class tst_DemoKeyboard : public QObject, private Rig
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void formLabels_data();
    void formLabels();
    void formTexts();
    void keyOrderAndParents();
    void keyFontsAndLocale_data();
    void keyFontsAndLocale();
    void slotTable_data();
    void slotTable();

    void capsDisplayRule_data();
    void capsDisplayRule();
    void randomTapsKeepLabelsAndLatchesInStep();
    void backspaceSendsItsLabel();
    void disabledKeysSendNothing_data();
    void disabledKeysSendNothing();
    void printCopiesScreenToClipboard();

    void keypadEnter();
    void keypadCells_data();
    void keypadCells();
    void keypadShownFromStart();
    void checkBoxHidesAndShowsKeypad();

    void keyGeometryStable_data();
    void keyGeometryStable();

private:
    // One line per letter or symbol key whose label breaks the display rule; empty when all
    // 47 agree.
    QStringList labelErrors(bool caps, bool shift) const
    {
        QStringList errors;
        // The expected labels come from the same model that the tap tests use, keyed by the keys'
        // object names.
        const QMap<QString, QString> expected = KeyModel::labels(caps, shift, false);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            // All three values go into one arg() call, which fills the places in a single pass.
            // With chained calls, a percent sign in a label could be taken for a place marker.
            if (label(it.key()) != it.value())
                errors << QStringLiteral("%1: \"%2\", want \"%3\"")
                              .arg(it.key(), label(it.key()), it.value());
        }
        return errors;
    }
};

void tst_DemoKeyboard::init()
{
    build();
    // Stops here if building failed, before anything is shown or tapped.
    QVERIFY(ready());
    showKeyboard();
}

void tst_DemoKeyboard::cleanup()
{
    clear();
}

// Each row holds what the form itself sets: the key's accessible name, its label and whether it
// can be pressed. Labels are compared exactly, padding included; the two Shift keys share a code,
// but their labels differ by one trailing space.
void tst_DemoKeyboard::formLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("enabled");

    struct Row
    {
        const char *name, *code, *label;
        bool enabled;
    };
    const Row rows[] = {
        { "btnPgU_2", "0x01000008", "Pause\nBreak", false },
        { "btnPrint", "0x01000009", "Print\nScreen", true },
        { "btnHome_2", "0x01000026", "Scroll\nLock", false },
        { "btnIns", "0x01000006", "Insert", true },
        { "btnHome", "0x01000010", "Home", true },
        { "btnPgU", "0x01000016", "PgUP", true },
        { "btnDel", "0x01000007", "Delete", true },
        { "btnEnd", "0x01000011", "End", true },
        { "btnPgD", "0x01000017", "PgDn", true },
        { "btnBackSpace", "0x01000003", "Backspace", true },
        { "btnCaps", "0x01000024", "    Caps   ", true },
        { "btnReturn", "0x01000004", "    Return   ", true },
        { "btnEnter", "0x01000005", "Enter", true },
        { "btnShiftLeft", "0x01000020", "     Shift     ", true },
        { "btnShiftRight", "0x01000020", "     Shift      ", true },
        { "btnCtrlLeft", "0x01000021", "    Ctrl     ", true },
        { "btnAltLeft", "0x01000023", "   Alt  ", true },
        { "btnTab", "0x01000001", "  Tab   ", true },
        { "btnQ", "0x51", "Q", true },
        { "btnNumLock", "0x01000025", "Num\nLock", false },
    };
    // The object name doubles as the row's tag, so a failure names the key.
    for (const Row &row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << QString::fromLatin1(row.code)
                                << QString::fromLatin1(row.label) << row.enabled;
}

// Reads the labels twice: once as the finished keyboard shows them, and once after the form has
// written its own texts again.
void tst_DemoKeyboard::formLabels()
{
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(QString, label);
    QFETCH(bool, enabled);

    QToolButton *button = key(name);
    QVERIFY(button);
    QCOMPARE(button->accessibleName(), code);
    QCOMPARE(button->isEnabled(), enabled);
    // The constructor puts lower-case letters over the form's capitals.
    QCOMPARE(button->text(), name == QLatin1String("btnQ") ? QStringLiteral("q") : label);

    // The question mark makes sure that the next check sees a label freshly written by
    // retranslateUi() and not one that was there already. For btnQ this brings back the capital
    // "Q" in place of the "q" seen above.
    button->setText(QStringLiteral("?"));
    keyboard->retranslateUi(keyboard.get());
    QCOMPARE(button->text(), label);
}

void tst_DemoKeyboard::formTexts()
{
    QCOMPARE(keyboard->windowTitle(), QStringLiteral("Virtual Keyboard"));
    QCOMPARE(keyboard->checkBoxShowNumPad->text(), QStringLiteral("Show Numeric Keypad"));
    QCOMPARE(keyboard->sliderOpacity->toolTip(), QStringLiteral("Transparency"));
    // findChild() gives null when nothing matches, so this asserts that the form has no such key.
    QVERIFY(!keyboard->findChild<QToolButton *>(QStringLiteral("btnXTKU")));
}

// Pins down both the order in which the keys are found and which widget owns each. The order
// matters because the keyboard maps its keys in it.
void tst_DemoKeyboard::keyOrderAndParents()
{
    QStringList expected;
    for (const char *name : creationOrder)
        expected << QString::fromLatin1(name);
    // Checks the table itself first, so that a slip in it is not blamed on the form.
    // removeDuplicates() changes the list it is called on and returns how many entries it dropped,
    // hence the copy and the 0.
    QCOMPARE(expected.size(), 99);
    QStringList unique = expected;
    QCOMPARE(unique.removeDuplicates(), 0);

    // The search is recursive, so it also finds the keys inside the keypad frame. It follows the
    // order of each parent's child list, so a reordered form shows up in the comparison.
    const QList<QToolButton *> keys = keyboard->findChildren<QToolButton *>();
    QStringList found;
    for (QToolButton *button : keys)
        found << button->objectName();
    QCOMPARE(found, expected);

    for (int i = 0; i < keys.size(); ++i) {
        // With 99 keys, 17 of them on the keypad, the border lies at index 82. The cast gives both
        // branches of the conditional the common type QObject.
        QObject *parent = i < keyCount - keypadKeyCount ? static_cast<QObject *>(keyboard.get())
                                                        : keyboard->frameNumPad;
        QVERIFY2(keys.at(i)->parent() == parent, qPrintable(found.at(i)));
    }
    // Counted from the frame's side as well.
    QCOMPARE(keyboard->frameNumPad->findChildren<QToolButton *>().size(), keypadKeyCount);
}

// A row per key instead of a loop inside the test: a wrong font is reported for its own key and
// does not hide those after it.
void tst_DemoKeyboard::keyFontsAndLocale_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : creationOrder)
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_DemoKeyboard::keyFontsAndLocale()
{
    QFETCH(QString, name);

    QToolButton *button = key(name);
    QVERIFY(button);
    // Small print has 6 points and everything else 8. Only the size may differ: the next check
    // wants the application's own font family.
    QCOMPARE(button->font().pointSize(), sixPointKeys.contains(name) ? 6 : 8);
    QCOMPARE(button->font().family(), QApplication::font().family());
    // Qt sets this attribute when setLocale() is called on a widget. Unset, the key follows its
    // surroundings, here the default locale.
    QVERIFY(!button->testAttribute(Qt::WA_SetLocale));
    QCOMPARE(button->locale(), QLocale());
}

// Each row gives a slot's signature, its parameter names and its return type. The 13 rows match
// the count in slotTable(), so a new slot needs a row here and a higher number there.
void tst_DemoKeyboard::slotTable_data()
{
    addSlotRows({
        { "on_btn_clicked(int)", { "btn" }, "void" },
        { "on_btnCaps_toggled(bool)", { "checked" }, "void" },
        { "on_btnShiftLeft_toggled(bool)", { "checked" }, "void" },
        { "on_btnShiftRight_toggled(bool)", { "checked" }, "void" },
        { "on_btnCtrlLeft_toggled(bool)", { "checked" }, "void" },
        { "on_btnAltLeft_toggled(bool)", { "checked" }, "void" },
        { "on_btnIns_clicked()", {}, "void" },
        { "on_btnPrint_clicked()", {}, "void" },
        { "on_sliderOpacity_valueChanged(int)", { "" }, "void" },
        { "changeTextShift(bool)", { "isShift" }, "void" },
        { "changeTextCaps(bool)", { "isCaps" }, "void" },
        { "checkNotTextKey(int)", { "keyId" }, "bool" },
        { "on_checkBoxShowNumPad_stateChanged(int)", { "state" }, "void" },
    });
}

void tst_DemoKeyboard::slotTable()
{
    const QMetaObject &meta = Tapomat::staticMetaObject;
    QCOMPARE(meta.className(), "Tapomat");
    // methodOffset() is where the class's own methods begin, so inherited ones are left out.
    // Signals, slots and invokable methods all count, and adding any of them changes the 13.
    QCOMPARE(meta.methodCount() - meta.methodOffset(), 13);
    checkSlotRow(meta);
}

// Each row starts from a fresh keyboard, taps some keys and states the outcome: caps lock, Shift,
// the latches still down and the last press sent. A latch on its own sends no press, so such taps
// leave the last press as it was.
void tst_DemoKeyboard::capsDisplayRule_data()
{
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<bool>("caps");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QStringList>("latched"); // the modifier keys shown pressed
    QTest::addColumn<QString>("last"); // the last press of the taps; empty when none sent one

    const QStringList none;
    const QString noPress;
    // The modifier flags become plain ints to be passed to press(). Wherever modifiers are given
    // below, the last argument is one more than their number: 2 for Shift alone, 4 for all three.
    const int withShift = int(Qt::ShiftModifier);
    const int allThree = int(Qt::ShiftModifier) | int(Qt::ControlModifier) | int(Qt::AltModifier);
    const QString capsLock = press(Qt::Key_CapsLock);

    QTest::newRow("start") << QStringList() << false << false << none << noPress;
    QTest::newRow("shift") << QStringList { "btnShiftLeft" } << false << true
                           << QStringList { "btnShiftLeft" } << noPress;
    QTest::newRow("right shift") << QStringList { "btnShiftRight" } << false << true
                                 << QStringList { "btnShiftRight" } << noPress;
    // Caps lock is on, yet the list of latched keys is empty: btnCaps is judged by its own column
    // and never appears among the latches.
    QTest::newRow("caps") << QStringList { "btnCaps" } << true << false << none << capsLock;
    QTest::newRow("caps, shift") << QStringList { "btnCaps", "btnShiftLeft" } << true << true
                                 << QStringList { "btnShiftLeft" } << capsLock;
    // Caps sends a key press, which releases Shift: caps lock alone stays.
    QTest::newRow("shift, caps") << QStringList { "btnShiftLeft", "btnCaps" } << true << false
                                 << none << press(Qt::Key_CapsLock, withShift, QString(), 2);
    // The second tap turns caps lock off again, but it sends the same Caps Lock press as the
    // first, so the last press does not tell the two states apart.
    QTest::newRow("caps, caps") << QStringList { "btnCaps", "btnCaps" } << false << false << none
                                << capsLock;
    // Tapping Shift twice latches and releases it without sending anything, so the last press is
    // still that of Caps.
    QTest::newRow("caps, shift, shift") << QStringList { "btnCaps", "btnShiftLeft", "btnShiftLeft" }
                                        << true << false << none << capsLock;
    // The final Shift comes after the letter, so it is still latched at the end, while the last
    // press remains the "A" sent before it.
    QTest::newRow("caps, letter, shift")
        << QStringList { "btnCaps", "btnA", "btnShiftRight" } << true << true
        << QStringList { "btnShiftRight" } << press(Qt::Key_A, 0, "A");

    // A key types what it shows. Caps lock is no latch: a key press leaves it down, and lets
    // go of Shift, which gave lower case under it.
    QTest::newRow("caps, letter") << QStringList { "btnCaps", "btnA" } << true << false << none
                                  << press(Qt::Key_A, 0, "A");
    QTest::newRow("caps, letter, caps")
        << QStringList { "btnCaps", "btnA", "btnCaps" } << false << false << none << capsLock;
    QTest::newRow("caps, letter, caps, letter")
        << QStringList { "btnCaps", "btnA", "btnCaps", "btnA" } << false << false << none
        << press(Qt::Key_A, 0, "a");
    // Caps lock and Shift cancel out for letters: Q is sent with the Shift modifier but with the
    // text "q". The press then releases Shift and leaves caps lock on.
    QTest::newRow("caps, shift, letter")
        << QStringList { "btnCaps", "btnShiftLeft", "btnQ" } << true << false << none
        << press(Qt::Key_Q, withShift, "q", 2);
    // Shift changes the text to ":" while the key code remains that of the semicolon. Afterwards
    // nothing is latched.
    QTest::newRow("shift, semicolon")
        << QStringList { "btnShiftLeft", "btnSemiColon" } << false << false << none
        << press(Qt::Key_Semicolon, withShift, ":", 2);

    // The Caps key sends Caps Lock with whatever is latched, and lets go of it all.
    QTest::newRow("ctrl, alt, shift")
        << QStringList { "btnCtrlLeft", "btnAltLeft", "btnShiftRight" } << false << true
        << QStringList { "btnShiftRight", "btnCtrlLeft", "btnAltLeft" } << noPress;
    // All three latches travel with the one Caps Lock press and are released by it, which leaves
    // caps lock on alone.
    QTest::newRow("ctrl, alt, shift, caps")
        << QStringList { "btnCtrlLeft", "btnAltLeft", "btnShiftRight", "btnCaps" } << true << false
        << none << press(Qt::Key_CapsLock, allThree, QString(), 4);
    QTest::newRow("ctrl, alt, shift, caps, letter")
        << QStringList { "btnCtrlLeft", "btnAltLeft", "btnShiftRight", "btnCaps", "btnB" } << true
        << false << none << press(Qt::Key_B, 0, "B");
}

// Taps the row's keys on the real keyboard and on the model side by side, then compares both with
// the row and with each other.
void tst_DemoKeyboard::capsDisplayRule()
{
    QFETCH(QStringList, taps);
    QFETCH(bool, caps);
    QFETCH(bool, shift);
    QFETCH(QStringList, latched);
    QFETCH(QString, last);

    // Starts out like the freshly built keyboard, and the two stay in step only if every tap goes
    // to both.
    KeyModel model(KeyModel::LatinOnly);
    QStringList modelled;
    for (const QString &name : taps) {
        // The model is given the key before the real tap, while the button still stands as it was,
        // and what it returns is collected as the expected events.
        modelled << model.tap(key(name));
        tap(name);
    }
    QCOMPARE(key("btnCaps")->isChecked(), caps);
    // The latches are listed in a fixed order and not in the order of tapping: the row that taps
    // Ctrl, Alt and then right Shift expects Shift first.
    QCOMPARE(checkedModifiers(), latched);
    QCOMPARE(labelErrors(caps, shift), QStringList());
    QCOMPARE(lastPress(), last);
    // The model the random taps take their expectations from agrees with the keyboard.
    QCOMPARE(receivedEvents(), modelled);
    QCOMPARE(model.shown(), KeyModel::seen(*keyboard));
}

// The library's random run on the demo's own Caps key, latches and labels.
void tst_DemoKeyboard::randomTapsKeepLabelsAndLatchesInStep()
{
    // Passing the test object as a Rig works because the conversion to a private base is allowed
    // inside the class itself.
    RandomTaps taps(*this, KeyModel::LatinOnly);
    // Three of the 99 keys are left out, so 96 take part; three is also the number of keys that
    // disabledKeysSendNothing_data() lists.
    QCOMPARE(taps.keys.size(), keyCount - 3);
    // The fixed seed makes each run tap the same keys, so a failure can be repeated.
    taps.run(20240611);
    // A failed check inside run() returns only from the function it stands in. Without this test
    // the code would carry on and report a second, misleading failure about the states.
    if (QTest::currentTestFailed())
        return;
    // Latin only: the seed has to reach the four states of caps lock and Shift.
    QCOMPARE(taps.states.size(), 4);
}

// The text sent along with the key is the label "Backspace" itself, so a receiver should go by the
// key code and not insert the text. Comparing the whole list also shows that one tap sends a
// single press.
void tst_DemoKeyboard::backspaceSendsItsLabel()
{
    tap("btnBackSpace");
    QCOMPARE(received(), QStringList { press(Qt::Key_Backspace, 0, "Backspace") });
}

void tst_DemoKeyboard::disabledKeysSendNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("pause") << "btnPgU_2";
    QTest::newRow("scroll lock") << "btnHome_2";
    QTest::newRow("num lock") << "btnNumLock";
}

// A disabled key must do nothing at all: no clicked signal, no key press and no sound.
void tst_DemoKeyboard::disabledKeysSendNothing()
{
    QFETCH(QString, name);

    // The sound is switched on first, since a count of 0 would mean nothing on a silent keyboard.
    keyboard->setSoundEnabled(QStringLiteral("click.wav"));
    auto *click = keyboard->findChild<ClickSound *>();
    QVERIFY(click);
    QSignalSpy played(click, &ClickSound::played);
    QToolButton *button = key(name);
    // The key has to be on screen, so that the silence is due to its being disabled and not to its
    // being hidden.
    QVERIFY(button->isVisible());
    QVERIFY(!button->isEnabled());

    QSignalSpy clicked(button, &QToolButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 0);
    QVERIFY(recorder->keys.isEmpty());
    QCOMPARE(played.count(), 0);

    // The counterpart to the zeros above: an enabled key reaches both the recorder and the sound
    // spy, which shows that they were listening.
    tap("btnA");
    QCOMPARE(recorder->keys.size(), 1);
    QCOMPARE(played.count(), 1);
}

// Print puts a picture of the screen on the clipboard and does nothing else: no key press, no
// released latch and no file written.
void tst_DemoKeyboard::printCopiesScreenToClipboard()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Puts a small image on the clipboard and reads it back, to find out whether this platform can
    // hold one; if not, the test is skipped instead of failing.
    QImage probe(4, 4, QImage::Format_RGB32);
    probe.fill(Qt::red);
    clipboard->setImage(probe);
    if (clipboard->image().isNull())
        QSKIP("the clipboard of this platform cannot hold an image");
    // Empties the clipboard so that the probe image cannot pass for the screenshot later on.
    clipboard->clear();
    QVERIFY(clipboard->image().isNull());

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Makes the empty temporary directory the current one, so a file saved under a relative name
    // would turn up there. Declared after dir, it is destroyed first, and the old directory is
    // restored before the temporary one is removed.
    const CurrentDirectory inDir(dir.path());
    const QString card = QStringLiteral("/mnt/sd");
    // Listed before the tap to be compared afterwards. Where the directory does not exist, both
    // listings are empty and the check still holds.
    const QStringList onCard = entriesIn(card);

    // Created only now, so that the probe and the clearing above are not counted as changes.
    QSignalSpy changed(clipboard, &QClipboard::dataChanged);
    // Shift stays latched: Print is no key press.
    tap("btnShiftLeft");
    tap("btnPrint");
    QVERIFY(recorder->keys.isEmpty());
    QVERIFY(key("btnShiftLeft")->isChecked());
    // This and the checks on files run before the skip below, so they also cover platforms where
    // the screen cannot be grabbed.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(entriesIn(dir.path()), QStringList());
    QCOMPARE(entriesIn(card), onCard);

    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || screen->grabWindow(0).isNull())
        QSKIP("this platform cannot grab the screen");
    const QImage shot = clipboard->image();
    QVERIFY(!shot.isNull());
    // The whole screen, not the keyboard's own window.
    QCOMPARE(shot.size(), screen->grabWindow(0).size());
}

// The keypad's key sends Key_Enter, which Qt keeps apart from Key_Return. Unlike Backspace, it
// does not send its label as text.
void tst_DemoKeyboard::keypadEnter()
{
    tap("btnEnter");
    QCOMPARE(received(), QStringList { press(Qt::Key_Enter) });
}

void tst_DemoKeyboard::keypadCells_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("rowSpan");
    QTest::addColumn<int>("columnSpan");

    struct Cell
    {
        const char *item;
        int row, column, rowSpan, columnSpan;
    };
    // Together the keys fill the grid of 5 rows and 4 columns: 14 take one cell, while btnSum,
    // btnEnter and btnNum0 take two each, and 14 + 6 = 20.
    const Cell cells[] = {
        { "btnNumLock", 0, 0, 1, 1 },  { "btnDivide", 0, 1, 1, 1 },
        { "btnMultiply", 0, 2, 1, 1 }, { "btnSubtraction", 0, 3, 1, 1 },
        { "btnNum7", 1, 0, 1, 1 },     { "btnNum8", 1, 1, 1, 1 },
        { "btnNum9", 1, 2, 1, 1 },     { "btnSum", 1, 3, 2, 1 },
        { "btnNum4", 2, 0, 1, 1 },     { "btnNum5", 2, 1, 1, 1 },
        { "btnNum6", 2, 2, 1, 1 },     { "btnNum1", 3, 0, 1, 1 },
        { "btnNum2", 3, 1, 1, 1 },     { "btnNum3", 3, 2, 1, 1 },
        { "btnEnter", 3, 3, 2, 1 },    { "btnNum0", 4, 0, 1, 2 },
        { "btnNumDot", 4, 2, 1, 1 },
    };
    for (const Cell &c : cells)
        QTest::newRow(c.item) << QString::fromLatin1(c.item) << c.row << c.column << c.rowSpan
                              << c.columnSpan;
}

void tst_DemoKeyboard::keypadCells()
{
    QFETCH(QString, item);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, rowSpan);
    QFETCH(int, columnSpan);

    QGridLayout *grid = keyboard->layoutNumPad;
    QCOMPARE(keyboard->frameNumPad->layout(), grid);
    // The count also shows that the grid holds nothing besides the 17 keys, such as a spacer.
    QCOMPARE(grid->count(), keypadKeyCount);
    const int index = grid->indexOf(key(item));
    // indexOf() returns -1 for a widget outside the grid. getItemPosition() would then leave its
    // four outputs unset, so the index has to be checked first.
    QVERIFY2(index >= 0, "not in the keypad");
    int r, c, rs, cs;
    grid->getItemPosition(index, &r, &c, &rs, &cs);
    QCOMPARE(r, row);
    QCOMPARE(c, column);
    QCOMPARE(rs, rowSpan);
    QCOMPARE(cs, columnSpan);
}

void tst_DemoKeyboard::keypadShownFromStart()
{
    // Shown with the keyboard, in agreement with the ticked box, which sits outside the frame.
    QVERIFY(keyboard->checkBoxShowNumPad->isChecked());
    QVERIFY(keyboard->frameNumPad->isVisible());
    QVERIFY(keyboard->checkBoxShowNumPad->isVisible());
    QCOMPARE(keyboard->checkBoxShowNumPad->parent(), keyboard.get());
    for (QToolButton *button : keyboard->frameNumPad->findChildren<QToolButton *>())
        QVERIFY2(button->isVisible(), qPrintable(button->objectName()));

    // A second keyboard that is never shown. isVisible() would be false for everything in it, so
    // isHidden() is used: it tells that the frame has not been hidden in its own right and will
    // appear along with the keyboard.
    QWidget otherHost;
    Tapomat fresh(&otherHost);
    QVERIFY(fresh.isHidden());
    QVERIFY(!fresh.frameNumPad->isHidden());
}

// Works the box by click(), as a user would, and follows the keypad out and back. The keys in the
// frame are never hidden one by one; they vanish and return with their parent, and the box stays
// reachable throughout.
void tst_DemoKeyboard::checkBoxHidesAndShowsKeypad()
{
    QCheckBox *box = keyboard->checkBoxShowNumPad;
    box->click();
    QVERIFY(!box->isChecked());
    QVERIFY(!keyboard->frameNumPad->isVisible());
    QVERIFY(!key("btnNum5")->isVisible());
    QVERIFY(box->isVisible());
    // Only the keypad goes: the navigation block stays.
    QVERIFY(key("btnHome")->isVisible());

    box->click();
    QVERIFY(box->isChecked());
    QVERIFY(keyboard->frameNumPad->isVisible());
    QVERIFY(key("btnNum5")->isVisible());
    QVERIFY(box->isVisible());
}

// The rows cover each way a label changes: by latching and releasing Shift, by a letter that
// releases it, by caps lock going on and off, and by both together.
void tst_DemoKeyboard::keyGeometryStable_data()
{
    QTest::addColumn<QStringList>("taps");
    QTest::newRow("latin") << QStringList { "btnShiftLeft", "btnShiftLeft" };
    QTest::newRow("shift, letter") << QStringList { "btnShiftRight", "btnA" };
    QTest::newRow("caps") << QStringList { "btnCaps", "btnCaps" };
    QTest::newRow("caps shift, letter") << QStringList { "btnCaps", "btnShiftLeft", "btnQ" };
}

// Relabelling never moves or resizes a key, so a second tap on the same spot hits the same
// key; the keyboard opens at its smallest size, which has room for every label.
void tst_DemoKeyboard::keyGeometryStable()
{
    QFETCH(QStringList, taps);
    QCOMPARE(keyboard->size(), keyboard->minimumSizeHint());
    // The lambda lends the check this class's own tap(), so that the taps go through the same path
    // as in the other tests.
    checkKeysStayPut(keyboard.get(), taps, [this](const QString &name) { tap(name); });
}

// Widgets and the clipboard need the QApplication that this macro creates in main().
QTEST_MAIN(tst_DemoKeyboard)
#include "tst_demokeyboard.moc"
