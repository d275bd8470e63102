// SPDX-License-Identifier: BSD-3-Clause
#include "childprocess.h"
#include "clicksound.h"
#include "rig.h"
#include "screenshotfile.h"
#include "tapomat.h"

#include <climits>
#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using TapomatInternal::ClickSound;
using TapomatInternal::saveScreenshot;
using TapomatInternal::screenshotFileName;

// Stands in for the device's input library, which reports its hardware buttons this way.
class ButtonEmitter : public QObject
{
    Q_OBJECT
signals:
    // The tests connect this signal by its text, button(ButtonNumber, bool), and Qt compares that
    // text with the slot's at run time. After a change of the parameter types here, connect()
    // would return false instead of failing to compile, which is why the tests check its result.
    void button(ButtonNumber button, bool pressed);
};

namespace {

// The keys that take the chosen font: letters, the keys that carry Russian letters or
// punctuation, and the digit row with its neighbours.
// clang-format off
const char *const characterKeys[] = {
    "btnQ", "btnW", "btnE", "btnR", "btnT", "btnY", "btnU", "btnI", "btnO", "btnP",
    "btnA", "btnS", "btnD", "btnF", "btnG", "btnH", "btnJ", "btnK", "btnL",
    "btnZ", "btnX", "btnC", "btnV", "btnB", "btnN", "btnM",
    "btnTilt", "btnStartSquare", "btnCloseSquare", "btnSemiColon", "btnSp", "btnComma",
    "btnPeriod",
    "btn1", "btn2", "btn3", "btn4", "btn5", "btn6", "btn7", "btn8", "btn9", "btn0",
    "btnHiphen", "btnAssign", "btnFwdSlash", "btnBcwdSlash",
};
// clang-format on

const QRegularExpression
    shotName(QStringLiteral("^screenshot\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d\\d\\d(-\\d+)?\\.png$"));

// A face from the font database, which the font dialog can show as it is; the form's own
// fonts name a generic family, which the dialog may show as another face. Taken from a
// family with a "Regular" and a "Bold" style; none when no family has both.
std::optional<QFont> listedFont(const QString &style, int pointSize,
                                const QString &otherThan = QString())
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 made these functions static, while Qt 5 needs a database object. The two lambdas hide
    // the difference, so that the loop below reads the same for both.
    const QStringList families = QFontDatabase::families();
    auto styles = [](const QString &family) { return QFontDatabase::styles(family); };
    auto font = [](const QString &family, const QString &style, int size) {
        return QFontDatabase::font(family, style, size);
    };
#else
    // The lambdas hold this object by reference and must not outlive it, so they stay inside this
    // function.
    const QFontDatabase database;
    const QStringList families = database.families();
    auto styles = [&](const QString &family) { return database.styles(family); };
    auto font = [&](const QString &family, const QString &style, int size) {
        return database.font(family, style, size);
    };
#endif
    for (const QString &family : families) {
        const QStringList faces = styles(family);
        // Both styles are required whichever one was asked for. A caller that found a Regular face
        // may therefore count on finding a Bold one too, as fontChooserSetsCharacterKeys() does.
        // The first family that fits wins, and the default otherThan rules out no named family.
        if (family != otherThan && faces.contains(QStringLiteral("Regular"))
            && faces.contains(QStringLiteral("Bold")))
            return font(family, style, pointSize);
    }
    return std::nullopt;
}

// What the dialog shows of a font, for comparing a font given to it with the one it offers.
QString shown(const QFont &font)
{
    // Covers family, size, bold and italic alone, for example "Sans 12pt bold". QFont's own
    // comparison looks at more attributes, so two fonts that look the same to a user could still
    // compare as different there.
    return QStringLiteral("%1 %2pt%3%4")
        .arg(font.family())
        .arg(font.pointSize())
        .arg(font.bold() ? QStringLiteral(" bold") : QString())
        .arg(font.italic() ? QStringLiteral(" italic") : QString());
}

// The offscreen platform of Qt 5 grabs nothing, so no shot can be saved there.
bool canGrabScreen()
{
    // Window 0 stands for the whole screen, and a null pixmap means that nothing was grabbed. The
    // answer comes from a real attempt, not from the platform's name.
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen && !screen->grabWindow(0).isNull();
}

QStringList filesIn(const QString &dir)
{
    // Hidden files are listed so that a leftover with a leading dot counts as well. Directories
    // are left out, and so are dangling links, which Qt lists only with QDir::System. A missing
    // directory gives an empty list, so an empty result alone doesn't prove that the directory
    // exists.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The source of the click's player, empty while it has none.
QUrl soundSource(const ClickSound *click)
{
    return click->source();
}

} // namespace

// QObject has to be the first base, as moc requires. QTest runs the private slots in the order of
// their declaration; one ending in _data supplies the rows for its namesake. init() and cleanup()
// run around every row, not just around every function, so no row inherits the slider position,
// fonts or recorded keys that another left on its keyboard.
class tst_AuxControls : public QObject, private Rig
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opacityFollowsSlider_data();
    void opacityFollowsSlider();
    void setOpacityClamps_data();
    void setOpacityClamps();
    void keypadStartsHidden();
    void keypadFollowsCheckBox();
    void tickingTickedBoxChangesNothing();
    void keypadShownByTheHost_data();
    void keypadShownByTheHost();

    void screenshotWritesOnePng();
    void screenshotsNeverOverwrite();
    void screenshotFileNames();
    void screenshotFailsSilently_data();
    void screenshotFailsSilently();
    void screenshotNeverWritesThroughLinks_data();
    void screenshotNeverWritesThroughLinks();
    void screenshotDirectories_data();
    void screenshotDirectories();

    void fontChooserSetsCharacterKeys();
    void fontChooserCancelAppliesStartFont();

    void soundPlaysWholeWavesOnly_data();
    void soundPlaysWholeWavesOnly();
    void soundPlayersShared();
    void soundNeverKeepsTheProgramAlive_data();
    void soundNeverKeepsTheProgramAlive();

    void joyeventToggles();
    void joyeventIgnoresOtherButtons_data();
    void joyeventIgnoresOtherButtons();
    void joyeventFollowsHostShow();
    void joyeventPerKeyboard();
};

void tst_AuxControls::init()
{
    build();
    // When this fails, QTest skips the test's body, so the tests can use the keyboard without
    // checking it again.
    QVERIFY(ready());
}

void tst_AuxControls::cleanup()
{
    clear();
}

// The rows follow opacity = (120 - value) / 100, so a higher slider value means a more transparent
// window: 21 gives 0.99, 60 gives 0.6 and 100 gives 0.2.
void tst_AuxControls::opacityFollowsSlider_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("opacity");
    QTest::newRow("opaque") << 20 << 1.0;
    QTest::newRow("one step") << 21 << 0.99;
    QTest::newRow("middle") << 60 << 0.6;
    QTest::newRow("most transparent") << 100 << 0.2;
}

void tst_AuxControls::opacityFollowsSlider()
{
    QFETCH(int, value);
    QFETCH(double, opacity);
    // The rows use 20 and 100 as the two ends. With a narrower range the slider would clamp them
    // and the expected opacities would no longer fit.
    QCOMPARE(keyboard->sliderOpacity->minimum(), 20);
    QCOMPARE(keyboard->sliderOpacity->maximum(), 100);
    showKeyboard();
    // Leave the start value first, so that every row moves the slider.
    keyboard->sliderOpacity->setValue(value == 50 ? 51 : 50);
    keyboard->sliderOpacity->setValue(value);

    QCOMPARE(keyboard->getOpacity(), value);
    // The window keeps the exact value; QWidget rounds it to 1/255.
    QVERIFY(keyboard->windowHandle());
    QVERIFY2(qAbs(keyboard->windowHandle()->opacity() - opacity) < 1e-6,
             qPrintable(QString::number(keyboard->windowHandle()->opacity(), 'g', 10)));
    // QWidget stores the opacity in 255 steps. For 0.99 that is 252.45, kept as 252 and read back
    // as about 0.9882, so the check has to allow one step of about 0.0039.
    QVERIFY(qAbs(keyboard->windowOpacity() - opacity) <= 1.0 / 255);
}

// Requests are clamped to 20..100 before they become an opacity: 150 ends as 100 and gives 0.2,
// while 5 ends as 20 and gives 1.0. The two INT rows catch arithmetic done before the clamp, since
// 120 - INT_MIN doesn't fit into an int.
void tst_AuxControls::setOpacityClamps_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("opacity");
    QTest::newRow("in range") << 60 << 60 << 0.6;
    QTest::newRow("lowest") << 20 << 20 << 1.0;
    QTest::newRow("highest") << 100 << 100 << 0.2;
    QTest::newRow("above") << 150 << 100 << 0.2;
    QTest::newRow("below") << 5 << 20 << 1.0;
    QTest::newRow("INT_MIN") << INT_MIN << 20 << 1.0;
    QTest::newRow("INT_MAX") << INT_MAX << 100 << 0.2;
}

void tst_AuxControls::setOpacityClamps()
{
    QFETCH(int, requested);
    QFETCH(int, value);
    QFETCH(double, opacity);
    showKeyboard();
    QCOMPARE(keyboard->getOpacity(), 20);
    // The tight tolerance works here although QWidget rounds, because 1.0 is exactly 255 of its
    // 255 steps.
    QVERIFY(qAbs(keyboard->windowOpacity() - 1.0) < 1e-6);

    QSignalSpy moves(keyboard->sliderOpacity, &QSlider::valueChanged);
    QVERIFY(keyboard->windowHandle());
    keyboard->setOpacity(requested);
    // A slider emits valueChanged only when its value really changes. The keyboard starts at 20,
    // so the rows that end there (20, 5 and INT_MIN) expect no signal, and the others expect a
    // single one: a request of 150 must not pass through intermediate values.
    QCOMPARE(moves.count(), value == 20 ? 0 : 1);
    QCOMPARE(keyboard->getOpacity(), value);
    QCOMPARE(keyboard->sliderOpacity->value(), value);
    QVERIFY(qAbs(keyboard->windowHandle()->opacity() - opacity) < 1e-6);
}

void tst_AuxControls::keypadStartsHidden()
{
    // At the start the box is ticked although the keypad is hidden, so the box alone doesn't tell
    // whether the keypad shows. isHidden() is asked before the window is shown because isVisible()
    // is false for every child of an unshown window and would prove nothing yet.
    QVERIFY(keyboard->checkBoxShowNumPad->isChecked());
    QVERIFY(keyboard->frameNumPad->isHidden());
    showKeyboard();
    QVERIFY(!keyboard->frameNumPad->isVisible());
    QVERIFY(!keyboard->checkBoxShowNumPad->isVisible());
    QVERIFY(!key("btnNum5")->isVisible());
    QVERIFY(!key("btnHome")->isVisible());
}

void tst_AuxControls::keypadFollowsCheckBox()
{
    showKeyboard();
    // The frame is shown directly because the box is ticked from the start: ticking it again would
    // change nothing and emit nothing.
    keyboard->frameNumPad->show();
    QVERIFY(keyboard->checkBoxShowNumPad->isVisible());

    // The box sits inside the frame it hides, so unticking takes the box away too.
    keyboard->checkBoxShowNumPad->click();
    QVERIFY(!keyboard->checkBoxShowNumPad->isChecked());
    QVERIFY(!keyboard->frameNumPad->isVisible());
    QVERIFY(!keyboard->checkBoxShowNumPad->isVisible());

    // A user can't reach the box any more at this point, as it went away with its frame. The host
    // still can, and that brings both back.
    keyboard->checkBoxShowNumPad->setChecked(true);
    QVERIFY(keyboard->frameNumPad->isVisible());
    QVERIFY(keyboard->checkBoxShowNumPad->isVisible());
    QVERIFY(key("btnNum5")->isVisible());

    // Only a tick shows the keypad.
    keyboard->checkBoxShowNumPad->setTristate(true);
    // A partial tick is a nonzero state. A handler that took everything except unchecked for a
    // tick would leave the keypad visible here.
    keyboard->checkBoxShowNumPad->setCheckState(Qt::PartiallyChecked);
    QVERIFY(!keyboard->frameNumPad->isVisible());
}

void tst_AuxControls::tickingTickedBoxChangesNothing()
{
    showKeyboard();
    // Qt emits stateChanged only for a real change, so code that reacts to the signal never hears
    // of a repeated tick. That is why ticking a ticked box can't bring up a keypad that is still
    // hidden.
    QSignalSpy changes(keyboard->checkBoxShowNumPad, &QCheckBox::stateChanged);
    keyboard->checkBoxShowNumPad->setChecked(true);
    QCOMPARE(changes.count(), 0);
    QVERIFY(keyboard->frameNumPad->isHidden());

    // Showing the frame behind the box's back leaves the box ticked, so the next tick is again no
    // change and the frame stays as it is.
    keyboard->frameNumPad->show();
    keyboard->checkBoxShowNumPad->setChecked(true);
    QCOMPARE(changes.count(), 0);
    QVERIFY(keyboard->frameNumPad->isVisible());
}

void tst_AuxControls::keypadShownByTheHost_data()
{
    // Steps: show and hide are setKeypadShown(true/false), untick is the user's click on the
    // box, tick the host's setChecked(true). After each step: the frame shown (1) or not, and
    // the box ticked (1) or not.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("states");
    QTest::newRow("shown from the start") << "show"
                                          << "11";
    QTest::newRow("shown, hidden") << "show hide"
                                   << "11 00";
    QTest::newRow("shown twice") << "show show"
                                 << "11 11";
    QTest::newRow("hidden from the start") << "hide"
                                           << "00";
    // Hiding has to untick the box even though the frame is hidden already. If the box kept its
    // initial tick, the host's later setChecked(true) would be no change, no signal would follow
    // and the second state would stay "00" instead of "11".
    QTest::newRow("hidden, then ticked") << "hide tick"
                                         << "00 11";
    // The user's click leaves the box unticked and the frame hidden, so the second show has to
    // restore both. Showing only the frame would end in "10".
    QTest::newRow("unticked by the user, shown again") << "show untick show"
                                                       << "11 00 11";
    QTest::newRow("unticked by the user, hidden") << "show untick hide"
                                                  << "11 00 00";
}

// setKeypadShown() does what the box does and keeps the box in step with the frame.
void tst_AuxControls::keypadShownByTheHost()
{
    QFETCH(QString, steps);
    QFETCH(QString, states);
    showKeyboard();
    QVERIFY(!keyboard->keypadShown());
    const QStringList list = steps.split(QLatin1Char(' '));
    const QStringList expected = states.split(QLatin1Char(' '));
    // The loop reads both lists with one index, so a row with a state missing must stop here and
    // not run past the end of expected.
    QCOMPARE(list.size(), expected.size());
    for (int i = 0; i < list.size(); ++i) {
        const QString &step = list.at(i);
        // A word other than show, hide or untick ends up in the last branch and counts as a tick,
        // so a new kind of step needs a branch of its own.
        if (step == QLatin1String("show"))
            keyboard->setKeypadShown(true);
        else if (step == QLatin1String("hide"))
            keyboard->setKeypadShown(false);
        else if (step == QLatin1String("untick"))
            keyboard->checkBoxShowNumPad->click();
        else
            keyboard->checkBoxShowNumPad->setChecked(true);
        const bool shown = expected.at(i).at(0) == QLatin1Char('1');
        // One row runs several steps, so a bare failure wouldn't tell which of them broke. For the
        // second step of "show hide" the message reads "after step 2 (hide)".
        const QString where = QStringLiteral("after step %1 (%2)").arg(i + 1).arg(step);
        QVERIFY2(keyboard->keypadShown() == shown, qPrintable(where));
        QVERIFY2(keyboard->frameNumPad->isVisible() == shown, qPrintable(where));
        QVERIFY2(key("btnNum5")->isVisible() == shown, qPrintable(where));
        QVERIFY2(keyboard->checkBoxShowNumPad->isChecked() == (expected.at(i).at(1) == '1'),
                 qPrintable(where));
    }
}

void tst_AuxControls::screenshotWritesOnePng()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    showKeyboard();
    if (!canGrabScreen())
        QSKIP("this platform cannot grab the screen");
    keyboard->setScreenshotDirectory(dir.path());
    QCOMPARE(keyboard->screenshotDirectory(), dir.path());

    key("btnPrint")->click();
    // The directory is read right after the click, without waiting, so the shot has to be complete
    // on disk by the time click() returns.
    const QStringList files = filesIn(dir.path());
    QCOMPARE(files.size(), 1);
    QVERIFY2(shotName.match(files.first()).hasMatch(), qPrintable(files.first()));

    const QString path = dir.filePath(files.first());
    // The reader has its format handler recognise the data, so another kind of image under a .png
    // name would not pass.
    QCOMPARE(QImageReader(path).format(), QByteArray("png"));
    const QImage image(path);
    QVERIFY(!image.isNull());
    const QScreen *screen = keyboard->screen();
    // A screen's geometry is in device-independent pixels while the shot holds real ones. An
    // 800x600 geometry with a ratio of 2 has to give an image of 1600x1200.
    QCOMPARE(image.size(), screen->geometry().size() * screen->devicePixelRatio());

    // Print is a control, not a key for the host.
    QVERIFY(recorder->keys.isEmpty());
}

void tst_AuxControls::screenshotsNeverOverwrite()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    showKeyboard();
    if (!canGrabScreen())
        QSKIP("this platform cannot grab the screen");
    keyboard->setScreenshotDirectory(dir.path());
    // Clicks in quick succession may fall into the same millisecond and so ask for the same name.
    // The file count must still grow by one for each click, and shotName accepts the "-1" kind of
    // suffix that keeps such shots apart.
    for (int shot = 1; shot <= 4; ++shot) {
        key("btnPrint")->click();
        const QStringList files = filesIn(dir.path());
        QCOMPARE(files.size(), shot);
        for (const QString &file : files)
            QVERIFY2(shotName.match(file).hasMatch(), qPrintable(file));
    }
    QVERIFY(recorder->keys.isEmpty());
}

void tst_AuxControls::screenshotFileNames()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Each part of the time is padded to a fixed width: 9:05:03 and 7 ms become 09.05.03.007.
    // Names of the same day therefore sort by time.
    const QString base = dir.path() + QStringLiteral("/screenshot09.05.03.007");
    QCOMPARE(screenshotFileName(dir.path(), QTime(9, 5, 3, 7)), base + QStringLiteral(".png"));
    QCOMPARE(screenshotFileName(dir.path(), QTime(23, 59, 59, 999)),
             dir.path() + QStringLiteral("/screenshot23.59.59.999.png"));
    QCOMPARE(screenshotFileName(dir.path(), QTime(0, 0, 0, 0)),
             dir.path() + QStringLiteral("/screenshot00.00.00.000.png"));

    // A taken name moves the shot to the next free number.
    for (const QString &taken : { QStringLiteral(".png"), QStringLiteral("-1.png") }) {
        // Creating the file is enough to take the name; it stays empty and is closed at the end of
        // the loop's body.
        QFile file(base + taken);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(screenshotFileName(dir.path(), QTime(9, 5, 3, 7)), base + QStringLiteral("-2.png"));
    // Only the exact name counts as taken.
    QCOMPARE(screenshotFileName(dir.path(), QTime(9, 5, 3, 8)),
             dir.path() + QStringLiteral("/screenshot09.05.03.008.png"));
    // So does a link that leads nowhere.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), base + QStringLiteral("-2.png")));
    // An ordinary existence check follows a link and reports a dangling one as missing. The name
    // search has to look at the link itself, or it would offer -2 again and the shot would be
    // written to wherever the link leads.
    QCOMPARE(screenshotFileName(dir.path(), QTime(9, 5, 3, 7)), base + QStringLiteral("-3.png"));

    // The suffixes end at -999; then there is no name, and no shot.
    for (int n = 3; n <= 999; ++n)
        QVERIFY(QFile::link(QStringLiteral("nowhere"), base + QStringLiteral("-%1.png").arg(n)));
    QCOMPARE(screenshotFileName(dir.path(), QTime(9, 5, 3, 7)), QString());
    QPixmap shot(4, 4);
    shot.fill(Qt::blue);
    QCOMPARE(saveScreenshot(shot, dir.path(), QTime(9, 5, 3, 7)), QString());
    // The links are relative and resolve inside this directory, so a save that went through any of
    // them would have created "nowhere" here.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nowhere"))));
    // QDir lists dangling links only with QDir::System. The 1000 entries are the plain name and
    // the suffixes -1 to -999: two are files and 998 are links. One more would mean that the
    // refused shot left something behind.
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(),
        1000);
}

void tst_AuxControls::screenshotFailsSilently_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("missing directory") << false;
    QTest::newRow("read-only directory") << true;
}

void tst_AuxControls::screenshotFailsSilently()
{
    QFETCH(bool, readOnly);
    // Permission bits don't stop root, so the write would succeed and the row would test nothing.
    if (readOnly && geteuid() == 0)
        QSKIP("root writes into read-only directories");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bad = dir.filePath(QStringLiteral("card"));
    if (readOnly) {
        QVERIFY(QDir().mkdir(bad));
        // The execute bit stays so that the directory can still be entered and listed; only
        // writing is refused.
        QVERIFY(QFile::setPermissions(bad, QFile::ReadOwner | QFile::ExeOwner));
    }
    showKeyboard();
    keyboard->setScreenshotDirectory(bad);
    key("btnPrint")->click();

    if (readOnly) {
        QVERIFY(filesIn(bad).isEmpty());
        QVERIFY(QFile::setPermissions(bad, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    } else {
        // A missing directory must stay missing: the save doesn't create it.
        QVERIFY(!QFileInfo::exists(bad));
    }
    // Nothing may land in the parent directory either. The directory "card" itself doesn't count,
    // as filesIn() lists files only.
    QCOMPARE(filesIn(dir.path()), QStringList());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // The check above sees modal windows only, so the top-level windows are searched as well for a
    // message box that doesn't block.
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<QMessageBox *>(window), "a failed shot must not report");
    QVERIFY(recorder->keys.isEmpty());

    // The checks of the failure also run where the screen can't be grabbed. Only the follow-up
    // needs a real shot: it shows that a failure leaves nothing behind that would stop the same
    // keyboard from saving into a good directory.
    if (!canGrabScreen())
        QSKIP("this platform cannot grab the screen");
    const QString good = dir.filePath(QStringLiteral("good"));
    QVERIFY(QDir().mkdir(good));
    keyboard->setScreenshotDirectory(good);
    key("btnPrint")->click();
    QCOMPARE(filesIn(good).size(), 1);
}

void tst_AuxControls::screenshotNeverWritesThroughLinks_data()
{
    QTest::addColumn<QString>("leadsTo");
    QTest::newRow("dangling link") << "nothing";
    QTest::newRow("link to a file elsewhere") << "file";
    QTest::newRow("link to a directory elsewhere") << "directory";
}

// A link of the shot's name, put there before it is saved, is left alone, as is what it leads
// to; the shot takes the next name.
void tst_AuxControls::screenshotNeverWritesThroughLinks()
{
    QFETCH(QString, leadsTo);
    QTemporaryDir shots;
    QTemporaryDir elsewhere;
    QVERIFY(shots.isValid() && elsewhere.isValid());
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    if (leadsTo == QLatin1String("file")) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("keep"), qint64(4));
    } else if (leadsTo == QLatin1String("directory")) {
        QVERIFY(QDir().mkdir(target));
    }
    const QString base = shots.filePath(QStringLiteral("screenshot09.05.03.007"));
    // The fixed time passed to saveScreenshot() below yields exactly this name, so the collision
    // is certain. A click on Print would use the current time and miss the link.
    QVERIFY(QFile::link(target, base + QStringLiteral(".png")));

    QPixmap shot(8, 6);
    shot.fill(Qt::red);
    const QString saved = saveScreenshot(shot, shots.path(), QTime(9, 5, 3, 7));
    QCOMPARE(saved, base + QStringLiteral("-1.png"));
    QCOMPARE(QImageReader(saved).format(), QByteArray("png"));
    QCOMPARE(QImage(saved).size(), QSize(8, 6));
    QVERIFY(!QFileInfo(saved).isSymLink());

    // The link must survive with its old target. Replacing it with the picture would leave the
    // target untouched and still be wrong.
    QCOMPARE(QFileInfo(base + QStringLiteral(".png")).symLinkTarget(), target);
    if (leadsTo == QLatin1String("file")) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep"));
    } else if (leadsTo == QLatin1String("directory")) {
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    } else {
        // For the dangling link, writing through it would have created the target, so its absence
        // is the proof.
        QVERIFY(!QFileInfo::exists(target));
    }
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
             leadsTo == QLatin1String("nothing") ? 0 : 1);
}

void tst_AuxControls::screenshotDirectories_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("writtenIn");
    // clang-format off
    QTest::newRow("empty: no shots") << "" << "";
    QTest::newRow("relative: from the current directory") << "shots" << "shots";
    // The file system resolves the dots, so "elsewhere" has to exist for this path to lead to
    // "shots".
    QTest::newRow("relative, with dots") << "./elsewhere/../shots" << "shots";
    QTest::newRow("a link to a directory elsewhere") << "card" << "elsewhere";
    // clang-format on
}

// dir as the host sets it, while a temporary directory is the current one; writtenIn, where
// in there the shot lands, empty for nowhere.
void tst_AuxControls::screenshotDirectories()
{
    QFETCH(QString, dir);
    QFETCH(QString, writtenIn);
    QTemporaryDir place;
    QVERIFY(place.isValid());
    QVERIFY(QDir(place.path()).mkdir(QStringLiteral("shots")));
    QVERIFY(QDir(place.path()).mkdir(QStringLiteral("elsewhere")));
    QVERIFY(QFile::link(place.filePath(QStringLiteral("elsewhere")),
                        place.filePath(QStringLiteral("card"))));
    // An empty directory joined with "/screenshot..." would name a file in the root directory. Its
    // matching files are noted beforehand, so that shots already there aren't blamed on this test.
    auto shotsAtRoot = [] { return filesIn(QStringLiteral("/")).filter(shotName); };
    const QStringList atRoot = shotsAtRoot();
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(place.path()));

    QPixmap shot(8, 6);
    shot.fill(Qt::red);
    const QString saved = saveScreenshot(shot, dir, QTime(9, 5, 3, 7));
    // The Print key goes the same way, where the platform can grab the screen.
    keyboard->setScreenshotDirectory(dir);
    QCOMPARE(keyboard->screenshotDirectory(), dir);
    key("btnPrint")->click();
    // The current directory belongs to the whole process and the temporary one vanishes at the end
    // of the row, so the old one is restored before the results are compared.
    QVERIFY(QDir::setCurrent(current));

    QStringList addedAtRoot;
    for (const QString &file : shotsAtRoot()) {
        // Names seen before the shots are left alone. A new one is removed as it is counted, so
        // that a failing run doesn't litter the root directory.
        if (!atRoot.contains(file) && QFile::remove(QStringLiteral("/") + file))
            addedAtRoot.append(file);
    }
    QCOMPARE(addedAtRoot, QStringList());
    if (writtenIn.isEmpty()) {
        QCOMPARE(saved, QString());
        for (const char *sub : { "shots", "elsewhere" })
            QCOMPARE(filesIn(place.filePath(QLatin1String(sub))), QStringList());
        return;
    }
    // The returned path keeps the directory as the host wrote it: for "./elsewhere/../shots" it
    // starts with just that, neither cleaned up nor made absolute.
    QCOMPARE(saved, dir + QStringLiteral("/screenshot09.05.03.007.png"));
    const QStringList files = filesIn(place.filePath(writtenIn));
    QVERIFY(files.contains(QStringLiteral("screenshot09.05.03.007.png")));
    // One file comes from the direct call with its fixed time. The second comes from the Print key
    // and exists only where the screen can be grabbed.
    QCOMPARE(files.size(), canGrabScreen() ? 2 : 1);
    QCOMPARE(
        QImage(place.filePath(writtenIn) + QStringLiteral("/screenshot09.05.03.007.png")).size(),
        QSize(8, 6));
}

void tst_AuxControls::fontChooserSetsCharacterKeys()
{
    showKeyboard();
    // Every other widget, the keypad, function keys, modifiers and the slider among them.
    QHash<QWidget *, QFont> otherFonts;
    for (QWidget *widget : keyboard->findChildren<QWidget *>())
        otherFonts.insert(widget, widget->font());
    for (const char *name : characterKeys) {
        QVERIFY2(key(name), name);
        otherFonts.remove(key(name));
    }
    // 47 is the number of names in characterKeys. The sum works out only if each name belongs to a
    // different widget, so a name added to the list needs this number raised too.
    QCOMPARE(otherFonts.size(), keyboard->findChildren<QWidget *>().size() - 47);
    QVERIFY(otherFonts.contains(key("btnSpace")));
    QVERIFY(otherFonts.contains(key("btnNum5")));
    // btnU differs from the other keys here, to show that the dialog starts on its font. The
    // fonts leave the keyboard room on the screen, which would make it shrink them all.
    const std::optional<QFont> regular
        = listedFont(QStringLiteral("Regular"), key("btnU")->font().pointSize() + 1);
    if (!regular)
        QSKIP("no font family with a regular and a bold face");
    const QFont startFont = *regular;
    key("btnU")->setFont(startFont);
    const int wantedSize = startFont.pointSize() + 2;
    // Another family is preferred, so that the choice differs in more than size and weight. The
    // fallback can be dereferenced without a check, because finding a Regular face above already
    // proved that a family with both styles exists. With btnU at 10 points, the start font has 11
    // and the wanted one 13.
    const QFont wanted = listedFont(QStringLiteral("Bold"), wantedSize, startFont.family())
                             .value_or(*listedFont(QStringLiteral("Bold"), wantedSize));
    QVERIFY(shown(wanted) != shown(startFont));

    QFont offered;
    QFont chosen;
    // The value -1 marks a handler that never ran. The later comparison with 0 thus shows both
    // that the dialog came up and that no key had been sent by then.
    int keysDuringDialog = -1;
    DialogCloser closer;
    // This must be set up before the click, because the modal dialog holds click() until it is
    // closed. The handler writes to locals of this function, which stay alive through that wait.
    // The chosen font is read back from the dialog, as the dialog may alter details of the one it
    // is given, and the keys are compared with what it really offers.
    closer.closeNext<QFontDialog>(DialogCloser::Accept, [&](QFontDialog *dialog) {
        offered = dialog->currentFont();
        keysDuringDialog = recorder->keys.size();
        dialog->setCurrentFont(wanted);
        chosen = dialog->currentFont();
    });
    key("btnXTKU")->click();
    QCOMPARE(closer.closed, QStringLiteral("QFontDialog"));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    QCOMPARE(shown(offered), shown(startFont));
    QCOMPARE(shown(chosen), shown(wanted));
    for (const char *name : characterKeys)
        QVERIFY2(key(name)->font() == chosen, name);
    // Catches a font set on a container or on the whole keyboard, which would spread to the
    // widgets that must keep theirs.
    for (auto it = otherFonts.cbegin(); it != otherFonts.cend(); ++it)
        QVERIFY2(it.key()->font() == it.value(), qPrintable(it.key()->objectName()));

    // The Pause key press follows the dialog, once it is closed.
    QCOMPARE(keysDuringDialog, 0);
    QCOMPARE(recorder->keys.size(), 1);
    QCOMPARE(recorder->keys.first().type, QEvent::KeyPress);
    QCOMPARE(recorder->keys.first().key, int(Qt::Key_Pause));
    QCOMPARE(recorder->keys.first().text, QString());

    // The next dialog opens on the choice.
    offered = QFont();
    closer.closeNext<QFontDialog>(DialogCloser::Reject,
                                  [&](QFontDialog *dialog) { offered = dialog->currentFont(); });
    key("btnXTKU")->click();
    QCOMPARE(closer.closed, QStringLiteral("QFontDialog"));
    // Although this second dialog is rejected, it started on the first one's choice, so applying
    // its start font changes nothing on the keys.
    QCOMPARE(shown(offered), shown(chosen));
    for (const char *name : characterKeys)
        QVERIFY2(key(name)->font() == chosen, name);
    QCOMPARE(recorder->keys.size(), 2);
}

void tst_AuxControls::fontChooserCancelAppliesStartFont()
{
    showKeyboard();
    // Give btnU a font of its own, so that a cancel visibly spreads it to the other keys.
    QFont uFont = key("btnU")->font();
    uFont.setPointSize(uFont.pointSize() + 5);
    uFont.setItalic(true);
    key("btnU")->setFont(uFont);
    // If all keys had this font already, the loop at the end would pass without the cancel having
    // done anything.
    QVERIFY(key("btnQ")->font() != uFont);

    DialogCloser closer;
    // The dialog is moved to a third font before it is rejected, so that the outcomes can be told
    // apart. With btnU at 10 points at first, its own font has 15 and the dialog shows 19: the
    // keys must end at 15, neither unchanged nor at 19.
    closer.closeNext<QFontDialog>(DialogCloser::Reject, [&](QFontDialog *dialog) {
        QFont other = uFont;
        other.setPointSize(uFont.pointSize() + 4);
        dialog->setCurrentFont(other);
    });
    key("btnXTKU")->click();
    QCOMPARE(closer.closed, QStringLiteral("QFontDialog"));
    for (const char *name : characterKeys)
        QVERIFY2(key(name)->font() == uFont, name);
    QCOMPARE(recorder->keys.size(), 1);
    QCOMPARE(recorder->keys.first().key, int(Qt::Key_Pause));
}

void tst_AuxControls::soundPlaysWholeWavesOnly_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("plays");
    QTest::newRow("character device /dev/zero") << "/dev/zero" << false;
    QTest::newRow("character device /dev/urandom") << "/dev/urandom" << false;
    QTest::newRow("FIFO") << "fifo" << false;
    QTest::newRow("link to a FIFO") << "link-to-fifo" << false;
    QTest::newRow("directory") << "dir" << false;
    QTest::newRow("missing file") << "missing.wav" << false;
    QTest::newRow("dangling link") << "dangling" << false;
    QTest::newRow("empty file") << "empty.wav" << false;
    QTest::newRow("wave cut short") << "short.wav" << false;
    QTest::newRow("wave of half a frame") << "odd.wav" << false;
    QTest::newRow("whole wave") << "click.wav" << true;
    QTest::newRow("link to a whole wave") << "link-to-click" << true;
}

// While the player waits for a file to end (a device, a FIFO, a wave cut short), each later
// change of its file blocks the GUI for good: only whole waves in regular files reach it.
// Every click with a file name still reports itself.
void tst_AuxControls::soundPlaysWholeWavesOnly()
{
    QFETCH(QString, file);
    QFETCH(bool, plays);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QPair<const char *, QByteArray> contents[] = {
        { "click.wav", wave(200, 200) }, { "other.wav", wave(100, 100) },
        { "empty.wav", QByteArray() },   { "short.wav", wave(2000, 200) },
        { "odd.wav", wave(201, 201) },
    };
    for (const auto &content : contents) {
        QFile out(dir.filePath(QLatin1String(content.first)));
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(content.second), qint64(content.second.size()));
    }
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // An attempt to read it would therefore hang the click instead of failing a comparison.
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dir")));
    QVERIFY(QFile::link(QStringLiteral("fifo"), dir.filePath(QStringLiteral("link-to-fifo"))));
    QVERIFY(
        QFile::link(QStringLiteral("click.wav"), dir.filePath(QStringLiteral("link-to-click"))));
    QVERIFY(QFile::link(QStringLiteral("gone.wav"), dir.filePath(QStringLiteral("dangling"))));
    // QDir::filePath() returns an absolute path unchanged, so "/dev/zero" stays as it is while
    // "fifo" becomes a path in the temporary directory.
    const QString path = QDir(dir.path()).filePath(file);

    auto *sound = keyboard->findChild<ClickSound *>();
    QVERIFY(sound);
    QSignalSpy played(sound, &ClickSound::played);
    keyboard->setSoundEnabled(path);
    for (const char *name : { "btnA", "btnB", "btnA", "btnB", "btnA" })
        key(name)->click();

    QCOMPARE(recorder->keys.size(), 5);
    // The signal reports a click with the requested path even when the file is refused, so its
    // count can't tell whether anything was played. The source of the player, compared below, can.
    QCOMPARE(played.count(), 5);
    QCOMPARE(played.last().first().toString(), path);
#ifdef TAPOMAT_HAS_SOUND
    QCOMPARE(soundSource(sound), plays ? QUrl::fromLocalFile(path) : QUrl());
#else
    Q_UNUSED(plays);
    QCOMPARE(soundSource(sound), QUrl());
#endif

    // The player takes another file as before.
    const QString other = dir.filePath(QStringLiteral("other.wav"));
    keyboard->setSoundEnabled(other);
    key("btnC")->click();
    keyboard->setSoundEnabled(path);
    key("btnD")->click();
    QCOMPARE(recorder->keys.size(), 7);
    QCOMPARE(played.count(), 7);
#ifdef TAPOMAT_HAS_SOUND
    // A refused file leaves the player with the last one it accepted. The click on btnC loaded
    // other.wav, so after the click on btnD the source is still other.wav for a bad path and the
    // path itself for a whole wave.
    QCOMPARE(soundSource(sound), QUrl::fromLocalFile(plays ? path : other));
#endif
}

// Keyboards made and deleted one after another share one player for their file: every player
// destroyed would leave a timer of Qt 5 Multimedia behind for good.
void tst_AuxControls::soundPlayersShared()
{
#ifndef TAPOMAT_HAS_SOUND
    QSKIP("built without sound");
#else
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shared.wav"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QVERIFY(out.write(wave(200, 200)) > 0);
    // Closing flushes the data, so that the first click finds the whole wave on disk.
    out.close();
    // The players of the process for path, as their source URL names it.
    auto players = [&path] {
        int count = 0;
        // Only direct children of the application object are counted, so this relies on the
        // players being parented there and not to a keyboard. The class is matched by name, which
        // needs no multimedia header here.
        for (const QObject *object : QCoreApplication::instance()->children())
            count += object->inherits("QSoundEffect")
                && object->property("source").toUrl() == QUrl::fromLocalFile(path);
        return count;
    };

    for (int i = 0; i < 20; ++i) {
        // Each keyboard is destroyed at the end of its turn, before the next one is made. The
        // single player counted afterwards has therefore outlived all twenty, and the later ones
        // found it again by its file.
        Tapomat another(host.get());
        another.setSoundEnabled(path);
        another.btnA->click();
        QCOMPARE(another.findChild<ClickSound *>()->source(), QUrl::fromLocalFile(path));
    }
    QCOMPARE(players(), 1);
#endif
}

void tst_AuxControls::joyeventToggles()
{
    ButtonEmitter device;
    QVERIFY(QObject::connect(&device, SIGNAL(button(ButtonNumber, bool)), keyboard.get(),
                             SLOT(joyevent(ButtonNumber, bool))));
    QVERIFY(keyboard->isHidden());

    emit device.button(ButtonKeyboard, true);
    QVERIFY(keyboard->isVisible());
    emit device.button(ButtonKeyboard, true);
    QVERIFY(keyboard->isHidden());
    // The pressed flag plays no part: every report toggles.
    emit device.button(ButtonKeyboard, false);
    QVERIFY(keyboard->isVisible());
    emit device.button(ButtonKeyboard, false);
    QVERIFY(keyboard->isHidden());
    QVERIFY(recorder->keys.isEmpty());
}

void tst_AuxControls::joyeventIgnoresOtherButtons_data()
{
    // The buttons travel as int, which QTest can store without a declaration for the meta-type
    // system, and are turned back into ButtonNumber when they are sent.
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("shown");
    QTest::newRow("none, hidden") << int(ButtonNone) << false;
    QTest::newRow("up, hidden") << int(ButtonUp) << false;
    QTest::newRow("power, hidden") << int(ButtonPower) << false;
    QTest::newRow("none, shown") << int(ButtonNone) << true;
    QTest::newRow("up, shown") << int(ButtonUp) << true;
    QTest::newRow("power, shown") << int(ButtonPower) << true;
}

void tst_AuxControls::joyeventIgnoresOtherButtons()
{
    QFETCH(int, button);
    QFETCH(bool, shown);
    ButtonEmitter device;
    QVERIFY(QObject::connect(&device, SIGNAL(button(ButtonNumber, bool)), keyboard.get(),
                             SLOT(joyevent(ButtonNumber, bool))));
    // Both starting states are needed: a handler that hides the keyboard on any button would pass
    // on a hidden one, and one that shows it would pass on a visible one.
    keyboard->setVisible(shown);

    emit device.button(ButtonNumber(button), true);
    QCOMPARE(keyboard->isVisible(), shown);
    emit device.button(ButtonNumber(button), false);
    QCOMPARE(keyboard->isVisible(), shown);
}

void tst_AuxControls::joyeventFollowsHostShow()
{
    ButtonEmitter device;
    QVERIFY(QObject::connect(&device, SIGNAL(button(ButtonNumber, bool)), keyboard.get(),
                             SLOT(joyevent(ButtonNumber, bool))));
    // The host shows the keyboard without the button, so the first press has to hide it. The
    // toggle goes by the actual visibility, not by a count of earlier presses.
    keyboard->show();
    emit device.button(ButtonKeyboard, true);
    QVERIFY(keyboard->isHidden());
    emit device.button(ButtonKeyboard, true);
    QVERIFY(keyboard->isVisible());

    keyboard->hide();
    // The last press had shown the keyboard and the host then hid it. A remembered state would
    // still say "shown" and hide it again; the real one brings it back.
    emit device.button(ButtonKeyboard, true);
    QVERIFY(keyboard->isVisible());
}

void tst_AuxControls::joyeventPerKeyboard()
{
    Tapomat second(host.get());
    ButtonEmitter firstDevice;
    ButtonEmitter secondDevice;
    QVERIFY(QObject::connect(&firstDevice, SIGNAL(button(ButtonNumber, bool)), keyboard.get(),
                             SLOT(joyevent(ButtonNumber, bool))));
    QVERIFY(QObject::connect(&secondDevice, SIGNAL(button(ButtonNumber, bool)), &second,
                             SLOT(joyevent(ButtonNumber, bool))));

    emit firstDevice.button(ButtonKeyboard, true);
    QVERIFY(keyboard->isVisible());
    QVERIFY(second.isHidden());
    emit secondDevice.button(ButtonKeyboard, true);
    QVERIFY(second.isVisible());
    QVERIFY(keyboard->isVisible());
    emit firstDevice.button(ButtonKeyboard, true);
    QVERIFY(keyboard->isHidden());
    QVERIFY(second.isVisible());

    // One report reaching both flips each of them from where it is.
    QVERIFY(QObject::connect(&firstDevice, SIGNAL(button(ButtonNumber, bool)), &second,
                             SLOT(joyevent(ButtonNumber, bool))));
    // Before this report the first keyboard is hidden and the second is visible, so the same event
    // shows one and hides the other. They swap and don't fall into step.
    emit firstDevice.button(ButtonKeyboard, true);
    QVERIFY(keyboard->isVisible());
    QVERIFY(second.isHidden());
}

// The modes are read by child() below. "deleted", "quit" and "two" each have a branch there, while
// "return" matches none and falls through to the plain return.
void tst_AuxControls::soundNeverKeepsTheProgramAlive_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("return from main right after a click") << "return";
    QTest::newRow("keyboard deleted, then return") << "deleted";
    QTest::newRow("quit from the event loop right after a click") << "quit";
    QTest::newRow("two files, return") << "two";
}

// A program that clicks and ends at once, its sound still loading, ends: the audio system
// waits for nothing as the application goes.
void tst_AuxControls::soundNeverKeepsTheProgramAlive()
{
    QFETCH(QString, mode);
    START_CHILD(child, mode, { withoutLeakCheck() });
    QVERIFY2(child.status == 0, qPrintable(child.errors));
    QCOMPARE(child.output.trimmed(), QStringLiteral("typed a"));
    // Checked apart from the exit status, because a sanitizer can print a report and still let the
    // program end with 0.
    QVERIFY2(!child.errors.contains(QLatin1String("Sanitizer")), qPrintable(child.errors));
}

// The child processes of soundNeverKeepsTheProgramAlive: a keyboard with a click sound types
// "a" into a line edit, then the program ends as mode says.
static int child(int argc, char **argv, const QByteArray &mode)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QStringList files;
    for (const char *name : { "click.wav", "other.wav" }) {
        QFile file(dir.filePath(QLatin1String(name)));
        // A status of its own tells a failed setup apart from the normal end; the parent accepts
        // nothing but 0.
        if (!file.open(QIODevice::WriteOnly) || file.write(wave(200, 200)) <= 0)
            return 3;
        files << file.fileName();
    }
    QLineEdit field;
    // Created with new so that the "deleted" mode can destroy it while the field and the
    // application are still there.
    auto *keyboard = new Tapomat(&field);
    field.show();
    field.setFocus();
    keyboard->setSoundEnabled(files.first());
    keyboard->btnA->click();
    if (mode == "two") {
        // The second file is requested while the first may still be loading. Backspace takes back
        // the first "a", so the field ends with a single "a" and the parent can expect the same
        // output in every mode.
        keyboard->setSoundEnabled(files.last());
        keyboard->btnBackSpace->click();
        keyboard->btnA->click();
    }
    std::printf("typed %s\n", qPrintable(field.text()));
    // Output to a pipe is held back in a buffer. Flushing it here gets the line to the parent even
    // if the program then hangs or crashes on its way out.
    std::fflush(stdout);
    if (mode == "deleted")
        delete keyboard;
    if (mode == "quit") {
        // A quit() called before exec() has no effect, so it is queued to run as soon as the event
        // loop turns.
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        return app.exec();
    }
    return 0;
}

TAPOMAT_TEST_MAIN_WITH_CHILD(tst_AuxControls)

#include "tst_auxcontrols.moc"
