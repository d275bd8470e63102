// SPDX-License-Identifier: BSD-3-Clause
#include "formchecks.h"
#include "tapomat.h"

#include <memory>

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QImageReader>
#include <QResource>
#include <QSlider>
#include <QSpacerItem>
#include <QToolButton>
#include <QtTest>

namespace {

// The keys in the order the form declares them: key code as the accessible name carries it,
// the Qt key it must parse to, the form's label and the point size of the key's font.
struct KeyRow
{
    // Object name of the button. findKey() searches by it and QTest uses it as the data row's
    // name, so it has to be unique; the codes below need not be (0x31 belongs to both btn1 and
    // btnNum1).
    const char *name;
    // Compared as exact text, so leading zeros and the case of hex digits matter: F11 is
    // "0x0100003a", not "0x100003A".
    const char *code;
    int key;
    // UTF-8 bytes, because the label of btnQ is the Cyrillic letter U+0419; keyRows() decodes it
    // accordingly.
    const char *label;
    int points;
};

// A new key needs a row here and an entry in creationOrder, since keyOrderAndParents() compares
// the two as sorted lists. A keypad key must also be counted in keypadKeyCount.
const KeyRow keyTable[] = {
    { "btnEsc", "0x01000000", Qt::Key_Escape, "Esc", 8 },
    { "btnF1", "0x01000030", Qt::Key_F1, "F1", 8 },
    { "btnF2", "0x01000031", Qt::Key_F2, "F2", 8 },
    { "btnF3", "0x01000032", Qt::Key_F3, "F3", 8 },
    { "btnF4", "0x01000033", Qt::Key_F4, "F4", 8 },
    { "btnF5", "0x01000034", Qt::Key_F5, "F5", 8 },
    { "btnF6", "0x01000035", Qt::Key_F6, "F6", 8 },
    { "btnF7", "0x01000036", Qt::Key_F7, "F7", 8 },
    { "btnF8", "0x01000037", Qt::Key_F8, "F8", 8 },
    { "btnF9", "0x01000038", Qt::Key_F9, "F9", 8 },
    { "btnF10", "0x01000039", Qt::Key_F10, "F10", 8 },
    { "btnF11", "0x0100003a", Qt::Key_F11, "F11", 8 },
    { "btnF12", "0x0100003b", Qt::Key_F12, "F12", 8 },
    { "btnPrint", "0x01000009", Qt::Key_Print, "PS", 6 },
    { "btnTilt", "0x60", Qt::Key_QuoteLeft, "`", 11 },
    { "btn1", "0x31", Qt::Key_1, "1", 11 },
    { "btn2", "0x32", Qt::Key_2, "2", 11 },
    { "btn3", "0x33", Qt::Key_3, "3", 11 },
    { "btn4", "0x34", Qt::Key_4, "4", 11 },
    { "btn5", "0x35", Qt::Key_5, "5", 11 },
    { "btn6", "0x36", Qt::Key_6, "6", 11 },
    { "btn7", "0x37", Qt::Key_7, "7", 11 },
    { "btn8", "0x38", Qt::Key_8, "8", 11 },
    { "btn9", "0x39", Qt::Key_9, "9", 11 },
    { "btn0", "0x30", Qt::Key_0, "0", 11 },
    { "btnHiphen", "0x2d", Qt::Key_Minus, "-", 11 },
    { "btnAssign", "0x3d", Qt::Key_Equal, "=", 11 },
    { "btnBackSpace", "0x01000003", Qt::Key_Backspace, "BS", 11 },
    { "btnCaps", "0x01000024", Qt::Key_CapsLock, " RU ", 11 },
    { "btnA", "0x41", Qt::Key_A, "A", 11 },
    { "btnS", "0x53", Qt::Key_S, "S", 11 },
    { "btnD", "0x44", Qt::Key_D, "D", 11 },
    { "btnF", "0x46", Qt::Key_F, "F", 11 },
    { "btnG", "0x47", Qt::Key_G, "G", 11 },
    { "btnH", "0x48", Qt::Key_H, "H", 11 },
    { "btnJ", "0x4a", Qt::Key_J, "J", 11 },
    { "btnK", "0x4b", Qt::Key_K, "K", 11 },
    { "btnL", "0x4c", Qt::Key_L, "L", 11 },
    { "btnSemiColon", "0x3b", Qt::Key_Semicolon, ";", 11 },
    { "btnSp", "0x27", Qt::Key_Apostrophe, "'", 11 },
    { "btnReturn", "0x01000004", Qt::Key_Return, " Rt ", 11 },
    { "btnEnter", "0x01000005", Qt::Key_Enter, "En", 11 },
    { "btnShiftLeft", "0x01000020", Qt::Key_Shift, " SH ", 11 },
    { "btnZ", "0x5a", Qt::Key_Z, "Z", 11 },
    { "btnX", "0x58", Qt::Key_X, "X", 11 },
    { "btnC", "0x43", Qt::Key_C, "C", 11 },
    { "btnV", "0x56", Qt::Key_V, "V", 11 },
    { "btnB", "0x42", Qt::Key_B, "B", 11 },
    { "btnN", "0x4e", Qt::Key_N, "N", 11 },
    { "btnM", "0x4d", Qt::Key_M, "M", 11 },
    { "btnComma", "0x2c", Qt::Key_Comma, ",", 11 },
    { "btnPeriod", "0x2e", Qt::Key_Period, ".", 11 },
    { "btnBcwdSlash", "0x2f", Qt::Key_Slash, "/", 11 },
    { "btnShiftRight", "0x01000020", Qt::Key_Shift, "Sh", 11 },
    { "btnCtrlLeft", "0x01000021", Qt::Key_Control, " Ctrl ", 11 },
    { "btnAltLeft", "0x01000023", Qt::Key_Alt, "Alt", 11 },
    { "btnSpace", "0x20", Qt::Key_Space, "", 8 },
    { "btnArrowU", "0x01000013", Qt::Key_Up, "", 8 },
    { "btnArrowR", "0x01000014", Qt::Key_Right, "", 8 },
    { "btnArrowD", "0x01000015", Qt::Key_Down, "", 8 },
    { "btnArrowL", "0x01000012", Qt::Key_Left, "", 8 },
    { "btnDel", "0x01000007", Qt::Key_Delete, "Dl", 6 },
    { "btnXTKU", "0x01000008", Qt::Key_Pause, "P\nB", 6 },
    { "btnTab", "0x01000001", Qt::Key_Tab, "Tab", 11 },
    { "btnQ", "0x51", Qt::Key_Q, u8"\u0419", 11 },
    { "btnW", "0x57", Qt::Key_W, "W", 11 },
    { "btnE", "0x45", Qt::Key_E, "E", 11 },
    { "btnR", "0x52", Qt::Key_R, "R", 11 },
    { "btnT", "0x54", Qt::Key_T, "T", 11 },
    { "btnY", "0x59", Qt::Key_Y, "Y", 11 },
    { "btnU", "0x55", Qt::Key_U, "U", 11 },
    { "btnI", "0x49", Qt::Key_I, "I", 11 },
    { "btnO", "0x4f", Qt::Key_O, "O", 11 },
    { "btnP", "0x50", Qt::Key_P, "P", 11 },
    { "btnStartSquare", "0x5b", Qt::Key_BracketLeft, "[", 11 },
    { "btnCloseSquare", "0x5d", Qt::Key_BracketRight, "]", 11 },
    { "btnFwdSlash", "0x5c", Qt::Key_Backslash, "\\", 11 },
    { "btnDivide", "0x2f", Qt::Key_Slash, "  / ", 8 },
    { "btnMultiply", "0x2a", Qt::Key_Asterisk, " * ", 8 },
    { "btnSubtraction", "0x2d", Qt::Key_Minus, "-", 8 },
    { "btnNum7", "0x37", Qt::Key_7, "7", 8 },
    { "btnNum8", "0x38", Qt::Key_8, "8", 8 },
    { "btnNum9", "0x39", Qt::Key_9, "9", 8 },
    { "btnNum4", "0x34", Qt::Key_4, "4", 8 },
    { "btnNum5", "0x35", Qt::Key_5, "5", 8 },
    { "btnNum6", "0x36", Qt::Key_6, "6", 8 },
    { "btnSum", "0x2b", Qt::Key_Plus, "+", 8 },
    { "btnNum2", "0x32", Qt::Key_2, "2", 8 },
    { "btnNum3", "0x33", Qt::Key_3, "3", 8 },
    { "btnNum0", "0x30", Qt::Key_0, "0", 8 },
    { "btnNumDot", "0x2e", Qt::Key_Period, ".", 8 },
    { "btnNumLock", "0x01000025", Qt::Key_NumLock, "Num\nLock", 6 },
    { "btnPgU", "0x01000016", Qt::Key_PageUp, "PU", 6 },
    { "btnPgD", "0x01000017", Qt::Key_PageDown, "PD", 6 },
    { "btnHome_2", "0x01000026", Qt::Key_ScrollLock, "S\nL", 6 },
    { "btnHome", "0x01000010", Qt::Key_Home, "H", 6 },
    { "btnEnd", "0x01000011", Qt::Key_End, "E", 6 },
    { "btnIns", "0x01000006", Qt::Key_Insert, "I", 6 },
    { "btnNum1", "0x31", Qt::Key_1, "1", 8 },
};

// The order the form creates the keys in, which is the mapping order of the keyboard; the
// last 22 live in the keypad frame. One line per group of keys the form builds together.
// clang-format off
const char *const creationOrder[] = {
    "btnEsc", "btnF1", "btnF2", "btnF3", "btnF4", "btnF5", "btnF6", "btnF7", "btnF8", "btnF9",
    "btnF10", "btnF11", "btnF12", "btnPrint",
    "btnTilt", "btn1", "btn2", "btn3", "btn4", "btn5", "btn6", "btn7", "btn8", "btn9", "btn0",
    "btnHiphen", "btnAssign", "btnBackSpace",
    "btnCaps", "btnA", "btnS", "btnD", "btnF", "btnG", "btnH", "btnJ", "btnK", "btnL",
    "btnSemiColon", "btnSp", "btnReturn", "btnEnter",
    "btnShiftLeft", "btnZ", "btnX", "btnC", "btnV", "btnB", "btnN", "btnM", "btnComma",
    "btnPeriod", "btnBcwdSlash", "btnShiftRight",
    "btnCtrlLeft", "btnAltLeft", "btnSpace", "btnArrowU", "btnArrowR", "btnArrowD", "btnArrowL",
    "btnDel", "btnXTKU",
    "btnTab", "btnQ", "btnW", "btnE", "btnR", "btnT", "btnY", "btnU", "btnI", "btnO", "btnP",
    "btnStartSquare", "btnCloseSquare", "btnFwdSlash",
    "btnDivide", "btnMultiply", "btnSubtraction", "btnNum7", "btnNum8", "btnNum9", "btnNum4",
    "btnNum5", "btnNum6", "btnSum", "btnNum2", "btnNum3", "btnNum0", "btnNumDot", "btnNumLock",
    "btnPgU", "btnPgD", "btnHome_2", "btnHome", "btnEnd", "btnIns", "btnNum1",
};
// clang-format on

const int keyCount = int(sizeof keyTable / sizeof *keyTable);
// Splits creationOrder by index: of the 99 keys, 0 to 76 belong to the keyboard itself and 77
// (btnDivide) to 98 (btnNum1) to the keypad frame.
const int keypadKeyCount = 22;

// Exact set: keySettings() requires a key to be checkable if its name is listed here and not
// checkable otherwise. construction() also expects these keys to start unchecked.
const QStringList checkableKeys
    = { "btnCaps", "btnShiftLeft", "btnShiftRight", "btnCtrlLeft", "btnAltLeft" };
// The keys that must be disabled; keySettings() expects the others to be enabled.
const QStringList disabledKeys = { "btnNumLock", "btnHome_2" };
// The 26 letter keys plus eight punctuation keys, 34 in all, which must carry an explicit Russian
// locale. The digits, the keypad and the control keys must not have a locale of their own.
const QStringList russianKeys = {
    "btnQ", "btnW",         "btnE",  "btnR",           "btnT",           "btnY",         "btnU",
    "btnI", "btnO",         "btnP",  "btnStartSquare", "btnCloseSquare", "btnFwdSlash",  "btnA",
    "btnS", "btnD",         "btnF",  "btnG",           "btnH",           "btnJ",         "btnK",
    "btnL", "btnSemiColon", "btnSp", "btnZ",           "btnX",           "btnC",         "btnV",
    "btnB", "btnN",         "btnM",  "btnComma",       "btnPeriod",      "btnBcwdSlash",
};

// Qt::Key_A to Qt::Key_Z are the contiguous values 0x41 to 0x5a, equal to the character codes of
// the capitals. The range test is therefore enough, and labels() can turn such a key directly into
// a QChar. Function and control keys start at 0x01000000 and fall outside.
bool isLetterKey(int key)
{
    return key >= Qt::Key_A && key <= Qt::Key_Z;
}

} // namespace

// Checks a constructed Tapomat against tables of expected values. initTestCase() builds two boards
// that the tests share: one exactly as the constructor leaves it, and one whose texts were
// scrambled and then restored by retranslateUi(). Qt Test runs initTestCase() first and calls each
// X_data() slot before X(), which then runs once per row. Tests that show a board or need a
// differently named widget build their own, so the shared boards keep their state whatever the
// order of the tests.
class tst_Form : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    // Qt Test finds data functions by the _data suffix, so keyCodes, labels and keySettings each
    // need one of their own; all three forward to keyRows(). Each test fetches just the columns it
    // needs.
    void keyCodes_data()
    {
        keyRows();
    }
    void keyCodes();
    void labels_data()
    {
        keyRows();
    }
    void labels();
    void formTexts();
    void keySettings_data()
    {
        keyRows();
    }
    void keySettings();
    void arrowIcons_data();
    void arrowIcons();

    void keyOrderAndParents();
    void otherControls();
    void boxLayouts_data();
    void boxLayouts();
    void gridLayouts_data();
    void gridLayouts();
    void gridCells_data();
    void gridCells();
    void topLayoutAndStretch();
    void spacers_data();
    void spacers();
    void formObjectName_data();
    void formObjectName();

    void construction();

    void metaCast();
    void metaObjectShape();
    void slotTable_data();
    void slotTable();

    void resources_data();
    void resources();

private:
    // Kept out of the slots section, because Qt Test would run a private slot of this shape as a
    // test of its own.
    void keyRows();
    QToolButton *findKey(Tapomat *board, const QString &name);

    // Handed to both boards' constructors. Members are destroyed in reverse order, so it outlives
    // the boards. It does not become their parent (construction() checks that parentWidget() is
    // null), which leaves the unique_ptrs as the sole owners.
    QWidget target;
    // As the constructor leaves it; no test changes it.
    std::unique_ptr<Tapomat> keyboard;
    // Every text scrambled, then put back by the text pass.
    std::unique_ptr<Tapomat> retranslated;
};

// Runs once before the other tests. The boards are created here, so nothing that uses them can run
// earlier.
void tst_Form::initTestCase()
{
    keyboard.reset(new Tapomat(&target));
    retranslated.reset(new Tapomat(&target));
    // The placeholder matches no expected text, so a text that retranslateUi() fails to set stays
    // "?" and shows up in labels() or formTexts(). Without it, leftovers from the constructor
    // would hide the omission.
    for (QToolButton *button : retranslated->findChildren<QToolButton *>())
        button->setText(QStringLiteral("?"));
    retranslated->setWindowTitle(QStringLiteral("?"));
    retranslated->checkBoxShowNumPad->setText(QStringLiteral("?"));
    retranslated->sliderOpacity->setToolTip(QStringLiteral("?"));
    // The board is passed to itself because it plays both roles: it inherits the form class that
    // holds the controls, and it is the widget whose title is set.
    retranslated->retranslateUi(retranslated.get());
}

// Turns keyTable into one test row per key. The values must be streamed in the order of the
// addColumn() calls and with the same types, since QFETCH looks them up by column name and type.
void tst_Form::keyRows()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("points");
    for (const KeyRow &row : keyTable)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << QString::fromLatin1(row.code)
                                << row.key << QString::fromUtf8(row.label) << row.points;
}

// findChild() searches recursively, so keys inside the keypad frame are found from the board as
// well. The result is null when no tool button has that name.
QToolButton *tst_Form::findKey(Tapomat *board, const QString &name)
{
    return board->findChild<QToolButton *>(name);
}

// Checks the code twice, as text and as a number, on both boards. For btnF1 the text "0x01000030"
// must match exactly and must parse to 16777264, which is Qt::Key_F1.
void tst_Form::keyCodes()
{
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(int, key);

    // The text pass must neither lose nor alter a code, btnF7's included, which it does not set.
    for (Tapomat *board : { keyboard.get(), retranslated.get() }) {
        QToolButton *button = findKey(board, name);
        QVERIFY(button);
        QCOMPARE(button->accessibleName(), code);
        bool ok = false;
        // Base 16 accepts the "0x" prefix. A failed conversion yields 0 and clears ok; no key in
        // the table has the value 0, so a broken code cannot pass as a match.
        QCOMPARE(button->accessibleName().toInt(&ok, 16), key);
        QVERIFY(ok);
    }
}

// Shows that construction and the text pass leave different labels. For btnA the constructed board
// reads "a" and the retranslated one "A"; for btnQ it is "q" against U+0419; btn1 reads "1" on
// both.
void tst_Form::labels()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(QString, label);

    // The constructor puts lower-case Latin letters over the form's capitals (and btnQ's
    // Cyrillic letter); every other key keeps the form's label.
    const QString constructed = isLetterKey(key) ? QString(QChar(key)).toLower() : label;
    QCOMPARE(findKey(keyboard.get(), name)->text(), constructed);
    QCOMPARE(findKey(retranslated.get(), name)->text(), label);
}

// The texts that are not on keys must be the same on both boards, so here the constructor must
// leave the form's values alone.
void tst_Form::formTexts()
{
    for (Tapomat *board : { keyboard.get(), retranslated.get() }) {
        QCOMPARE(board->windowTitle(), QStringLiteral("Virtual Keyboard"));
        QCOMPARE(board->checkBoxShowNumPad->text(), QStringLiteral("NP"));
        QCOMPARE(board->sliderOpacity->toolTip(), QStringLiteral("Transparency"));
    }
}

// Checks font, size policy, state, auto-repeat and locale of one key on the untouched board. The
// expected values are the common case, with the exceptions given by name here or in the lists at
// the top.
void tst_Form::keySettings()
{
    QFETCH(QString, name);
    QFETCH(int, points);

    QToolButton *button = findKey(keyboard.get(), name);
    QVERIFY(button);

    QCOMPARE(button->font().pointSize(), points);
    // Only the point size is the key's own; the family has to stay that of the application font,
    // whichever that is on the machine running the test.
    QCOMPARE(button->font().family(), QApplication::font().family());

    // Expanding in both directions is the rule. Ctrl and Alt are Minimum both ways, and the space
    // bar differs only horizontally, so its vertical policy remains Expanding.
    QSizePolicy::Policy horizontal = QSizePolicy::Expanding;
    QSizePolicy::Policy vertical = QSizePolicy::Expanding;
    if (name == QLatin1String("btnCtrlLeft") || name == QLatin1String("btnAltLeft"))
        horizontal = vertical = QSizePolicy::Minimum;
    else if (name == QLatin1String("btnSpace"))
        horizontal = QSizePolicy::MinimumExpanding;
    const QSizePolicy policy = button->sizePolicy();
    QCOMPARE(policy.horizontalPolicy(), horizontal);
    QCOMPARE(policy.verticalPolicy(), vertical);
    QCOMPARE(policy.horizontalStretch(), 0);
    QCOMPARE(policy.verticalStretch(), 0);
    QVERIFY(!policy.hasHeightForWidth());

    QCOMPARE(button->isCheckable(), checkableKeys.contains(name));
    QCOMPARE(button->isEnabled(), !disabledKeys.contains(name));

    // A fresh button supplies Qt's default delay and interval, so the test holds no numbers that
    // depend on the Qt version or style. Only auto-repeat itself is expected to be switched on.
    const QToolButton plain;
    QVERIFY(button->autoRepeat());
    QCOMPARE(button->autoRepeatDelay(), plain.autoRepeatDelay());
    QCOMPARE(button->autoRepeatInterval(), plain.autoRepeatInterval());

    const bool russian = russianKeys.contains(name);
    // The attribute tells a locale set on the key from one inherited from its surroundings.
    // Comparing locale() alone would not separate the two on a system whose default locale is
    // Russian.
    QCOMPARE(button->testAttribute(Qt::WA_SetLocale), russian);
    if (russian)
        QCOMPARE(button->locale(), QLocale(QLocale::Russian, QLocale::RussianFederation));
}

// Pairs each arrow key with the resource its icon must come from; the same four paths are checked
// as raw data in resources().
void tst_Form::arrowIcons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("resource");
    QTest::newRow("up") << "btnArrowU"
                        << ":/myresources/upIcon";
    QTest::newRow("down") << "btnArrowD"
                          << ":/myresources/downIcon";
    QTest::newRow("left") << "btnArrowL"
                          << ":/myresources/leftIcon";
    QTest::newRow("right") << "btnArrowR"
                           << ":/myresources/rightIcon";
}

void tst_Form::arrowIcons()
{
    QFETCH(QString, name);
    QFETCH(QString, resource);

    QToolButton *button = findKey(keyboard.get(), name);
    QVERIFY(button);
    // The text must be empty and the style icon-only, so the picture is all the key shows.
    QVERIFY(button->text().isEmpty());
    QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QVERIFY(!button->icon().isNull());

    // Its own picture, not a neighbour's: up and down have the same size, so do left and right.
    const QImage image(resource);
    // A null image here is taken to mean that JPEG cannot be decoded, so the pixel comparison is
    // skipped. Whether the resource exists is checked in resources().
    if (image.isNull())
        QSKIP("No JPEG image plugin in this Qt");
    // Asking for the picture's own size avoids scaling, which would change pixels and defeat the
    // comparison below.
    const QImage shown = button->icon().pixmap(image.size()).toImage();
    // The icon's pixmap may use another pixel format than the decoded file. Converting both sides
    // to one format leaves only the pixels to compare.
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
             image.convertToFormat(QImage::Format_RGB32));
}

// First makes sure the two tables in this test agree, then compares the real keys with
// creationOrder, and last checks each key's parent.
void tst_Form::keyOrderAndParents()
{
    QStringList tableNames;
    for (const KeyRow &row : keyTable)
        tableNames << QString::fromLatin1(row.name);
    QStringList expected;
    for (const char *name : creationOrder)
        expected << QString::fromLatin1(name);
    // Checked before the sorted comparison, so a missing or extra entry is reported as a plain
    // count.
    QCOMPARE(expected.size(), keyCount);
    // Copies are sorted because expected is still needed in creation order below. Sorted lists
    // rather than sets also expose a name entered twice.
    QStringList sortedTable = tableNames, sortedExpected = expected;
    sortedTable.sort();
    sortedExpected.sort();
    QCOMPARE(sortedExpected, sortedTable);

    const QList<QToolButton *> keys = keyboard->findChildren<QToolButton *>();
    QStringList found;
    for (QToolButton *button : keys)
        found << button->objectName();
    // Compared unsorted: the right keys in the wrong order must fail, because the position of a
    // key is its place in the keyboard mapping.
    QCOMPARE(found, expected);

    for (int i = 0; i < keys.size(); ++i) {
        // The cast gives the conditional a common type; Tapomat and QFrame pointers do not convert
        // to each other. The limit is 99 - 22 = 77, so btnFwdSlash at 76 must hang on the keyboard
        // and btnDivide at 77 on the frame.
        QObject *parent = i < keyCount - keypadKeyCount ? static_cast<QObject *>(keyboard.get())
                                                        : keyboard->frameNumPad;
        // The message names the key, as the loop index alone would say little in a failure report.
        QVERIFY2(keys.at(i)->parent() == parent, qPrintable(found.at(i)));
    }
}

// Covers the three named controls that are not keys. Each is looked up by object name and type,
// which also proves that the names are set.
void tst_Form::otherControls()
{
    QSlider *slider = keyboard->findChild<QSlider *>(QStringLiteral("sliderOpacity"));
    QVERIFY(slider);
    QCOMPARE(slider->parent(), keyboard.get());
    QCOMPARE(slider->orientation(), Qt::Horizontal);
    QCOMPARE(slider->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(slider->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    // The attribute is set only by an explicit setFont(), so the slider, like the check box below,
    // must take its font from its surroundings.
    QVERIFY(!slider->testAttribute(Qt::WA_SetFont));

    QFrame *frame = keyboard->findChild<QFrame *>(QStringLiteral("frameNumPad"));
    QVERIFY(frame);
    QCOMPARE(frame->parent(), keyboard.get());
    QCOMPARE(frame->frameShape(), QFrame::NoFrame);
    QCOMPARE(frame->lineWidth(), 1);
    QCOMPARE(frame->layout(), keyboard->layoutNumPad);

    QCheckBox *box = keyboard->findChild<QCheckBox *>(QStringLiteral("checkBoxShowNumPad"));
    QVERIFY(box);
    QCOMPARE(box->parent(), frame);
    QVERIFY(!box->testAttribute(Qt::WA_SetFont));
}

// Expected content of the twelve box layouts, with the items in order from the first to the last.
// Nested layouts appear under their own name and stretchable gaps as "spacer", to match what
// itemName() returns.
void tst_Form::boxLayouts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("spacing"); // -1: left to the style
    // True only for horizontalLayout_3, whose constraint must be SetMinimumSize; the others keep
    // the default constraint.
    QTest::addColumn<bool>("minimumSize");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("verticalLayout_2")
        << "verticalLayout_2" << true << 2 << false << QStringList { "gridLayout_5" };
    // The spacers sit at positions 1, 3 and 5. spacers_data() uses these indexes, so a change in
    // this row has to be carried over there.
    QTest::newRow("horizontalLayout_9") << "horizontalLayout_9" << false << 2 << false
                                        << QStringList { "btnEsc",
                                                         "spacer",
                                                         "horizontalLayout_6",
                                                         "spacer",
                                                         "horizontalLayout_7",
                                                         "spacer",
                                                         "horizontalLayout_8" };
    QTest::newRow("horizontalLayout_6") << "horizontalLayout_6" << false << 2 << false
                                        << QStringList { "btnF1", "btnF2", "btnF3", "btnF4" };
    QTest::newRow("horizontalLayout_7") << "horizontalLayout_7" << false << 2 << false
                                        << QStringList { "btnF5", "btnF6", "btnF7", "btnF8" };
    QTest::newRow("horizontalLayout_8")
        << "horizontalLayout_8" << false << 2 << false
        << QStringList { "btnF9", "btnF10", "btnF11", "btnF12", "btnPrint" };
    QTest::newRow("row 0") << "horizontalLayout" << false << 0 << false
                           << QStringList { "btnTilt",   "btn1",        "btn2", "btn3",
                                            "btn4",      "btn5",        "btn6", "btn7",
                                            "btn8",      "btn9",        "btn0", "btnHiphen",
                                            "btnAssign", "btnBackSpace" };
    QTest::newRow("row 1") << "horizontalLayout_2" << false << 0 << false
                           << QStringList { "btnTab",         "btnQ",       "btnW",
                                            "btnE",           "btnR",       "btnT",
                                            "btnY",           "btnU",       "btnI",
                                            "btnO",           "btnP",       "btnStartSquare",
                                            "btnCloseSquare", "btnFwdSlash" };
    QTest::newRow("row 2") << "horizontalLayout_3" << false << 0 << true
                           << QStringList { "btnCaps",      "btnA",  "btnS",      "btnD",    "btnF",
                                            "btnG",         "btnH",  "btnJ",      "btnK",    "btnL",
                                            "btnSemiColon", "btnSp", "btnReturn", "btnEnter" };
    QTest::newRow("row 3") << "horizontalLayout_4" << false << 0 << false
                           << QStringList { "btnShiftLeft", "btnZ",         "btnX",
                                            "btnC",         "btnV",         "btnB",
                                            "btnN",         "btnM",         "btnComma",
                                            "btnPeriod",    "btnBcwdSlash", "btnShiftRight" };
    QTest::newRow("row 4") << "horizontalLayout_5" << false << 0 << false
                           << QStringList { "btnCtrlLeft", "btnAltLeft", "btnSpace", "gridLayout_2",
                                            "sliderOpacity" };
    // This layout and verticalLayout hold no items. They are still part of the form, and
    // gridCells_data() lists the grid cells they occupy.
    QTest::newRow("horizontalLayout_10")
        << "horizontalLayout_10" << false << 3 << false << QStringList();
    QTest::newRow("verticalLayout") << "verticalLayout" << true << -1 << false << QStringList();
}

void tst_Form::boxLayouts()
{
    QFETCH(QString, name);
    QFETCH(bool, vertical);
    QFETCH(int, spacing);
    QFETCH(bool, minimumSize);
    QFETCH(QStringList, items);

    // Both horizontal and vertical layouts derive from QBoxLayout, so one lookup serves all the
    // rows; direction() then tells them apart.
    QBoxLayout *layout = keyboard->findChild<QBoxLayout *>(name);
    QVERIFY(layout);
    QCOMPARE(layout->direction(), vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // A negative value means the spacing comes from the style, which varies between platforms, so
    // there is nothing fixed to compare.
    if (spacing >= 0)
        QCOMPARE(layout->spacing(), spacing);
    QCOMPARE(layout->sizeConstraint(),
             minimumSize ? QLayout::SetMinimumSize : QLayout::SetDefaultConstraint);

    QStringList found;
    for (int i = 0; i < layout->count(); ++i) {
        found << itemName(layout->itemAt(i));
        QCOMPARE(layout->stretch(i), 0);
        QCOMPARE(layout->itemAt(i)->alignment(), Qt::Alignment());
    }
    // The whole list is compared at once, which catches a missing, extra or misplaced item and
    // prints the first difference.
    QCOMPARE(found, items);
}

// The counts complement gridCells_data(): that table proves the listed items are in place, and the
// count proves nothing else is in the grid. For layoutNumPad, 22 keys, one check box and two empty
// layouts make 25.
void tst_Form::gridLayouts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("horizontalSpacing"); // -1: left to the style
    QTest::addColumn<int>("verticalSpacing");

    QTest::newRow("gridLayout_5") << "gridLayout_5" << 4 << -1 << -1;
    QTest::newRow("gridLayout_3") << "gridLayout_3" << 5 << 3 << 3;
    QTest::newRow("gridLayout_2") << "gridLayout_2" << 6 << -1 << -1;
    QTest::newRow("layoutNumPad") << "layoutNumPad" << 25 << 3 << 0;
    QTest::newRow("gridLayout") << "gridLayout" << 0 << 3 << 0;
}

void tst_Form::gridLayouts()
{
    QFETCH(QString, name);
    QFETCH(int, count);
    QFETCH(int, horizontalSpacing);
    QFETCH(int, verticalSpacing);

    QGridLayout *layout = keyboard->findChild<QGridLayout *>(name);
    QVERIFY(layout);
    QCOMPARE(layout->count(), count);
    if (horizontalSpacing >= 0)
        QCOMPARE(layout->horizontalSpacing(), horizontalSpacing);
    if (verticalSpacing >= 0)
        QCOMPARE(layout->verticalSpacing(), verticalSpacing);
}

// One row per grid item. Adding an item to a grid means adding a cell here and raising the grid's
// count in gridLayouts_data(). Spans count cells: btnSum at row 4 with a row span of 2 covers rows
// 4 and 5, and btnNum0 with a column span of 3 covers columns 0 to 2.
void tst_Form::gridCells_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("rowSpan");
    QTest::addColumn<int>("columnSpan");

    struct Cell
    {
        const char *grid, *item;
        int row, column, rowSpan, columnSpan;
    };
    static const Cell cells[] = {
        { "gridLayout_5", "horizontalLayout_9", 0, 0, 1, 1 },
        { "gridLayout_5", "gridLayout_3", 1, 0, 1, 1 },
        { "gridLayout_5", "horizontalLayout_10", 0, 1, 1, 1 },
        { "gridLayout_5", "frameNumPad", 1, 2, 1, 1 },

        { "gridLayout_3", "horizontalLayout", 0, 0, 1, 1 },
        { "gridLayout_3", "horizontalLayout_2", 1, 0, 1, 1 },
        { "gridLayout_3", "horizontalLayout_3", 2, 0, 1, 1 },
        { "gridLayout_3", "horizontalLayout_4", 3, 0, 1, 1 },
        { "gridLayout_3", "horizontalLayout_5", 4, 0, 1, 1 },

        { "gridLayout_2", "btnArrowU", 1, 0, 1, 1 },
        { "gridLayout_2", "btnArrowD", 1, 1, 1, 1 },
        { "gridLayout_2", "btnArrowL", 1, 2, 1, 1 },
        { "gridLayout_2", "btnArrowR", 1, 3, 1, 1 },
        { "gridLayout_2", "btnDel", 1, 4, 1, 1 },
        { "gridLayout_2", "btnXTKU", 1, 5, 1, 1 },

        { "layoutNumPad", "btnPgU", 0, 0, 1, 1 },
        { "layoutNumPad", "btnPgD", 0, 2, 1, 1 },
        { "layoutNumPad", "btnHome_2", 0, 4, 1, 1 },
        { "layoutNumPad", "verticalLayout", 1, 0, 1, 1 },
        { "layoutNumPad", "btnHome", 1, 2, 1, 1 },
        { "layoutNumPad", "btnEnd", 1, 3, 1, 1 },
        { "layoutNumPad", "btnIns", 1, 4, 1, 1 },
        { "layoutNumPad", "gridLayout", 2, 2, 1, 1 },
        { "layoutNumPad", "checkBoxShowNumPad", 2, 3, 1, 1 },
        { "layoutNumPad", "btnNumLock", 3, 0, 1, 1 },
        { "layoutNumPad", "btnDivide", 3, 2, 1, 1 },
        { "layoutNumPad", "btnMultiply", 3, 3, 1, 1 },
        { "layoutNumPad", "btnSubtraction", 3, 4, 1, 1 },
        { "layoutNumPad", "btnNum7", 4, 0, 1, 1 },
        { "layoutNumPad", "btnNum8", 4, 2, 1, 1 },
        { "layoutNumPad", "btnNum9", 4, 3, 1, 1 },
        { "layoutNumPad", "btnSum", 4, 4, 2, 1 },
        { "layoutNumPad", "btnNum4", 5, 0, 1, 1 },
        { "layoutNumPad", "btnNum5", 5, 2, 1, 1 },
        { "layoutNumPad", "btnNum6", 5, 3, 1, 1 },
        { "layoutNumPad", "btnNum1", 6, 0, 1, 1 },
        { "layoutNumPad", "btnNum2", 6, 2, 1, 1 },
        { "layoutNumPad", "btnNum3", 6, 3, 1, 1 },
        { "layoutNumPad", "btnNum0", 7, 0, 1, 3 },
        { "layoutNumPad", "btnNumDot", 7, 3, 1, 1 },
    };
    // The grid and item names together form the row name, so a failure shows at once which cell is
    // wrong.
    for (const Cell &c : cells)
        QTest::addRow("%s %s", c.grid, c.item)
            << QString::fromLatin1(c.grid) << QString::fromLatin1(c.item) << c.row << c.column
            << c.rowSpan << c.columnSpan;
}

void tst_Form::gridCells()
{
    QFETCH(QString, grid);
    QFETCH(QString, item);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, rowSpan);
    QFETCH(int, columnSpan);

    QGridLayout *layout = keyboard->findChild<QGridLayout *>(grid);
    QVERIFY(layout);
    // The position can only be asked for by item index, so the item is first searched by name. The
    // index stays -1 if it is not found, and the check below stops the test before that value
    // reaches getItemPosition().
    int index = -1;
    for (int i = 0; i < layout->count(); ++i) {
        if (itemName(layout->itemAt(i)) == item)
            index = i;
    }
    QVERIFY2(index >= 0, "not in this grid");
    int r, c, rs, cs;
    layout->getItemPosition(index, &r, &c, &rs, &cs);
    QCOMPARE(r, row);
    QCOMPARE(c, column);
    QCOMPARE(rs, rowSpan);
    QCOMPARE(cs, columnSpan);
    QCOMPARE(layout->itemAt(index)->alignment(), Qt::Alignment());
}

void tst_Form::topLayoutAndStretch()
{
    // The board's own layout is the outermost one, which carries the window margins and holds just
    // gridLayout_5.
    QCOMPARE(keyboard->layout(), keyboard->verticalLayout_2);
    QCOMPARE(keyboard->layout()->contentsMargins(), QMargins(2, 2, 2, 2));

    // Extra height goes to the function-key row, extra width to the main block.
    QGridLayout *grid = keyboard->gridLayout_5;
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->columnCount(), 3);
    QCOMPARE(grid->rowStretch(0), 2);
    QCOMPARE(grid->rowStretch(1), 0);
    QCOMPARE(grid->columnStretch(0), 7);
    QCOMPARE(grid->columnStretch(1), 0);
    QCOMPARE(grid->columnStretch(2), 0);
    // The grid has 2 x 3 = 6 cells and four items, so two cells must stay empty: the one above the
    // keypad and the one to the left of it.
    QVERIFY(!grid->itemAtPosition(0, 2));
    QVERIFY(!grid->itemAtPosition(1, 1));

    // The arrow cluster keeps row 0 empty; the keypad's column 1 holds only btnNum0's span.
    for (int column = 0; column < 6; ++column)
        QVERIFY(!keyboard->gridLayout_2->itemAtPosition(0, column));
    // Stops before row 7, where btnNum0 spans columns 0 to 2 and itemAtPosition(7, 1) would return
    // it.
    for (int row = 0; row < 7; ++row)
        QVERIFY(!keyboard->layoutNumPad->itemAtPosition(row, 1));
}

// The index is the spacer's position in horizontalLayout_9, where a key or group precedes each
// gap: 1 follows btnEsc, 3 the F1 to F4 group and 5 the F5 to F8 group.
void tst_Form::spacers_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("sizeHint");
    QTest::newRow("after Esc") << 1 << QSize(50, 22);
    QTest::newRow("after F4") << 3 << QSize(50, 16);
    QTest::newRow("after F8") << 5 << QSize(50, 17);
}

void tst_Form::spacers()
{
    QFETCH(int, index);
    QFETCH(QSize, sizeHint);

    QSpacerItem *spacer = keyboard->horizontalLayout_9->itemAt(index)->spacerItem();
    // spacerItem() returns null for a widget or layout, so a shifted index fails here and not in a
    // null access below.
    QVERIFY(spacer);
    QCOMPARE(spacer->sizeHint(), sizeHint);
    QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
}

// setupUi() may name the widget only if it has no name yet: an empty name becomes "Tapomat", while
// "hostKeys" must survive.
void tst_Form::formObjectName_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unnamed") << QString() << "Tapomat";
    QTest::newRow("named") << "hostKeys"
                           << "hostKeys";
}

void tst_Form::formObjectName()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);

    // A plain QWidget shows what setupUi() does by itself, without the changes the Tapomat
    // constructor makes afterwards.
    QWidget widget;
    widget.setObjectName(given);
    Ui::Tapomat form;
    form.setupUi(&widget);
    QCOMPARE(widget.objectName(), expected);
    // The form's design size. construction() expects the real keyboard to give it up once it is
    // shown.
    QCOMPARE(widget.size(), QSize(650, 224));
    QCOMPARE(form.btnEsc->parent(), &widget);
}

// Uses a board of its own, because showing it alters its state and the shared board must stay as
// constructed.
void tst_Form::construction()
{
    QWidget host;
    Tapomat board(&host);
    QCOMPARE(board.objectName(), QStringLiteral("Tapomat"));
    QVERIFY(board.isHidden());
    // The host passed to the constructor must not become the parent: the board is a separate tool
    // window.
    QVERIFY(board.isWindow());
    QVERIFY(!board.parentWidget());
    QCOMPARE(board.windowType(), Qt::Tool);
    // The window starts fully opaque although getOpacity() reports 20, the slider's minimum. The
    // value is therefore not applied to the window during construction.
    QCOMPARE(board.windowOpacity(), 1.0);
    QCOMPARE(board.getOpacity(), 20);
    QCOMPARE(board.sliderOpacity->minimum(), 20);
    QCOMPARE(board.sliderOpacity->maximum(), 100);
    for (const QString &name : checkableKeys)
        QVERIFY2(!findKey(&board, name)->isChecked(), qPrintable(name));

    // The keypad starts hidden although its check box says it is shown.
    QVERIFY(board.frameNumPad->isHidden());
    QVERIFY(board.checkBoxShowNumPad->isChecked());

    board.show();
    // Waits for the window system, since layout and visibility are settled only once the window is
    // exposed; it returns false on timeout.
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    // A widget is visible only if its ancestors are, so the hidden keypad frame hides the check
    // box too, even in a shown window.
    QVERIFY(!board.checkBoxShowNumPad->isVisible());
    // With the keypad hidden the window shrinks to the smallest size its layout allows, leaving
    // the form's 650 x 224 behind.
    QVERIFY(board.size() != QSize(650, 224));
    QCOMPARE(board.size(), board.minimumSizeHint());
}

// Expects the cast by name to give the same addresses as the compiler's casts, for the class, for
// both of its bases and for an unknown name.
void tst_Form::metaCast()
{
    Tapomat *board = keyboard.get();
    QCOMPARE(board->qt_metacast("Tapomat"), static_cast<void *>(board));
    // The inner cast has to come first: it moves the pointer to the Ui::Tapomat part of the
    // object. A direct conversion to void * would keep the address of the whole object and give
    // the wrong expectation.
    QCOMPARE(board->qt_metacast("Ui::Tapomat"),
             static_cast<void *>(static_cast<Ui::Tapomat *>(board)));
    QCOMPARE(board->qt_metacast("QWidget"), static_cast<void *>(static_cast<QWidget *>(board)));
    QCOMPARE(board->qt_metacast("NoSuchClass"), static_cast<void *>(nullptr));
}

// Subtracting an offset leaves what the class adds to its bases. Equal count and offset for
// properties, class infos and enumerators therefore mean that Tapomat declares none.
void tst_Form::metaObjectShape()
{
    const QMetaObject &meta = Tapomat::staticMetaObject;
    QCOMPARE(keyboard->metaObject(), &meta);
    QCOMPARE(meta.className(), "Tapomat");
    QCOMPARE(meta.superClass(), &QWidget::staticMetaObject);
    // Must equal the number of rows in slotTable_data(); a new slot or signal changes both. A
    // default argument would also raise it, as moc records an extra method for the shorter form.
    QCOMPARE(meta.methodCount() - meta.methodOffset(), 15);
    QCOMPARE(meta.propertyCount(), meta.propertyOffset());
    QCOMPARE(meta.classInfoCount(), meta.classInfoOffset());
    QCOMPARE(meta.enumeratorCount(), meta.enumeratorOffset());
    QCOMPARE(meta.constructorCount(), 0);
}

// Each row gives the normalized signature, the parameter names and the return type. An empty
// string stands for a parameter declared without a name, and an empty list for no parameters.
// Names of the form on_object_signal are what QMetaObject::connectSlotsByName() matches, so
// renaming a control or its slot alone breaks that match.
void tst_Form::slotTable_data()
{
    addSlotRows({
        { "on_btn_clicked(int)", { "btn" }, "void" },
        { "on_btnCaps_toggled(bool)", { "checked" }, "void" },
        { "on_btnShiftLeft_toggled(bool)", { "checked" }, "void" },
        { "on_btnShiftRight_toggled(bool)", { "checked" }, "void" },
        { "on_btnCtrlLeft_toggled(bool)", { "checked" }, "void" },
        { "on_btnAltLeft_toggled(bool)", { "checked" }, "void" },
        { "on_btnIns_clicked()", {}, "void" },
        { "on_btnXTKU_clicked()", {}, "void" },
        { "on_btnPrint_clicked()", {}, "void" },
        { "joyevent(ButtonNumber,bool)", { "button", "state" }, "void" },
        { "on_sliderOpacity_valueChanged(int)", { "" }, "void" },
        { "changeTextShift(bool)", { "isShift" }, "void" },
        { "changeTextCaps(bool,bool)", { "isCaps", "isRus" }, "void" },
        { "checkNotTextKey(int)", { "keyId" }, "bool" },
        { "on_checkBoxShowNumPad_stateChanged(int)", { "state" }, "void" },
    });
}

void tst_Form::slotTable()
{
    checkSlotRow(Tapomat::staticMetaObject);
}

void tst_Form::resources_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("up") << ":/myresources/upIcon" << QSize(6, 8);
    QTest::newRow("down") << ":/myresources/downIcon" << QSize(6, 8);
    QTest::newRow("left") << ":/myresources/leftIcon" << QSize(8, 6);
    QTest::newRow("right") << ":/myresources/rightIcon" << QSize(8, 6);
}

// Validity and storage are checked before the possible skip, so a missing resource fails even on a
// Qt that cannot decode JPEG.
void tst_Form::resources()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    const QResource resource(path);
    QVERIFY(resource.isValid());
    // The data must be stored as it is, so that resource bytes are the picture file's own bytes.
    QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);

    if (!QImageReader::supportedImageFormats().contains("jpeg"))
        QSKIP("No JPEG image plugin in this Qt");
    // No file extension: the format must come from the content.
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
}

// Creates the QApplication before the test object, which needs it because its target member is a
// QWidget. The moc file has to be included below since the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(tst_Form)
#include "tst_form.moc"
