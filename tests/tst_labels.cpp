// SPDX-License-Identifier: BSD-3-Clause
#include "keygeometry.h"
#include "keymodel.h"
#include "rig.h"
#include "tapomat.h"

#include <QFontDialog>
#include <QToolButton>
#include <QtTest>

class tst_Labels : public QObject, private Rig
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void displayRule_data();
    void displayRule();

    void keyGeometryStable_data();
    void keyGeometryStable();

    void capsLockFromHost_data();
    void capsLockFromHost();

private:
    // One line per character key whose label differs from the display rule's; empty when all
    // 47 agree.
    QStringList labelErrors(bool caps, bool shift, bool rus) const
    {
        QStringList errors;
        const QMap<QString, QString> expected = KeyModel::labels(caps, shift, rus);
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
        const QMap<QString, QString> characterKeys = KeyModel::labels(false, false, false);
        QMap<QString, QString> others;
        for (QToolButton *button : keyboard->findChildren<QToolButton *>()) {
            if (!characterKeys.contains(button->objectName()))
                others[button->objectName()] = button->text();
        }
        return others;
    }

    QMap<QString, QString> formLabels;
};

void tst_Labels::init()
{
    build();
    QVERIFY(ready());
    showKeyboard();

    const QStringList used = QStringList(KeyModel::labels(false, false, false).keys())
        << QStringLiteral("btnCaps") << QStringLiteral("btnShiftLeft")
        << QStringLiteral("btnShiftRight") << QStringLiteral("btnCtrlLeft")
        << QStringLiteral("btnAltLeft");
    for (const QString &name : used)
        QVERIFY2(key(name), qPrintable(name));
    formLabels = otherLabels();
}

void tst_Labels::cleanup()
{
    clear();
}

void tst_Labels::displayRule_data()
{
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<bool>("caps");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("rus");
    QTest::addColumn<QStringList>("latched"); // the modifier keys shown pressed
    QTest::addColumn<QString>("last"); // the last press of the taps; empty when none sent one

    const QStringList none;
    const QString noPress;
    const int withShift = int(Qt::ShiftModifier);
    const int allThree = int(Qt::ShiftModifier) | int(Qt::ControlModifier) | int(Qt::AltModifier);
    const QString capsLock = press(Qt::Key_CapsLock);
    const QString shiftCapsLock = press(Qt::Key_CapsLock, withShift, QString(), 2);

    // The eight states the labels can be in. The RU key turns caps lock on when Shift is
    // latched, and sends a key press, which lets go of Shift.
    QTest::newRow("latin") << QStringList() << false << false << false << none << noPress;
    QTest::newRow("latin shift") << QStringList { "btnShiftLeft" } << false << true << false
                                 << QStringList { "btnShiftLeft" } << noPress;
    QTest::newRow("latin caps") << QStringList { "btnShiftLeft", "btnCaps", "btnShiftRight",
                                                 "btnCaps" }
                                << true << false << false << none << shiftCapsLock;
    QTest::newRow("latin caps shift")
        << QStringList { "btnShiftLeft", "btnCaps", "btnShiftLeft", "btnCaps", "btnShiftRight" }
        << true << true << false << QStringList { "btnShiftRight" } << shiftCapsLock;
    QTest::newRow("russian") << QStringList { "btnCaps" } << false << false << true << none
                             << capsLock;
    QTest::newRow("russian shift") << QStringList { "btnCaps", "btnShiftRight" } << false << true
                                   << true << QStringList { "btnShiftRight" } << capsLock;
    QTest::newRow("russian caps") << QStringList { "btnShiftLeft", "btnCaps" } << true << false
                                  << true << none << shiftCapsLock;
    QTest::newRow("russian caps shift")
        << QStringList { "btnShiftLeft", "btnCaps", "btnShiftLeft" } << true << true << true
        << QStringList { "btnShiftLeft" } << shiftCapsLock;

    // A key types what it shows, under the key code of its Latin legend. Its press lets go of
    // Shift, and leaves caps lock and the layout alone.
    QTest::newRow("latin, q") << QStringList { "btnQ" } << false << false << false << none
                              << press(Qt::Key_Q, 0, "q");
    QTest::newRow("latin shift, 7") << QStringList { "btnShiftLeft", "btn7" } << false << false
                                    << false << none << press(Qt::Key_7, withShift, "&", 2);
    QTest::newRow("left shift, q") << QStringList { "btnShiftLeft", "btnQ" } << false << false
                                   << false << none << press(Qt::Key_Q, withShift, "Q", 2);
    QTest::newRow("left shift, q, q") << QStringList { "btnShiftLeft", "btnQ", "btnQ" } << false
                                      << false << false << none << press(Qt::Key_Q, 0, "q");
    QTest::newRow("right shift, q") << QStringList { "btnShiftRight", "btnQ" } << false << false
                                    << false << none << press(Qt::Key_Q, withShift, "Q", 2);
    QTest::newRow("right shift, q, q") << QStringList { "btnShiftRight", "btnQ", "btnQ" } << false
                                       << false << false << none << press(Qt::Key_Q, 0, "q");
    QTest::newRow("russian, q") << QStringList { "btnCaps", "btnQ" } << false << false << true
                                << none << press(Qt::Key_Q, 0, "й");
    QTest::newRow("russian shift, comma")
        << QStringList { "btnCaps", "btnShiftRight", "btnComma" } << false << false << true << none
        << press(Qt::Key_Comma, withShift, "Б", 2);
    QTest::newRow("russian caps, letter")
        << QStringList { "btnShiftRight", "btnCaps", "btnShiftLeft", "btnZ" } << true << false
        << true << none << press(Qt::Key_Z, withShift, "я", 2);
    // Capitals without the Shift modifier under caps lock; Shift gives lower case.
    QTest::newRow("latin caps, a")
        << QStringList { "btnShiftLeft", "btnCaps", "btnShiftRight", "btnCaps", "btnA" } << true
        << false << false << none << press(Qt::Key_A, 0, "A");
    QTest::newRow("latin caps, a, shift")
        << QStringList { "btnShiftLeft", "btnCaps", "btnShiftRight",
                         "btnCaps",      "btnA",    "btnShiftLeft" }
        << true << true << false << QStringList { "btnShiftLeft" } << press(Qt::Key_A, 0, "A");
    QTest::newRow("latin caps, a, shift, a")
        << QStringList { "btnShiftLeft", "btnCaps",      "btnShiftRight", "btnCaps",
                         "btnA",         "btnShiftLeft", "btnA" }
        << true << false << false << none << press(Qt::Key_A, withShift, "a", 2);
    QTest::newRow("russian caps, a") << QStringList { "btnShiftLeft", "btnCaps", "btnA" } << true
                                     << false << true << none << press(Qt::Key_A, 0, "Ф");
    QTest::newRow("russian caps, a, shift")
        << QStringList { "btnShiftLeft", "btnCaps", "btnA", "btnShiftLeft" } << true << true << true
        << QStringList { "btnShiftLeft" } << press(Qt::Key_A, 0, "Ф");
    QTest::newRow("russian caps, a, shift, a")
        << QStringList { "btnShiftLeft", "btnCaps", "btnA", "btnShiftLeft", "btnA" } << true
        << false << true << none << press(Qt::Key_A, withShift, "ф", 2);

    // A second RU tap returns to Latin; without Shift latched it also turns caps lock off.
    QTest::newRow("russian off") << QStringList { "btnCaps", "btnCaps" } << false << false << false
                                 << none << capsLock;
    QTest::newRow("russian off, period")
        << QStringList { "btnCaps", "btnCaps", "btnPeriod" } << false << false << false << none
        << press(Qt::Key_Period, 0, ".");
    QTest::newRow("russian caps off") << QStringList { "btnShiftLeft", "btnCaps", "btnCaps" }
                                      << false << false << false << none << capsLock;
    QTest::newRow("russian caps off, shift")
        << QStringList { "btnShiftLeft", "btnCaps", "btnCaps", "btnShiftLeft" } << false << true
        << false << QStringList { "btnShiftLeft" } << capsLock;
    QTest::newRow("russian caps off, shift twice")
        << QStringList { "btnShiftLeft", "btnCaps", "btnCaps", "btnShiftLeft", "btnShiftLeft" }
        << false << false << false << none << capsLock;

    // The keys that send nothing leave Shift latched, and the next key carries them all.
    QTest::newRow("latin shift, ctrl and alt")
        << QStringList { "btnShiftRight", "btnCtrlLeft", "btnAltLeft" } << false << true << false
        << QStringList { "btnShiftRight", "btnCtrlLeft", "btnAltLeft" } << noPress;
    QTest::newRow("latin shift, ctrl and alt, a")
        << QStringList { "btnShiftLeft", "btnCtrlLeft", "btnAltLeft", "btnA" } << false << false
        << false << none << press(Qt::Key_A, allThree, "A", 4);
    QTest::newRow("latin shift tapped twice") << QStringList { "btnShiftLeft", "btnShiftLeft" }
                                              << false << false << false << none << noPress;
    // Both Shift keys share one flag: the left key toggled last, so Shift is off although the
    // right key shows as pressed. The next key press lets go of it.
    QTest::newRow("shift keys share one flag")
        << QStringList { "btnShiftLeft", "btnShiftRight", "btnShiftLeft" } << false << false
        << false << QStringList { "btnShiftRight" } << noPress;
    QTest::newRow("shift keys share one flag, a")
        << QStringList { "btnShiftLeft", "btnShiftRight", "btnShiftLeft", "btnA" } << false << false
        << false << none << press(Qt::Key_A, 0, "a");
}

void tst_Labels::displayRule()
{
    QFETCH(QStringList, taps);
    QFETCH(bool, caps);
    QFETCH(bool, shift);
    QFETCH(bool, rus);
    QFETCH(QStringList, latched);
    QFETCH(QString, last);

    KeyModel model(KeyModel::LatinRussian);
    QStringList modelled;
    for (const QString &name : taps) {
        modelled << model.tap(key(name));
        tap(name);
    }
    QCOMPARE(labelErrors(caps, shift, rus), QStringList());
    QCOMPARE(otherLabels(), formLabels);
    QCOMPARE(key("btnCaps")->isChecked(), rus);
    QCOMPARE(checkedModifiers(), latched);
    QCOMPARE(lastPress(), last);
    // The model the random taps take their expectations from agrees with the keyboard.
    QCOMPARE(receivedEvents(), modelled);
    QCOMPARE(model.shown(), KeyModel::seen(*keyboard));

    // What a key shows is what it types, and the latched Shift is the event's modifier.
    const QString slash = label("btnBcwdSlash");
    tap("btnBcwdSlash");
    const RecordedKey &typed = recorder->keys.last();
    QCOMPARE(typed.key, int(Qt::Key_Slash));
    QCOMPARE(typed.text, slash);
    QCOMPARE(typed.modifiers.testFlag(Qt::ShiftModifier), shift);
    QCOMPARE(labelErrors(caps, false, rus), QStringList());
}

// Taps chooserKey and picks font in the font dialog it opens; returns the font the dialog took.
static QFont chooseFont(QAbstractButton *chooserKey, const QFont &font)
{
    QFont chosen;
    DialogCloser closer;
    closer.closeNext<QFontDialog>(DialogCloser::Accept, [&](QFontDialog *dialog) {
        dialog->setCurrentFont(font);
        chosen = dialog->currentFont();
    });
    chooserKey->click();
    return chosen;
}

void tst_Labels::capsLockFromHost_data()
{
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("rus");
    const QStringList none;
    const QStringList shift { "btnShiftLeft" };
    QTest::newRow("on, Latin") << none << true << false << false;
    QTest::newRow("on, Shift latched") << shift << true << true << false;
    QTest::newRow("on, Russian") << QStringList { "btnCaps" } << true << false << true;
    QTest::newRow("off, after Shift and RU turned it on")
        << QStringList { "btnShiftLeft", "btnCaps" } << false << false << true;
    QTest::newRow("off, Shift latched") << shift << false << true << false;
}

// A host sets caps lock on and off: the layout and a latched Shift stay, the labels follow
// the display rule at once, and the next letter types the case shown.
void tst_Labels::capsLockFromHost()
{
    QFETCH(QStringList, taps);
    QFETCH(bool, on);
    QFETCH(bool, shift);
    QFETCH(bool, rus);
    tapAll(taps);
    QCOMPARE(keyboard->russianLayout(), rus);

    keyboard->setCapsLock(on);
    QCOMPARE(keyboard->capsLock(), on);
    QCOMPARE(keyboard->russianLayout(), rus);
    QCOMPARE(checkedModifiers(), shift ? QStringList { "btnShiftLeft" } : QStringList());
    QCOMPARE(labelErrors(on, shift, rus), QStringList());

    const QString shown = label("btnQ");
    tap("btnQ");
    QCOMPARE(recorder->keys.last().text, shown);
    QCOMPARE(labelErrors(on, false, rus), QStringList());
    QCOMPARE(keyboard->capsLock(), on);

    // The layout switch toggles btnCaps, whose signal tells a host that the layout changed.
    QSignalSpy toggled(key("btnCaps"), &QAbstractButton::toggled);
    tap("btnCaps");
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(keyboard->russianLayout(), !rus);
}

void tst_Labels::keyGeometryStable_data()
{
    QTest::addColumn<bool>("bigFont");
    QTest::addColumn<QStringList>("taps");

    for (bool bigFont : { false, true }) {
        const char *font = bigFont ? "big font, " : "";
        QTest::addRow("%slatin", font) << bigFont << QStringList { "btnShiftLeft", "btnShiftLeft" };
        QTest::addRow("%slatin shift, letter", font)
            << bigFont << QStringList { "btnShiftRight", "btnA" };
        QTest::addRow("%slatin caps", font)
            << bigFont << QStringList { "btnShiftLeft", "btnCaps", "btnShiftRight", "btnCaps" };
        QTest::addRow("%srussian", font) << bigFont << QStringList { "btnCaps" };
        QTest::addRow("%srussian shift, letter", font)
            << bigFont << QStringList { "btnCaps", "btnShiftLeft", "btnQ" };
        QTest::addRow("%srussian caps shift", font)
            << bigFont << QStringList { "btnShiftLeft", "btnCaps", "btnShiftLeft" };
    }
}

// Relabelling never moves or resizes a key, so a second tap on the same spot hits the same
// key; the keyboard opens at its smallest size, which has room for every label of every
// layout, also after the font chooser gave the character keys a bigger font.
void tst_Labels::keyGeometryStable()
{
    QFETCH(bool, bigFont);
    QFETCH(QStringList, taps);

    QCOMPARE(keyboard->size(), keyboard->minimumSizeHint());
    if (bigFont) {
        QFont font = key("btnQ")->font();
        font.setPointSize(font.pointSize() * 2);
        const QFont chosen = chooseFont(key("btnXTKU"), font);
        QVERIFY(chosen.pointSize() > font.pointSize() / 2);
        QCOMPARE(key("btnQ")->font(), chosen);
        settleLayout();
    }
    checkKeysStayPut(keyboard.get(), taps, [this](const QString &name) { tap(name); });
}

QTEST_MAIN(tst_Labels)
#include "tst_labels.moc"
