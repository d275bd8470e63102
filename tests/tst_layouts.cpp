// SPDX-License-Identifier: BSD-3-Clause
// Layouts from the machine's XKB data. The expected labels, texts and key codes are those of
// Debian 12's xkb-data 2.35.1 (rules evdev, model pc105), with the key codes Qt's own xkb key
// mapping gives a hardware key of that symbol, and the compose sequences those of libx11-data's
// en_US.UTF-8 table.
#include "keygeometry.h"
#include "rig.h"
#include "tapomat.h"
#include "touchscreen.h"

#include <QFrame>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

// Drives an on-screen keyboard with layouts taken from XKB and checks what its keys show, which
// key events they send and how they behave when held. Each test sets a layout list with
// setLayouts(), taps keys by object name through the helpers inherited from Rig, and compares
// button labels or the events gathered in the recorder with the expected values. Key names such as
// btnZ stand for a position on the US keyboard, whatever symbol the layout puts there. Tests that
// depend on earlier taps clear the recorder first, since Shift and layout taps change state or
// send events of their own.
class tst_Layouts : public QObject, private Rig
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after every data row, so each row starts with a
    // keyboard on its default list. A slot ending in _data fills the table for the slot of the
    // same name.
    void init();
    void cleanup();

    void symbols_data();
    void symbols();
    void compose_data();
    void compose();
    void shortcutCodes_data();
    void shortcutCodes();
    void stepsThroughTheList_data();
    void stepsThroughTheList();
    void keysStayPut_data();
    void keysStayPut();
    void backToTheDefault();
    void refused_data();
    void refused();
    void refusalSilencedByLoggingRules();
    void alternates_data();
    void alternates();

private:
    // The state a key is labelled in, reached as the user reaches it.
    void enterState(bool shift, bool caps);
    // Gives global coordinates, the form the touchscreen takes. Mouse events need them mapped back
    // into the receiving widget. A name that is not found gives a null point.
    QPoint centre(const QString &name) const;

    // Holds a bare pointer to the keyboard, so it is made after the keyboard in init() and
    // destroyed before clear() in cleanup().
    std::unique_ptr<Touchscreen> screen;
};

void tst_Layouts::init()
{
    build();
    // A failure here ends init(), and Qt Test then skips the test function for that row.
    QVERIFY(ready());
    showKeyboard();
    // Apart from the host, so that no finger aimed at the keyboard lands on it.
    keyboard->move(host->frameGeometry().right() + 40, 0);
    // Lets the pending events of the move be handled before any test asks for global positions.
    QTest::qWait(0);
    screen.reset(new Touchscreen(keyboard.get()));
}

void tst_Layouts::cleanup()
{
    screen.reset();
    clear();
}

// Leaves Shift latched for one key only, so the caller's next tap uses it up. Anything tapped in
// between would take the Shift meant for the key under test.
void tst_Layouts::enterState(bool shift, bool caps)
{
    keyboard->setCapsLock(caps);
    if (shift)
        tap(QStringLiteral("btnShiftLeft"));
}

QPoint tst_Layouts::centre(const QString &name) const
{
    const QWidget *widget = keyboard->findChild<QWidget *>(name);
    return widget ? widget->mapToGlobal(widget->rect().center()) : QPoint();
}

// Each row names the XKB key, such as AB01, and the button at that position. "de AB01" taps btnZ
// and expects y with Key_Y, because the German layout has y where the US one has z.
void tst_Layouts::symbols_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("caps");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text"); // empty for a dead key
    // Letters have one code for both cases, so y and Y are both Key_Y. Symbols have a code for
    // each level: the German ß key gives Key_ssharp, and Key_Question under Shift.
    QTest::addColumn<int>("code");

    // German: Z and Y change places, so Ctrl+Z is the key labelled z; caps lock acts on the
    // letters (umlauts and ß included, which becomes ẞ), not on the digits.
    QTest::newRow("de AB01") << "de"
                             << "btnZ" << false << false << "y"
                             << "y" << int(Qt::Key_Y);
    QTest::newRow("de AB01 shift") << "de"
                                   << "btnZ" << true << false << "Y"
                                   << "Y" << int(Qt::Key_Y);
    QTest::newRow("de AD06 caps") << "de"
                                  << "btnY" << false << true << "Z"
                                  << "Z" << int(Qt::Key_Z);
    QTest::newRow("de AC10") << "de"
                             << "btnSemiColon" << false << false << u8"ö" << u8"ö"
                             << int(Qt::Key_Odiaeresis);
    QTest::newRow("de AC10 caps") << "de"
                                  << "btnSemiColon" << false << true << u8"Ö" << u8"Ö"
                                  << int(Qt::Key_Odiaeresis);
    // Shift under caps lock cancels out for a letter, so the label and text are the small ö again.
    // symbols() still expects the Shift modifier on the events.
    QTest::newRow("de AC10 caps shift")
        << "de"
        << "btnSemiColon" << true << true << u8"ö" << u8"ö" << int(Qt::Key_Odiaeresis);
    QTest::newRow("de AE11") << "de"
                             << "btnHiphen" << false << false << u8"ß" << u8"ß"
                             << int(Qt::Key_ssharp);
    // Caps lock and Shift part ways on this key: caps lock gives ẞ and Shift gives the question
    // mark of the next row. The code is the code point of ẞ, not the Key_ssharp of the small
    // letter.
    QTest::newRow("de AE11 caps") << "de"
                                  << "btnHiphen" << false << true << u8"ẞ" << u8"ẞ" << 0x1e9e;
    QTest::newRow("de AE11 shift") << "de"
                                   << "btnHiphen" << true << false << "?"
                                   << "?" << int(Qt::Key_Question);
    QTest::newRow("de AE01 caps") << "de"
                                  << "btn1" << false << true << "1"
                                  << "1" << int(Qt::Key_1);
    // The label is the button's text, where a single ampersand would mark a mnemonic and vanish.
    // It is doubled there, while the typed text has just one.
    QTest::newRow("de AE06 shift") << "de"
                                   << "btn6" << true << false << "&&"
                                   << "&" << int(Qt::Key_Ampersand);
    QTest::newRow("de AE07 shift") << "de"
                                   << "btn7" << true << false << "/"
                                   << "/" << int(Qt::Key_Slash);
    QTest::newRow("de BKSL") << "de"
                             << "btnFwdSlash" << false << false << "#"
                             << "#" << int(Qt::Key_NumberSign);
    QTest::newRow("de BKSL shift") << "de"
                                   << "btnFwdSlash" << true << false << "'"
                                   << "'" << int(Qt::Key_Apostrophe);
    // A dead key is labelled with its accent but sends empty text, so the label and text columns
    // differ.
    QTest::newRow("de TLDE, dead") << "de"
                                   << "btnTilt" << false << false << "^"
                                   << "" << int(Qt::Key_Dead_Circumflex);
    QTest::newRow("de TLDE shift")
        << "de"
        << "btnTilt" << true << false << u8"°" << u8"°" << int(Qt::Key_degree);
    QTest::newRow("de AE12, dead")
        << "de"
        << "btnAssign" << false << false << u8"´" << "" << int(Qt::Key_Dead_Acute);
    QTest::newRow("de AE12 shift, dead") << "de"
                                         << "btnAssign" << true << false << "`"
                                         << "" << int(Qt::Key_Dead_Grave);

    // French: AZERTY, digits under Shift, accented letters that caps lock capitalises although
    // their key type is not alphabetic.
    QTest::newRow("fr AD01") << "fr"
                             << "btnQ" << false << false << "a"
                             << "a" << int(Qt::Key_A);
    QTest::newRow("fr AC01") << "fr"
                             << "btnA" << false << false << "q"
                             << "q" << int(Qt::Key_Q);
    QTest::newRow("fr AD02") << "fr"
                             << "btnW" << false << false << "z"
                             << "z" << int(Qt::Key_Z);
    QTest::newRow("fr AE01") << "fr"
                             << "btn1" << false << false << "&&"
                             << "&" << int(Qt::Key_Ampersand);
    QTest::newRow("fr AE01 shift") << "fr"
                                   << "btn1" << true << false << "1"
                                   << "1" << int(Qt::Key_1);
    QTest::newRow("fr AE02") << "fr"
                             << "btn2" << false << false << u8"é" << u8"é" << int(Qt::Key_Eacute);
    // Caps lock capitalises the unshifted symbol and does not pick the shifted one: é becomes É
    // here, and 2 with Shift in the next row. The code stays Key_Eacute.
    QTest::newRow("fr AE02 caps") << "fr"
                                  << "btn2" << false << true << u8"É" << u8"É"
                                  << int(Qt::Key_Eacute);
    QTest::newRow("fr AE02 shift") << "fr"
                                   << "btn2" << true << false << "2"
                                   << "2" << int(Qt::Key_2);
    QTest::newRow("fr AC11") << "fr"
                             << "btnSp" << false << false << u8"ù" << u8"ù" << int(Qt::Key_Ugrave);
    QTest::newRow("fr AC11 shift") << "fr"
                                   << "btnSp" << true << false << "%"
                                   << "%" << int(Qt::Key_Percent);
    QTest::newRow("fr AB07") << "fr"
                             << "btnM" << false << false << ","
                             << "," << int(Qt::Key_Comma);
    QTest::newRow("fr AD11, dead") << "fr"
                                   << "btnStartSquare" << false << false << "^"
                                   << "" << int(Qt::Key_Dead_Circumflex);
    QTest::newRow("fr AD11 shift, dead")
        << "fr"
        << "btnStartSquare" << true << false << u8"¨" << "" << int(Qt::Key_Dead_Diaeresis);
    QTest::newRow("fr BKSL shift")
        << "fr"
        << "btnFwdSlash" << true << false << u8"µ" << u8"µ" << int(Qt::Key_mu);

    // Ukrainian: Cyrillic letters give the code of their capital, as Qt gives them.
    QTest::newRow("ua AD01") << "ua"
                             << "btnQ" << false << false << u8"й" << u8"й" << 0x419;
    QTest::newRow("ua AD01 shift") << "ua"
                                   << "btnQ" << true << false << u8"Й" << u8"Й" << 0x419;
    QTest::newRow("ua AD01 caps shift") << "ua"
                                        << "btnQ" << true << true << u8"й" << u8"й" << 0x419;
    QTest::newRow("ua BKSL") << "ua"
                             << "btnFwdSlash" << false << false << u8"ґ" << u8"ґ" << 0x490;
    QTest::newRow("ua AC11") << "ua"
                             << "btnSp" << false << false << u8"є" << u8"є" << 0x404;
    QTest::newRow("ua TLDE") << "ua"
                             << "btnTilt" << false << false << "'"
                             << "'" << int(Qt::Key_Apostrophe);
    // The shifted symbol is the letter apostrophe, code point 0x2bc, which looks much like the
    // plain ' of the row above but is another character with another code.
    QTest::newRow("ua TLDE shift") << "ua"
                                   << "btnTilt" << true << false << u8"ʼ" << u8"ʼ" << 0x2bc;
    QTest::newRow("ua AE03 shift") << "ua"
                                   << "btn3" << true << false << u8"№" << u8"№" << 0x2116;
    QTest::newRow("ua AB10") << "ua"
                             << "btnBcwdSlash" << false << false << "."
                             << "." << int(Qt::Key_Period);
    QTest::newRow("ua AB10 shift") << "ua"
                                   << "btnBcwdSlash" << true << false << ","
                                   << "," << int(Qt::Key_Comma);

    // German without dead keys: the accents type themselves.
    QTest::newRow("de(nodeadkeys) TLDE") << "de(nodeadkeys)"
                                         << "btnTilt" << false << false << "^"
                                         << "^" << int(Qt::Key_AsciiCircum);
    QTest::newRow("de(nodeadkeys) AE12")
        << "de(nodeadkeys)"
        << "btnAssign" << false << false << u8"´" << u8"´" << int(Qt::Key_acute);
    // The same position as "de AE12 shift, dead", but in this variant the grave accent has text
    // and an ordinary key code.
    QTest::newRow("de(nodeadkeys) AE12 shift") << "de(nodeadkeys)"
                                               << "btnAssign" << true << false << "`"
                                               << "`" << int(Qt::Key_QuoteLeft);
    QTest::newRow("de(nodeadkeys) AB01") << "de(nodeadkeys)"
                                         << "btnZ" << false << false << "y"
                                         << "y" << int(Qt::Key_Y);
}

// A key of an XKB layout shows its symbol for the state, and types it with the key code a
// hardware keyboard of that layout gives; a dead key sends its dead key code and no text.
void tst_Layouts::symbols()
{
    QFETCH(QString, layout);
    QFETCH(QString, key);
    QFETCH(bool, shift);
    QFETCH(bool, caps);
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(int, code);

    keyboard->setLayouts({ layout });
    // A refused list would leave the old one in place, and the label check below would then fail
    // for a misleading reason.
    QCOMPARE(keyboard->layouts(), QStringList { layout });
    enterState(shift, caps);
    // The fetched label hides the method of that name, hence the explicit this.
    QCOMPARE(this->label(key), label);
    // Drops whatever reaching the state has recorded, so that only the tap on the key under test
    // is compared.
    recorder->clear();
    tap(key);
    // Caps lock adds no modifier to the expected events, even where it changes the text. Only
    // Shift does.
    const int modifiers = shift ? int(Qt::ShiftModifier) : 0;
    QCOMPARE(receivedEvents(), pressAndRelease(code, modifiers, text, shift ? 2 : 1));
}

// The taps are made in order from a fresh keyboard. A dead key sends its own press at once, and
// the composed character comes as the press of the key that completes it, so two taps normally
// give two presses.
void tst_Layouts::compose_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<QString>("waiting"); // the dead key shown pressed after the taps

    const QString none;
    const QString circumflex = press(Qt::Key_Dead_Circumflex);
    const QString acute = press(Qt::Key_Dead_Acute);
    const int shifted = int(Qt::ShiftModifier);

    QTest::newRow("circumflex, e")
        << "de" << QStringList { "btnTilt", "btnE" }
        << QStringList { circumflex, press(Qt::Key_Ecircumflex, 0, u8"ê") } << none;
    QTest::newRow("circumflex waits")
        << "de" << QStringList { "btnTilt" } << QStringList { circumflex } << "btnTilt";
    // Shift tapped between the accent and the letter does not drop the accent. The Shift applies
    // to the e alone, which gives É with the Shift modifier.
    QTest::newRow("acute, shift, e")
        << "de" << QStringList { "btnAssign", "btnShiftLeft", "btnE" }
        << QStringList { acute, press(Qt::Key_Eacute, shifted, u8"É", 2) } << none;
    // The dead key uses up the Shift, so the a that follows is small and carries no modifier: à,
    // not À.
    QTest::newRow("shift, grave, a")
        << "de" << QStringList { "btnShiftRight", "btnAssign", "btnA" }
        << QStringList { press(Qt::Key_Dead_Grave, shifted, QString(), 2),
                         press(Qt::Key_Agrave, 0, u8"à") }
        << none;
    // The compose table decides what an accent gives with a space: acute and space make a plain
    // apostrophe, while the acute tapped twice makes ´ itself.
    QTest::newRow("acute, space") << "de" << QStringList { "btnAssign", "btnSpace" }
                                  << QStringList { acute, press(Qt::Key_Apostrophe, 0, "'") }
                                  << none;
    QTest::newRow("circumflex, space")
        << "de" << QStringList { "btnTilt", "btnSpace" }
        << QStringList { circumflex, press(Qt::Key_AsciiCircum, 0, "^") } << none;
    QTest::newRow("acute twice") << "de" << QStringList { "btnAssign", "btnAssign" }
                                 << QStringList { acute, press(Qt::Key_acute, 0, u8"´") } << none;
    // No sequence joins these two, so the second tap sends two presses, first the accent as a
    // character and then the q. With the dead key's own press that makes three presses for two
    // taps.
    QTest::newRow("circumflex, q: both")
        << "de" << QStringList { "btnTilt", "btnQ" }
        << QStringList { circumflex, press(Qt::Key_AsciiCircum, 0, "^"), press(Qt::Key_Q, 0, "q") }
        << none;
    // Dead keys can stack: both accents wait, and the a completes ấ. The code is that of the
    // capital, as for other letters, while the text is the small one.
    QTest::newRow("acute, circumflex, a")
        << "de" << QStringList { "btnAssign", "btnTilt", "btnA" }
        << QStringList { acute, circumflex, press(0x1ea4, 0, u8"ấ") } << none;
    // Two accents are waiting here, but only the last one tapped shows pressed.
    QTest::newRow("acute, circumflex wait") << "de" << QStringList { "btnAssign", "btnTilt" }
                                            << QStringList { acute, circumflex } << "btnTilt";
    // Backspace clears the waiting accent and is still sent itself. The e after it is plain, which
    // proves that nothing was left waiting.
    QTest::newRow("circumflex, backspace drops it")
        << "de" << QStringList { "btnTilt", "btnBackSpace", "btnE" }
        << QStringList { circumflex, press(Qt::Key_Backspace, 0, "BS"), press(Qt::Key_E, 0, "e") }
        << none;
    // The two taps on Ctrl add no press to the expected list and leave the accent alone, so o
    // still becomes ô without a Ctrl modifier.
    QTest::newRow("circumflex, ctrl latched and let go: still waiting")
        << "de" << QStringList { "btnTilt", "btnCtrlLeft", "btnCtrlLeft", "btnO" }
        << QStringList { circumflex, press(Qt::Key_Ocircumflex, 0, u8"ô") } << none;
    // The tap moves from de to us and sends Caps Lock. The e that follows is plain, so an accent
    // does not carry over into the next layout.
    QTest::newRow("circumflex, layout key drops it")
        << "de" << QStringList { "btnTilt", "btnCaps", "btnE" }
        << QStringList { circumflex, press(Qt::Key_CapsLock), press(Qt::Key_E, 0, "e") } << none;
    QTest::newRow("french circumflex, e")
        << "fr" << QStringList { "btnStartSquare", "btnE" }
        << QStringList { circumflex, press(Qt::Key_Ecircumflex, 0, u8"ê") } << none;
    QTest::newRow("french diaeresis, i")
        << "fr" << QStringList { "btnShiftLeft", "btnStartSquare", "btnI" }
        << QStringList { press(Qt::Key_Dead_Diaeresis, shifted, QString(), 2),
                         press(Qt::Key_Idiaeresis, 0, u8"ï") }
        << none;
}

// Dead keys compose with the next key through the compose table; the waiting one shows pressed.
void tst_Layouts::compose()
{
    QFETCH(QString, layout);
    QFETCH(QStringList, taps);
    QFETCH(QStringList, presses);
    QFETCH(QString, waiting);

    // The second layout gives the layout key somewhere to step to, which the row that taps btnCaps
    // needs.
    keyboard->setLayouts({ layout, QStringLiteral("us") });
    tapAll(taps);
    // Only presses are compared here. symbols() is the test that checks the releases too.
    QCOMPARE(received(), presses);
    QStringList shownPressed;
    for (QToolButton *button : keyboard->findChildren<QToolButton *>()) {
        // The layout key is left out because its pressed state tells of the layout, not of a dead
        // key: after a step from de to us it is pressed with nothing waiting.
        if (button->isChecked() && button != key(QStringLiteral("btnCaps")))
            shownPressed << button->objectName();
    }
    QCOMPARE(shownPressed, waiting.isEmpty() ? QStringList() : QStringList { waiting });
}

void tst_Layouts::shortcutCodes_data()
{
    QTest::addColumn<QStringList>("layouts");
    QTest::addColumn<int>("steps"); // taps on the layout key first
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("withCtrl");
    QTest::addColumn<QString>("without");

    const int ctrl = int(Qt::ControlModifier);
    // A Latin layout of the list gives the Cyrillic letters their Latin codes, as Qt does.
    QTest::newRow("ua after us") << QStringList { "us", "ua" } << 1 << "btnZ"
                                 << press(Qt::Key_Z, ctrl, u8"я", 2) << press(0x42f, 0, u8"я");
    // The code comes from the same position in the Latin layout of the list. btnZ is y in German,
    // so Ctrl with я gives Key_Y here and Key_Z in the row above. The text stays я in both.
    QTest::newRow("ua after de") << QStringList { "de", "ua" } << 1 << "btnZ"
                                 << press(Qt::Key_Y, ctrl, u8"я", 2) << press(0x42f, 0, u8"я");
    // Without one, the key's own code: Ctrl+C copies on the key labelled c in Latin.
    QTest::newRow("ua alone") << QStringList { "ua" } << 0 << "btnC"
                              << press(Qt::Key_C, ctrl, u8"с", 2) << press(0x421, 0, u8"с");
    QTest::newRow("de, latin already")
        << QStringList { "de" } << 0 << "btnZ" << press(Qt::Key_Y, ctrl, "y", 2)
        << press(Qt::Key_Y, 0, "y");
}

// Ctrl with a non-Latin symbol takes a Latin key code, so that shortcuts work.
void tst_Layouts::shortcutCodes()
{
    QFETCH(QStringList, layouts);
    QFETCH(int, steps);
    QFETCH(QString, key);
    QFETCH(QString, withCtrl);
    QFETCH(QString, without);

    keyboard->setLayouts(layouts);
    for (int i = 0; i < steps; ++i)
        tap(QStringLiteral("btnCaps"));
    // Each step on the layout key has sent Caps Lock, which would otherwise head the received
    // list.
    recorder->clear();
    // Ctrl is latched for one key only, so the first tap on the key gives the code with Ctrl and
    // the second the code without it.
    tapAll({ QStringLiteral("btnCtrlLeft"), key, key });
    QCOMPARE(received(), QStringList({ withCtrl, without }));
}

void tst_Layouts::stepsThroughTheList_data()
{
    QTest::addColumn<QStringList>("layouts");
    // After each tap on the layout key: the current layout, the key's label and pressed state,
    // and what btnQ and btn2 show.
    QTest::addColumn<QStringList>("steps");

    // The layout key's text has a space on either side, as in " DE ", so the joined strings have
    // two spaces around it. The fourth step wraps from us back to de, and the key is unpressed
    // only in the first layout of the list.
    QTest::newRow("three") << QStringList { "us", "de", "ua" }
                           << QStringList { u8"de  DE  pressed q 2", u8"ua  UA  pressed й 2",
                                            u8"us  US  - q 2", u8"de  DE  pressed q 2" };
    // The layout key shows the layout without its variant: DE for de(nodeadkeys).
    QTest::newRow("with russian") << QStringList { "fr", "ru", "de(nodeadkeys)" }
                                  << QStringList { u8"ru  RU  pressed й 2",
                                                   u8"de(nodeadkeys)  DE  pressed q 2",
                                                   u8"fr  FR  - a é" };
    // With this list the key reads RU in both layouts, and only its pressed state tells them
    // apart.
    QTest::newRow("default") << QStringList { "us", "ru" }
                             << QStringList { u8"ru  RU  pressed й 2", u8"us  RU  - q 2" };
}

// The layout key steps through the list in order and wraps; each step toggles it once, sends
// Caps Lock, and russianLayout() is true only in "ru".
void tst_Layouts::stepsThroughTheList()
{
    QFETCH(QStringList, layouts);
    QFETCH(QStringList, steps);

    keyboard->setLayouts(layouts);
    QCOMPARE(keyboard->currentLayout(), layouts.first());
    QToolButton *layoutKey = key(QStringLiteral("btnCaps"));
    QVERIFY(!layoutKey->isChecked());
    // Counts changes of the pressed state. Going from de to ua the key is pressed before and
    // after, yet exactly one signal is expected for that step too.
    QSignalSpy toggled(layoutKey, &QAbstractButton::toggled);
    for (int i = 0; i < steps.size(); ++i) {
        recorder->clear();
        tap(QStringLiteral("btnCaps"));
        QCOMPARE(received(), QStringList { press(Qt::Key_CapsLock) });
        QCOMPARE(toggled.count(), i + 1);
        const QString state
            = QStringLiteral("%1 %2 %3 %4 %5")
                  .arg(keyboard->currentLayout(), layoutKey->text(),
                       layoutKey->isChecked() ? QStringLiteral("pressed") : QStringLiteral("-"),
                       label(QStringLiteral("btnQ")), label(QStringLiteral("btn2")));
        QCOMPARE(state, steps.at(i));
        // Ukrainian is Cyrillic as well but must not count as Russian, which the "three" row
        // checks.
        QCOMPARE(keyboard->russianLayout(), keyboard->currentLayout() == QLatin1String("ru"));
    }
}

void tst_Layouts::keysStayPut_data()
{
    QTest::addColumn<QStringList>("layouts");
    QTest::newRow("us de fr ua") << QStringList { "us", "de", "fr", "ua" };
    QTest::newRow("de(nodeadkeys) ru") << QStringList { "de(nodeadkeys)", "ru" };
    QTest::newRow("ua alone") << QStringList { "ua" };
}

// No key moves or clips over every layout of a list, with Shift and caps lock.
void tst_Layouts::keysStayPut()
{
    QFETCH(QStringList, layouts);
    keyboard->setLayouts(layouts);
    // Key positions are only final once the new layout has settled, and they are what the other
    // positions get compared with.
    settleLayout();
    QStringList taps;
    for (int i = 0; i < layouts.size(); ++i) {
        // Shift, caps lock on (Shift then the layout key), Shift under caps lock, caps lock off.
        taps << QStringLiteral("btnShiftLeft") << QStringLiteral("btnShiftLeft")
             << QStringLiteral("btnShiftLeft") << QStringLiteral("btnCaps")
             << QStringLiteral("btnShiftLeft") << QStringLiteral("btnShiftLeft");
        for (int j = 1; j < layouts.size(); ++j)
            taps << QStringLiteral("btnCaps");
    }
    // The taps were only collected above. They are made through this callback, so that the
    // geometry can be checked along the way.
    checkKeysStayPut(keyboard.get(), taps, [this](const QString &name) { tap(name); });
}

// Back to the default list, the keyboard is the default one again: labels, layout key, sizes.
void tst_Layouts::backToTheDefault()
{
    // A second keyboard on which setLayouts() is never called supplies the reference geometry.
    // Comparing with it catches sizes that an earlier list has left behind.
    Rig fresh;
    QVERIFY(fresh.ready());
    fresh.showKeyboard();
    settleLayout();
    const QMap<QString, QRect> own = keyGeometries(fresh.keyboard.get());

    keyboard->setLayouts({ QStringLiteral("de"), QStringLiteral("fr") });
    // Steps to fr, so that both the list and the current layout have to be undone.
    tap(QStringLiteral("btnCaps"));
    keyboard->setLayouts({ QStringLiteral("us"), QStringLiteral("ru") });
    settleLayout();
    QCOMPARE(keyGeometries(keyboard.get()), own);
    QCOMPARE(label(QStringLiteral("btnCaps")), QStringLiteral(" RU "));
    QVERIFY(!key(QStringLiteral("btnCaps"))->isChecked());
    QCOMPARE(label(QStringLiteral("btnZ")), QStringLiteral("z"));
    // The step has to reach ru, which shows that the list behind the labels was restored and not
    // just the labels.
    tap(QStringLiteral("btnCaps"));
    QCOMPARE(label(QStringLiteral("btnZ")), u8"я");
    QVERIFY(keyboard->russianLayout());
}

// The second column is a part of the reason, looked for both in the text checkLayouts() returns
// and in the warning.
void tst_Layouts::refused_data()
{
    QTest::addColumn<QStringList>("layouts");
    QTest::addColumn<QString>("why");
    QTest::newRow("empty list") << QStringList() << "no layout given";
    // One unknown name refuses the whole list, although de alone would be accepted.
    QTest::newRow("unknown") << QStringList { "de", "xx" } << "has no layout \"xx\"";
    QTest::newRow("unknown variant") << QStringList { "de(none)" } << "has no layout \"de(none)\"";
    // A comma inside one name is refused, not split into two layouts. Each layout has to be its
    // own list entry.
    QTest::newRow("two at once") << QStringList { "us,de" } << "not an XKB layout name";
    QTest::newRow("rules expression") << QStringList { "us+de" } << "not an XKB layout name";
    QTest::newRow("upper case") << QStringList { "DE" } << "not an XKB layout name";
    QTest::newRow("empty name") << QStringList { "" } << "not an XKB layout name";
    QTest::newRow("twice") << QStringList { "de", "fr", "de" } << "\"de\" is given twice";
}

// A list that cannot be had is refused with one warning, and the previous one stays as it was.
void tst_Layouts::refused()
{
    QFETCH(QStringList, layouts);
    QFETCH(QString, why);

    const QStringList before { QStringLiteral("fr"), QStringLiteral("us") };
    keyboard->setLayouts(before);
    // Moves to us, the second layout, so that a refusal that wrongly went back to the first one
    // would show: btnQ reads q in us and a in fr.
    tap(QStringLiteral("btnCaps"));
    const QString shown = label(QStringLiteral("btnQ")) + label(QStringLiteral("btnCaps"));
    QVERIFY(Tapomat::checkLayouts(layouts).contains(why));
    // Has to be set before the call that warns. The test also fails if no such message comes. The
    // reason is escaped because parentheses, as in de(none), have a meaning in a regular
    // expression.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Tapomat::setLayouts: refusing .*%1.*; "
                                                           "keeping \"fr,us\"$")
                                                .arg(QRegularExpression::escape(why))));
    keyboard->setLayouts(layouts);
    QCOMPARE(keyboard->layouts(), before);
    QCOMPARE(keyboard->currentLayout(), QStringLiteral("us"));
    QCOMPARE(label(QStringLiteral("btnQ")) + label(QStringLiteral("btnCaps")), shown);
}

// The warning goes through the category tapomat.keyboard, which QT_LOGGING_RULES can silence.
static int messagesSeen = 0;

void tst_Layouts::refusalSilencedByLoggingRules()
{
    QLoggingCategory::setFilterRules(QStringLiteral("tapomat.keyboard.warning=false"));
    messagesSeen = 0;
    // The handler counts messages of every category. It has to be a lambda without captures to
    // convert to a plain function pointer, which is why the counter is a static variable.
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &) { ++messagesSeen; });
    keyboard->setLayouts({ QStringLiteral("xx") });
    // The handler and the rules are put back before the comparisons, because a failing QCOMPARE
    // returns at once and would leave both in force for later tests.
    qInstallMessageHandler(before);
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(messagesSeen, 0);
    // No list was set before, so the one kept is the default, us and ru.
    QCOMPARE(keyboard->layouts(), QStringList({ QStringLiteral("us"), QStringLiteral("ru") }));
}

void tst_Layouts::alternates_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("by"); // mouse or touch
    QTest::addColumn<QString>("how"); // slide onto the cell, or let go and tap it
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("cell"); // the alternate chosen, from 1; 0 for none
    QTest::addColumn<QString>("typed"); // the texts of the presses, joined

    // German AltGr: @ on Q, € on E; ü's dead diaeresis and ring.
    for (const char *by : { "mouse", "touch" }) {
        const QString prefix = QLatin1String(by);
        QTest::newRow(qPrintable(prefix + ", slide to @")) << true << prefix << "slide"
                                                           << "btnQ" << 1 << "@";
        QTest::newRow(qPrintable(prefix + ", slide to omega")) << true << prefix << "slide"
                                                               << "btnQ" << 2 << u8"Ω";
        QTest::newRow(qPrintable(prefix + ", let go, tap euro")) << true << prefix << "tap"
                                                                 << "btnE" << 1 << u8"€";
        // The first cell is a dead key, which types no text itself. alternates() taps btnU
        // afterwards, and the composed ü is all the text there is.
        QTest::newRow(qPrintable(prefix + ", dead from the row, then u"))
            << true << prefix << "tap"
            << "btnStartSquare" << 1 << u8"ü";
        // Cell 0 means that no alternate is chosen. btnA is tapped instead, so the typed text is
        // just its a and nothing from the held btnQ.
        QTest::newRow(qPrintable(prefix + ", let go, tap elsewhere")) << true << prefix << "tap"
                                                                      << "btnQ" << 0 << "a";
        // A key without alternates repeats as before; so does every key while they are off.
        QTest::newRow(qPrintable(prefix + ", no alternates: repeats")) << true << prefix << "hold"
                                                                       << "btnBackSpace" << 0 << "";
        // The typed column is not used for "hold" rows, which compare each repeated press with the
        // key's own text.
        QTest::newRow(qPrintable(prefix + ", off: repeats")) << false << prefix << "hold"
                                                             << "btnQ" << 0 << "";
    }
}

// A long press opens the row of the key's AltGr characters, by pointer and by finger.
void tst_Layouts::alternates()
{
    QFETCH(bool, enabled);
    QFETCH(QString, by);
    QFETCH(QString, how);
    QFETCH(QString, key);
    QFETCH(int, cell);
    QFETCH(QString, typed);

    keyboard->setLayouts({ QStringLiteral("de") });
    keyboard->setAlternatesEnabled(enabled);
    QCOMPARE(keyboard->alternatesEnabled(), enabled);
    QToolButton *held = this->key(key);
    const bool mouse = by == QLatin1String("mouse");
    const QPoint start = centre(key);
    if (mouse)
        QTest::mousePress(held, Qt::LeftButton);
    else
        screen->land(1, start);

    // Looks the row up on each call and allows for there being none, so it can be polled before
    // the row has opened.
    const auto rowShown = [this] {
        const QWidget *row = keyboard->findChild<QFrame *>(QStringLiteral("frameAlternates"));
        return row && row->isVisible();
    };
    if (how == QLatin1String("hold")) {
        // Held for several repetitions; a row would have opened before the first.
        QTRY_VERIFY(recorder->keys.size() >= 3);
        QVERIFY(!rowShown());
        if (mouse)
            QTest::mouseRelease(held, Qt::LeftButton);
        else
            screen->lift(1);
        for (const RecordedKey &press : qAsConst(recorder->keys))
            QCOMPARE(press.text,
                     key == QLatin1String("btnQ") ? QStringLiteral("q") : QStringLiteral("BS"));
        return;
    }
    // Polls until the long press has opened the row. The key is still held, and the next line
    // checks that holding it has typed nothing.
    QTRY_VERIFY(rowShown());
    QVERIFY(recorder->keys.isEmpty());
    const QString chosen = QStringLiteral("alternate%1").arg(cell);
    if (how == QLatin1String("slide")) {
        if (mouse) {
            // The held key has the pointer's moves, wherever it goes (QTest's mouseMove moves
            // only the cursor on Qt 5).
            const QPoint to = held->mapFromGlobal(centre(chosen));
            // A move event names no button as its cause but lists the left one as held, as in a
            // real drag. The position is in the held key's coordinates and may lie outside it.
            QMouseEvent move(QEvent::MouseMove, to, held->mapToGlobal(to), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(held, &move);
            QVERIFY(this->key(chosen)->isDown());
            // Released over the cell but delivered to the held key, since the widget that took the
            // press gets the release too.
            QTest::mouseRelease(held, Qt::LeftButton, Qt::NoModifier,
                                held->mapFromGlobal(centre(chosen)));
        } else {
            screen->move(1, centre(chosen));
            screen->lift(1);
        }
    } else {
        if (mouse)
            QTest::mouseRelease(held, Qt::LeftButton);
        else
            screen->lift(1);
        // Letting go on the key itself must neither close the row nor type anything, so that a
        // cell can be picked with a separate tap.
        QVERIFY(rowShown());
        QVERIFY(recorder->keys.isEmpty());
        // The cell, or a key elsewhere, which closes the row and types itself.
        const QString target = cell ? chosen : QStringLiteral("btnA");
        if (mouse) {
            QTest::mouseClick(keyboard->findChild<QToolButton *>(target), Qt::LeftButton);
        } else {
            // A new finger number, as the first finger has already been lifted.
            screen->land(2, centre(target));
            screen->lift(2);
        }
    }
    QVERIFY(!rowShown());
    if (key == QLatin1String("btnStartSquare"))
        tap(QStringLiteral("btnU"));
    QStringList texts;
    for (const RecordedKey &press : qAsConst(recorder->keys))
        texts << press.text;
    // The joined text also catches extra presses: if the held key had typed itself as well, the
    // first row would give q@ or @q, not @.
    QCOMPARE(texts.join(QString()), typed);
    // The key itself was never clicked.
    QVERIFY(!held->isDown());
}

// Provides main() with a QApplication, which the widgets need. The include after it brings in the
// moc output, needed here because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_Layouts)
#include "tst_layouts.moc"
