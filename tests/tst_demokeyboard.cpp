#include "clicksound.h"
#include "keyrecorder.h"
#include "formchecks.h"
#include "tapomat.h"

#include <memory>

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
const int keypadKeyCount = 17;

// The keys whose small print would not fit at the usual size.
const QStringList sixPointKeys
    = { "btnPrint", "btnHome_2", "btnPgU_2", "btnIns",   "btnHome",   "btnPgU",
        "btnDel",   "btnEnd",    "btnPgD",   "btnEnter", "btnNumLock" };

const char *const letterKeys[] = {
    "btnQ", "btnW", "btnE", "btnR", "btnT", "btnY", "btnU", "btnI", "btnO",
    "btnP", "btnA", "btnS", "btnD", "btnF", "btnG", "btnH", "btnJ", "btnK",
    "btnL", "btnZ", "btnX", "btnC", "btnV", "btnB", "btnN", "btnM",
};

struct SymbolLabels
{
    const char *key;
    const char *plain, *shifted;
};

// The ampersand is doubled so that the button shows it instead of taking it as a mnemonic.
const SymbolLabels symbolLabels[] = {
    { "btnTilt", "`", "~" },      { "btnStartSquare", "[", "{" }, { "btnCloseSquare", "]", "}" },
    { "btnSemiColon", ";", ":" }, { "btnSp", "'", "\"" },         { "btnComma", ",", "<" },
    { "btnPeriod", ".", ">" },    { "btn1", "1", "!" },           { "btn2", "2", "@" },
    { "btn3", "3", "#" },         { "btn4", "4", "$" },           { "btn5", "5", "%" },
    { "btn6", "6", "^" },         { "btn7", "7", "&&" },          { "btn8", "8", "*" },
    { "btn9", "9", "(" },         { "btn0", "0", ")" },           { "btnHiphen", "-", "_" },
    { "btnAssign", "=", "+" },    { "btnFwdSlash", "\\", "|" },   { "btnBcwdSlash", "/", "?" },
};

// The labels of the 26 letter and 21 symbol keys for one state of caps lock and Shift.
QMap<QString, QString> expectedLabels(bool caps, bool shift)
{
    QMap<QString, QString> labels;
    for (const char *key : letterKeys) {
        const QString letter = QString(QLatin1Char(key[3]));
        labels[QLatin1String(key)] = caps != shift ? letter.toUpper() : letter.toLower();
    }
    for (const SymbolLabels &row : symbolLabels)
        labels[QLatin1String(row.key)] = QLatin1String(shift ? row.shifted : row.plain);
    return labels;
}

QStringList entriesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Puts the current directory back however a test ends.
struct CurrentDirectory
{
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

class tst_DemoKeyboard : public QObject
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
    void capsThenLetter();
    void capsThenShift();
    void shiftThenSemiColon();
    void capsKeySendsCapsLock();
    void backspaceSendsItsLabel();
    void disabledKeysSendNothing_data();
    void disabledKeysSendNothing();
    void printCopiesScreenToClipboard();

    void keypadEnter();
    void keypadCells_data();
    void keypadCells();
    void keypadShownFromStart();
    void checkBoxHidesAndShowsKeypad();

private:
    QToolButton *key(const QString &name) const
    {
        return keyboard->findChild<QToolButton *>(name);
    }
    void tap(const QString &name) const
    {
        key(name)->click();
    }
    QString label(const QString &name) const
    {
        return key(name)->text();
    }
    const RecordedKey &lastKey() const
    {
        return recorder->keys.last();
    }

    // One line per letter or symbol key whose label breaks the display rule; empty when all
    // 47 agree.
    QStringList labelErrors(bool caps, bool shift) const
    {
        QStringList errors;
        const QMap<QString, QString> expected = expectedLabels(caps, shift);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            if (label(it.key()) != it.value())
                errors << QStringLiteral("%1: \"%2\", want \"%3\"")
                              .arg(it.key(), label(it.key()), it.value());
        }
        return errors;
    }

    std::unique_ptr<QWidget> host;
    KeyRecorder *recorder = nullptr;
    std::unique_ptr<Tapomat> keyboard;
};

void tst_DemoKeyboard::init()
{
    host.reset(new QWidget);
    recorder = new KeyRecorder(host.get());
    keyboard.reset(new Tapomat(host.get()));
    host->show();
    recorder->setFocus();
    keyboard->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    QVERIFY(QTest::qWaitForWindowExposed(keyboard.get()));
    QCOMPARE(host->focusWidget(), recorder);
}

void tst_DemoKeyboard::cleanup()
{
    keyboard.reset();
    host.reset();
    recorder = nullptr;
}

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
    for (const Row &row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << QString::fromLatin1(row.code)
                                << QString::fromLatin1(row.label) << row.enabled;
}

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

    button->setText(QStringLiteral("?"));
    keyboard->retranslateUi(keyboard.get());
    QCOMPARE(button->text(), label);
}

void tst_DemoKeyboard::formTexts()
{
    QCOMPARE(keyboard->windowTitle(), QStringLiteral("Virtual Keyboard"));
    QCOMPARE(keyboard->checkBoxShowNumPad->text(), QStringLiteral("Show Numeric Keypad"));
    QCOMPARE(keyboard->sliderOpacity->toolTip(), QStringLiteral("Transparency"));
    QVERIFY(!keyboard->findChild<QToolButton *>(QStringLiteral("btnXTKU")));
}

void tst_DemoKeyboard::keyOrderAndParents()
{
    QStringList expected;
    for (const char *name : creationOrder)
        expected << QString::fromLatin1(name);
    QCOMPARE(expected.size(), 99);
    QStringList unique = expected;
    QCOMPARE(unique.removeDuplicates(), 0);

    const QList<QToolButton *> keys = keyboard->findChildren<QToolButton *>();
    QStringList found;
    for (QToolButton *button : keys)
        found << button->objectName();
    QCOMPARE(found, expected);

    for (int i = 0; i < keys.size(); ++i) {
        QObject *parent = i < keyCount - keypadKeyCount ? static_cast<QObject *>(keyboard.get())
                                                        : keyboard->frameNumPad;
        QVERIFY2(keys.at(i)->parent() == parent, qPrintable(found.at(i)));
    }
    QCOMPARE(keyboard->frameNumPad->findChildren<QToolButton *>().size(), keypadKeyCount);
}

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
    QCOMPARE(button->font().pointSize(), sixPointKeys.contains(name) ? 6 : 8);
    QCOMPARE(button->font().family(), QApplication::font().family());
    QVERIFY(!button->testAttribute(Qt::WA_SetLocale));
    QCOMPARE(button->locale(), QLocale());
}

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
    QCOMPARE(meta.methodCount() - meta.methodOffset(), 13);
    checkSlotRow(meta);
}

void tst_DemoKeyboard::capsDisplayRule_data()
{
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<bool>("caps");
    QTest::addColumn<bool>("shift");

    QTest::newRow("start") << QStringList() << false << false;
    QTest::newRow("shift") << QStringList { "btnShiftLeft" } << false << true;
    QTest::newRow("right shift") << QStringList { "btnShiftRight" } << false << true;
    QTest::newRow("caps") << QStringList { "btnCaps" } << true << false;
    QTest::newRow("caps, shift") << QStringList { "btnCaps", "btnShiftLeft" } << true << true;
    // Caps sends a key press, which releases Shift: caps lock alone stays.
    QTest::newRow("shift, caps") << QStringList { "btnShiftLeft", "btnCaps" } << true << false;
    QTest::newRow("caps, caps") << QStringList { "btnCaps", "btnCaps" } << false << false;
    QTest::newRow("caps, shift, shift")
        << QStringList { "btnCaps", "btnShiftLeft", "btnShiftLeft" } << true << false;
    QTest::newRow("caps, letter, shift")
        << QStringList { "btnCaps", "btnA", "btnShiftRight" } << true << true;
}

void tst_DemoKeyboard::capsDisplayRule()
{
    QFETCH(QStringList, taps);
    QFETCH(bool, caps);
    QFETCH(bool, shift);

    for (const QString &name : taps)
        tap(name);
    QCOMPARE(key("btnCaps")->isChecked(), caps);
    QCOMPARE(key("btnShiftLeft")->isChecked() || key("btnShiftRight")->isChecked(), shift);
    QCOMPARE(labelErrors(caps, shift), QStringList());
}

void tst_DemoKeyboard::capsThenLetter()
{
    tap("btnCaps");
    tap("btnA");
    QCOMPARE(lastKey().key, int(Qt::Key_A));
    QCOMPARE(lastKey().text, QStringLiteral("A"));
    QCOMPARE(lastKey().modifiers, Qt::NoModifier);
    // Caps lock is no latch: a key press leaves it down.
    QVERIFY(key("btnCaps")->isChecked());
    QCOMPARE(labelErrors(true, false), QStringList());

    tap("btnCaps");
    QVERIFY(!key("btnCaps")->isChecked());
    QCOMPARE(labelErrors(false, false), QStringList());
    tap("btnA");
    QCOMPARE(lastKey().text, QStringLiteral("a"));
}

void tst_DemoKeyboard::capsThenShift()
{
    tap("btnCaps");
    tap("btnShiftLeft");
    QCOMPARE(label("btnA"), QStringLiteral("a"));
    QCOMPARE(label("btnSemiColon"), QStringLiteral(":"));
    QCOMPARE(label("btn1"), QStringLiteral("!"));

    tap("btnQ");
    QCOMPARE(lastKey().key, int(Qt::Key_Q));
    QCOMPARE(lastKey().text, QStringLiteral("q"));
    QCOMPARE(lastKey().modifiers, Qt::ShiftModifier);
    QVERIFY(!key("btnShiftLeft")->isChecked());
    QVERIFY(key("btnCaps")->isChecked());
    QCOMPARE(label("btnA"), QStringLiteral("A"));
    QCOMPARE(label("btnSemiColon"), QStringLiteral(";"));
    QCOMPARE(label("btn1"), QStringLiteral("1"));
    QCOMPARE(labelErrors(true, false), QStringList());
}

void tst_DemoKeyboard::shiftThenSemiColon()
{
    tap("btnShiftLeft");
    QCOMPARE(label("btnTilt"), QStringLiteral("~"));
    tap("btnSemiColon");
    QCOMPARE(recorder->keys.size(), 1);
    QCOMPARE(lastKey().key, int(Qt::Key_Semicolon));
    QCOMPARE(lastKey().text, QStringLiteral(":"));
    QCOMPARE(lastKey().modifiers, Qt::ShiftModifier);
    QCOMPARE(labelErrors(false, false), QStringList());
}

void tst_DemoKeyboard::capsKeySendsCapsLock()
{
    tap("btnCtrlLeft");
    tap("btnAltLeft");
    tap("btnShiftRight");
    QVERIFY(recorder->keys.isEmpty());

    tap("btnCaps");
    QCOMPARE(recorder->keys.size(), 1);
    QCOMPARE(lastKey().type, QEvent::KeyPress);
    QCOMPARE(lastKey().key, int(Qt::Key_CapsLock));
    QCOMPARE(lastKey().text, QString());
    QCOMPARE(lastKey().modifiers, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    for (const char *name : { "btnShiftLeft", "btnShiftRight", "btnCtrlLeft", "btnAltLeft" })
        QVERIFY2(!key(name)->isChecked(), name);
    QVERIFY(key("btnCaps")->isChecked());

    // Released means released: the next key carries no modifier.
    tap("btnB");
    QCOMPARE(lastKey().modifiers, Qt::NoModifier);
    QCOMPARE(lastKey().text, QStringLiteral("B"));
}

void tst_DemoKeyboard::backspaceSendsItsLabel()
{
    tap("btnBackSpace");
    QCOMPARE(recorder->keys.size(), 1);
    QCOMPARE(lastKey().key, int(Qt::Key_Backspace));
    QCOMPARE(lastKey().text, QStringLiteral("Backspace"));
    QCOMPARE(lastKey().modifiers, Qt::NoModifier);
}

void tst_DemoKeyboard::disabledKeysSendNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("pause") << "btnPgU_2";
    QTest::newRow("scroll lock") << "btnHome_2";
    QTest::newRow("num lock") << "btnNumLock";
}

void tst_DemoKeyboard::disabledKeysSendNothing()
{
    QFETCH(QString, name);

    keyboard->setSoundEnabled(QStringLiteral("click.wav"));
    auto *click = keyboard->findChild<ClickSound *>();
    QVERIFY(click);
    QSignalSpy played(click, &ClickSound::played);
    QToolButton *button = key(name);
    QVERIFY(button->isVisible());
    QVERIFY(!button->isEnabled());

    QSignalSpy clicked(button, &QToolButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 0);
    QVERIFY(recorder->keys.isEmpty());
    QCOMPARE(played.count(), 0);

    tap("btnA");
    QCOMPARE(recorder->keys.size(), 1);
    QCOMPARE(played.count(), 1);
}

void tst_DemoKeyboard::printCopiesScreenToClipboard()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    QImage probe(4, 4, QImage::Format_RGB32);
    probe.fill(Qt::red);
    clipboard->setImage(probe);
    if (clipboard->image().isNull())
        QSKIP("the clipboard of this platform cannot hold an image");
    clipboard->clear();
    QVERIFY(clipboard->image().isNull());

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const CurrentDirectory inDir(dir.path());
    const QString card = QStringLiteral("/mnt/sd");
    const QStringList onCard = entriesIn(card);

    QSignalSpy changed(clipboard, &QClipboard::dataChanged);
    // Shift stays latched: Print is no key press.
    tap("btnShiftLeft");
    tap("btnPrint");
    QVERIFY(recorder->keys.isEmpty());
    QVERIFY(key("btnShiftLeft")->isChecked());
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

void tst_DemoKeyboard::keypadEnter()
{
    tap("btnEnter");
    QCOMPARE(recorder->keys.size(), 1);
    QCOMPARE(lastKey().key, int(Qt::Key_Enter));
    QCOMPARE(lastKey().text, QString());
    QCOMPARE(lastKey().modifiers, Qt::NoModifier);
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
    QCOMPARE(grid->count(), keypadKeyCount);
    const int index = grid->indexOf(key(item));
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

    QWidget otherHost;
    Tapomat fresh(&otherHost);
    QVERIFY(fresh.isHidden());
    QVERIFY(!fresh.frameNumPad->isHidden());
}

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

QTEST_MAIN(tst_DemoKeyboard)
#include "tst_demokeyboard.moc"
