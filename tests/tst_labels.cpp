#include "keyrecorder.h"
#include "tapomat.h"

#include <memory>

#include <QToolButton>
#include <QtTest>

namespace {

// What each character key must show, written from the keyboard's printed legend.
struct LetterLabels
{
    const char *key;
    const char *latinLower, *latinUpper, *russianLower, *russianUpper;
};

struct DualLabels
{
    const char *key;
    const char *latinPlain, *latinShifted, *russianLower, *russianUpper;
};

struct SymbolLabels
{
    const char *key;
    const char *plain, *shifted;
};

// clang-format off
const LetterLabels letterLabels[] = {
    { "btnQ", "q", "Q", "й", "Й" }, { "btnW", "w", "W", "ц", "Ц" }, { "btnE", "e", "E", "у", "У" },
    { "btnR", "r", "R", "к", "К" }, { "btnT", "t", "T", "е", "Е" }, { "btnY", "y", "Y", "н", "Н" },
    { "btnU", "u", "U", "г", "Г" }, { "btnI", "i", "I", "ш", "Ш" }, { "btnO", "o", "O", "щ", "Щ" },
    { "btnP", "p", "P", "з", "З" }, { "btnA", "a", "A", "ф", "Ф" }, { "btnS", "s", "S", "ы", "Ы" },
    { "btnD", "d", "D", "в", "В" }, { "btnF", "f", "F", "а", "А" }, { "btnG", "g", "G", "п", "П" },
    { "btnH", "h", "H", "р", "Р" }, { "btnJ", "j", "J", "о", "О" }, { "btnK", "k", "K", "л", "Л" },
    { "btnL", "l", "L", "д", "Д" }, { "btnZ", "z", "Z", "я", "Я" }, { "btnX", "x", "X", "ч", "Ч" },
    { "btnC", "c", "C", "с", "С" }, { "btnV", "v", "V", "м", "М" }, { "btnB", "b", "B", "и", "И" },
    { "btnN", "n", "N", "т", "Т" }, { "btnM", "m", "M", "ь", "Ь" },
};

const DualLabels dualLabels[] = {
    { "btnTilt", "`", "~", "ё", "Ё" },        { "btnStartSquare", "[", "{", "х", "Х" },
    { "btnCloseSquare", "]", "}", "ъ", "Ъ" }, { "btnSemiColon", ";", ":", "ж", "Ж" },
    { "btnSp", "'", "\"", "э", "Э" },         { "btnComma", ",", "<", "б", "Б" },
    { "btnPeriod", ".", ">", "ю", "Ю" },
};

// The ampersand is doubled so that the button shows it instead of taking it as a mnemonic.
const SymbolLabels symbolLabels[] = {
    { "btn1", "1", "!" },         { "btn2", "2", "@" },         { "btn3", "3", "#" },
    { "btn4", "4", "$" },         { "btn5", "5", "%" },         { "btn6", "6", "^" },
    { "btn7", "7", "&&" },        { "btn8", "8", "*" },         { "btn9", "9", "(" },
    { "btn0", "0", ")" },         { "btnHiphen", "-", "_" },    { "btnAssign", "=", "+" },
    { "btnFwdSlash", "\\", "|" }, { "btnBcwdSlash", "/", "?" },
};
// clang-format on

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// The labels of all 47 character keys for one combination of the three flags.
QMap<QString, QString> expectedLabels(bool caps, bool shift, bool rus)
{
    const bool upper = caps != shift;
    QMap<QString, QString> labels;
    for (const LetterLabels &row : letterLabels) {
        labels[u8(row.key)] = u8(rus ? (upper ? row.russianUpper : row.russianLower)
                                     : (upper ? row.latinUpper : row.latinLower));
    }
    for (const DualLabels &row : dualLabels) {
        labels[u8(row.key)] = u8(rus ? (upper ? row.russianUpper : row.russianLower)
                                     : (shift ? row.latinShifted : row.latinPlain));
    }
    for (const SymbolLabels &row : symbolLabels)
        labels[u8(row.key)] = u8(shift ? row.shifted : row.plain);
    return labels;
}

} // namespace

class tst_Labels : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startState();
    void shiftLatchesLatinSymbols();
    void shiftReleasesAfterKeyPress_data();
    void shiftReleasesAfterKeyPress();
    void russianLayout();
    void russianWithShift();
    void secondRuTapReturnsToLatin();
    void capsLock_data();
    void capsLock();
    void ruWithoutShiftTurnsCapsOff();
    void shiftKeysShareOneFlag();
    void ctrlAndAltKeepShift();
    void displayRule_data();
    void displayRule();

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

    // One line per character key whose label differs from the display rule's; empty when all
    // 47 agree.
    QStringList labelErrors(bool caps, bool shift, bool rus) const
    {
        QStringList errors;
        const QMap<QString, QString> expected = expectedLabels(caps, shift, rus);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            if (label(it.key()) != it.value())
                errors << QStringLiteral("%1: \"%2\", want \"%3\"")
                              .arg(it.key(), label(it.key()), it.value());
        }
        return errors;
    }

    // The labels of every key outside the 47 character keys, which no relabelling touches.
    QMap<QString, QString> otherLabels() const
    {
        const QMap<QString, QString> characterKeys = expectedLabels(false, false, false);
        QMap<QString, QString> others;
        for (QToolButton *button : keyboard->findChildren<QToolButton *>()) {
            if (!characterKeys.contains(button->objectName()))
                others[button->objectName()] = button->text();
        }
        return others;
    }

    const RecordedKey &lastKey() const
    {
        return recorder->keys.last();
    }

    std::unique_ptr<QWidget> host;
    KeyRecorder *recorder = nullptr;
    std::unique_ptr<Tapomat> keyboard;
    QMap<QString, QString> formLabels;
};

void tst_Labels::init()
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

    const QStringList used = QStringList(expectedLabels(false, false, false).keys())
        << QStringLiteral("btnCaps") << QStringLiteral("btnShiftLeft")
        << QStringLiteral("btnShiftRight") << QStringLiteral("btnCtrlLeft")
        << QStringLiteral("btnAltLeft");
    for (const QString &name : used)
        QVERIFY2(key(name), qPrintable(name));
    formLabels = otherLabels();
}

void tst_Labels::cleanup()
{
    keyboard.reset();
    host.reset();
    recorder = nullptr;
}

void tst_Labels::startState()
{
    QCOMPARE(labelErrors(false, false, false), QStringList());
    QCOMPARE(label("btnTilt"), QStringLiteral("`"));
    QCOMPARE(label("btnSemiColon"), QStringLiteral(";"));
    QCOMPARE(label("btnQ"), QStringLiteral("q"));
    QCOMPARE(label("btnCaps"), QStringLiteral(" RU "));
    QVERIFY(!key("btnCaps")->isChecked());

    tap("btnQ");
    QCOMPARE(recorder->keys.size(), 1);
    QCOMPARE(lastKey().key, int(Qt::Key_Q));
    QCOMPARE(lastKey().text, QStringLiteral("q"));
    QCOMPARE(lastKey().modifiers, Qt::NoModifier);
}

void tst_Labels::shiftLatchesLatinSymbols()
{
    tap("btnShiftLeft");
    QVERIFY(key("btnShiftLeft")->isChecked());
    QCOMPARE(labelErrors(false, true, false), QStringList());
    for (const DualLabels &row : dualLabels)
        QCOMPARE(label(row.key), u8(row.latinShifted));
    for (const SymbolLabels &row : symbolLabels)
        QCOMPARE(label(row.key), u8(row.shifted));
    QCOMPARE(label("btnSp"), QStringLiteral("\""));
    QCOMPARE(label("btn7"), QStringLiteral("&&"));

    tap("btn7");
    QCOMPARE(recorder->keys.size(), 1);
    QCOMPARE(lastKey().key, int(Qt::Key_7));
    QCOMPARE(lastKey().text, QStringLiteral("&"));
    QCOMPARE(lastKey().modifiers, Qt::ShiftModifier);
    QVERIFY(!key("btnShiftLeft")->isChecked());
    QCOMPARE(labelErrors(false, false, false), QStringList());
}

void tst_Labels::shiftReleasesAfterKeyPress_data()
{
    QTest::addColumn<QString>("shiftKey");
    QTest::newRow("left") << "btnShiftLeft";
    QTest::newRow("right") << "btnShiftRight";
}

void tst_Labels::shiftReleasesAfterKeyPress()
{
    QFETCH(QString, shiftKey);
    tap(shiftKey);
    QCOMPARE(label("btnQ"), QStringLiteral("Q"));
    tap("btnQ");
    QCOMPARE(recorder->keys.size(), 1);
    QCOMPARE(lastKey().key, int(Qt::Key_Q));
    QCOMPARE(lastKey().text, QStringLiteral("Q"));
    QCOMPARE(lastKey().modifiers, Qt::ShiftModifier);
    QVERIFY(!key(shiftKey)->isChecked());
    QCOMPARE(labelErrors(false, false, false), QStringList());

    tap("btnQ");
    QCOMPARE(lastKey().text, QStringLiteral("q"));
    QCOMPARE(lastKey().modifiers, Qt::NoModifier);
}

void tst_Labels::russianLayout()
{
    tap("btnCaps");
    QVERIFY(key("btnCaps")->isChecked());
    QCOMPARE(label("btnCaps"), QStringLiteral(" RU "));
    QCOMPARE(labelErrors(false, false, true), QStringList());
    QCOMPARE(label("btnQ"), QString(QChar(0x0439)));
    QCOMPARE(label("btnTilt"), QString(QChar(0x0451)));
    QCOMPARE(label("btnPeriod"), QString(QChar(0x044E)));
    for (const SymbolLabels &row : symbolLabels)
        QCOMPARE(label(row.key), u8(row.plain));

    // The layout switch itself types nothing.
    QCOMPARE(recorder->keys.size(), 1);
    QCOMPARE(lastKey().key, int(Qt::Key_CapsLock));
    QCOMPARE(lastKey().text, QString());

    // The key code stays that of the Latin letter; only the text is Russian.
    tap("btnQ");
    QCOMPARE(lastKey().key, 0x51);
    QCOMPARE(lastKey().text, QString(QChar(0x0439)));
    QCOMPARE(lastKey().modifiers, Qt::NoModifier);
    QCOMPARE(labelErrors(false, false, true), QStringList());
}

void tst_Labels::russianWithShift()
{
    tap("btnCaps");
    tap("btnShiftRight");
    QCOMPARE(labelErrors(false, true, true), QStringList());
    QCOMPARE(label("btnComma"), QString(QChar(0x0411)));
    QCOMPARE(label("btn2"), QStringLiteral("@"));
    QCOMPARE(label("btnBcwdSlash"), QStringLiteral("?"));
    QCOMPARE(label("btnFwdSlash"), QStringLiteral("|"));

    tap("btnComma");
    QCOMPARE(lastKey().key, int(Qt::Key_Comma));
    QCOMPARE(lastKey().text, QString(QChar(0x0411)));
    QCOMPARE(lastKey().modifiers, Qt::ShiftModifier);
    QCOMPARE(labelErrors(false, false, true), QStringList());
}

void tst_Labels::secondRuTapReturnsToLatin()
{
    tap("btnCaps");
    tap("btnCaps");
    QVERIFY(!key("btnCaps")->isChecked());
    QCOMPARE(labelErrors(false, false, false), QStringList());
    QCOMPARE(label("btnTilt"), QStringLiteral("`"));
    QCOMPARE(label("btnPeriod"), QStringLiteral("."));

    tap("btnPeriod");
    QCOMPARE(lastKey().text, QStringLiteral("."));
}

void tst_Labels::capsLock_data()
{
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<bool>("rus");
    QTest::newRow("russian") << QStringList { "btnShiftLeft", "btnCaps" } << true;
    QTest::newRow("back to latin")
        << QStringList { "btnShiftLeft", "btnCaps", "btnShiftRight", "btnCaps" } << false;
}

void tst_Labels::capsLock()
{
    QFETCH(QStringList, taps);
    QFETCH(bool, rus);
    for (const QString &name : taps)
        tap(name);
    QCOMPARE(key("btnCaps")->isChecked(), rus);
    QVERIFY(!key("btnShiftLeft")->isChecked());
    QVERIFY(!key("btnShiftRight")->isChecked());
    QCOMPARE(labelErrors(true, false, rus), QStringList());

    // Capitals without the Shift modifier, and they stay after the key press.
    tap("btnA");
    QCOMPARE(lastKey().text, rus ? QString(QChar(0x0424)) : QStringLiteral("A"));
    QCOMPARE(lastKey().modifiers, Qt::NoModifier);
    QCOMPARE(labelErrors(true, false, rus), QStringList());

    // Shift under caps lock: lower case, shifted symbols.
    tap("btnShiftLeft");
    QCOMPARE(labelErrors(true, true, rus), QStringList());
    QCOMPARE(label("btnSemiColon"), rus ? QString(QChar(0x0436)) : QStringLiteral(":"));
    QCOMPARE(label("btn1"), QStringLiteral("!"));

    tap("btnA");
    QCOMPARE(lastKey().text, rus ? QString(QChar(0x0444)) : QStringLiteral("a"));
    QCOMPARE(lastKey().modifiers, Qt::ShiftModifier);
    QVERIFY(!key("btnShiftLeft")->isChecked());
    QCOMPARE(labelErrors(true, false, rus), QStringList());
}

void tst_Labels::ruWithoutShiftTurnsCapsOff()
{
    tap("btnShiftLeft");
    tap("btnCaps");
    QCOMPARE(labelErrors(true, false, true), QStringList());

    tap("btnCaps");
    QCOMPARE(labelErrors(false, false, false), QStringList());
    tap("btnShiftLeft");
    QCOMPARE(labelErrors(false, true, false), QStringList());
    tap("btnShiftLeft");
    QCOMPARE(labelErrors(false, false, false), QStringList());
}

void tst_Labels::shiftKeysShareOneFlag()
{
    tap("btnShiftLeft");
    tap("btnShiftRight");
    tap("btnShiftLeft");
    QVERIFY(!key("btnShiftLeft")->isChecked());
    QVERIFY(key("btnShiftRight")->isChecked());
    // The left key toggled last: Shift is off although the right key shows as pressed.
    QCOMPARE(labelErrors(false, false, false), QStringList());

    tap("btnA");
    QCOMPARE(lastKey().text, QStringLiteral("a"));
    QCOMPARE(lastKey().modifiers, Qt::NoModifier);
    QVERIFY(!key("btnShiftRight")->isChecked());
    QCOMPARE(labelErrors(false, false, false), QStringList());
}

void tst_Labels::ctrlAndAltKeepShift()
{
    tap("btnShiftLeft");
    tap("btnCtrlLeft");
    tap("btnAltLeft");
    QVERIFY(recorder->keys.isEmpty());
    QVERIFY(key("btnShiftLeft")->isChecked());
    QCOMPARE(labelErrors(false, true, false), QStringList());

    tap("btnA");
    QCOMPARE(recorder->keys.size(), 1);
    QCOMPARE(lastKey().text, QStringLiteral("A"));
    QCOMPARE(lastKey().modifiers, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(!key("btnShiftLeft")->isChecked());
    QCOMPARE(labelErrors(false, false, false), QStringList());
}

void tst_Labels::displayRule_data()
{
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<bool>("caps");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("rus");

    QTest::newRow("latin") << QStringList() << false << false << false;
    QTest::newRow("latin shift") << QStringList { "btnShiftLeft" } << false << true << false;
    QTest::newRow("latin caps") << QStringList { "btnShiftLeft", "btnCaps", "btnShiftRight",
                                                 "btnCaps" }
                                << true << false << false;
    QTest::newRow("latin caps shift")
        << QStringList { "btnShiftLeft", "btnCaps", "btnShiftLeft", "btnCaps", "btnShiftRight" }
        << true << true << false;
    QTest::newRow("russian") << QStringList { "btnCaps" } << false << false << true;
    QTest::newRow("russian shift")
        << QStringList { "btnCaps", "btnShiftRight" } << false << true << true;
    QTest::newRow("russian caps") << QStringList { "btnShiftLeft", "btnCaps" } << true << false
                                  << true;
    QTest::newRow("russian caps shift")
        << QStringList { "btnShiftLeft", "btnCaps", "btnShiftLeft" } << true << true << true;

    // Key presses and the keys that send none leave caps lock and the layout alone.
    QTest::newRow("russian caps, letter")
        << QStringList { "btnShiftRight", "btnCaps", "btnShiftLeft", "btnZ" } << true << false
        << true;
    QTest::newRow("latin shift, ctrl and alt")
        << QStringList { "btnShiftRight", "btnCtrlLeft", "btnAltLeft" } << false << true << false;
    QTest::newRow("latin shift tapped twice")
        << QStringList { "btnShiftLeft", "btnShiftLeft" } << false << false << false;
}

void tst_Labels::displayRule()
{
    QFETCH(QStringList, taps);
    QFETCH(bool, caps);
    QFETCH(bool, shift);
    QFETCH(bool, rus);

    for (const QString &name : taps)
        tap(name);
    QCOMPARE(labelErrors(caps, shift, rus), QStringList());
    QCOMPARE(otherLabels(), formLabels);
    QCOMPARE(key("btnCaps")->isChecked(), rus);
    QCOMPARE(key("btnShiftLeft")->isChecked() || key("btnShiftRight")->isChecked(), shift);

    // What a key shows is what it types, and the latched Shift is the event's modifier.
    const QString slash = label("btnBcwdSlash");
    tap("btnBcwdSlash");
    QCOMPARE(lastKey().key, int(Qt::Key_Slash));
    QCOMPARE(lastKey().text, slash);
    QCOMPARE(lastKey().modifiers.testFlag(Qt::ShiftModifier), shift);
    QCOMPARE(labelErrors(caps, false, rus), QStringList());
}

QTEST_MAIN(tst_Labels)
#include "tst_labels.moc"
