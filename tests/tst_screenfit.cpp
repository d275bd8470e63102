// SPDX-License-Identifier: BSD-3-Clause
#include "keygeometry.h"
#include "rig.h"
#include "screenfit.h"
#include "tapomat.h"
#include "tapomatautoshow.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

// The keyboard on the screens of the offscreen platform, which tests/screens/*.json describe on
// Qt 6 (480x272, 800x480, 1280x800, 1280x800 at a device pixel ratio of 2, and all of them side
// by side with one at 120 dots per inch, which Qt makes 640x384 at ratio 1.25); Qt 5 has one
// 800x600 screen, 400x300 at ratio 2 under QT_SCALE_FACTOR=2. Built for both keyboards; the
// library's alone has the Russian layout and the font chooser.
using TapomatInternal::ScreenFit;

namespace {

// The taps that show each label set, from a new keyboard.
const char *const labelSets[] = {
    "",
    "btnShiftLeft",
    "btnCaps",
    "btnShiftLeft btnCaps",
#ifndef TAPOMAT_DEMO_KEYBOARD
    "btnCaps btnShiftRight",
    "btnShiftLeft btnCaps btnShiftLeft",
#endif
};

// The screens from 480x272 up hold the whole keyboard; only the demo's with its keypad, whose
// full-word labels need 494 pixels with the smallest fonts, may stand out then.
bool mayStandOut(const QScreen *screen, bool keypad)
{
    const QSize size = screen->availableGeometry().size();
#ifdef TAPOMAT_DEMO_KEYBOARD
    if (keypad)
        return true;
#else
    Q_UNUSED(keypad);
#endif
    return size.width() < 480 || size.height() < 272;
}

QString describe(const QScreen *screen)
{
    const QRect available = screen->availableGeometry();
    return QStringLiteral("%1 %2x%3 at ratio %4")
        .arg(screen->name())
        .arg(available.width())
        .arg(available.height())
        .arg(screen->devicePixelRatio());
}

ScreenFit *fitOf(const Tapomat &keyboard)
{
    return ScreenFit::of(&keyboard);
}

void setKeypad(Tapomat &keyboard, bool shown)
{
    keyboard.setKeypadShown(shown);
    QCOMPARE(keyboard.keypadShown(), shown);
    QCOMPARE(keyboard.frameNumPad->isVisibleTo(&keyboard), shown);
    QCOMPARE(keyboard.checkBoxShowNumPad->isChecked(), shown);
}

// Puts the keyboard's frame at the top left corner of screen's free area, shown, and waits
// until the keyboard has followed it there.
void placeOn(Tapomat &keyboard, QScreen *screen)
{
    keyboard.move(screen->availableGeometry().topLeft());
    keyboard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&keyboard));
    QTRY_COMPARE(keyboard.screen(), screen);
    QTRY_COMPARE(keyboard.frameGeometry().topLeft(), screen->availableGeometry().topLeft());
    settleLayout();
}

// Whether the keyboard's frame is inside its screen's free area; a keyboard that is not has its
// smallest fonts, and is allowed to stand out there.
void checkFits(const Tapomat &keyboard, bool keypad)
{
    const QScreen *screen = keyboard.screen();
    const QRect available = screen->availableGeometry();
    const QRect frame = keyboard.frameGeometry();
    const QString where = QStringLiteral("frame %1,%2 %3x%4 on %5")
                              .arg(frame.x())
                              .arg(frame.y())
                              .arg(frame.width())
                              .arg(frame.height())
                              .arg(describe(screen));
    if (!available.contains(frame)) {
        QVERIFY2(mayStandOut(screen, keypad), qPrintable(where));
        QVERIFY2(fitOf(keyboard)->smallest(), qPrintable(where));
    }
    // At its smallest size, whatever the scale.
    QCOMPARE(keyboard.size(), keyboard.minimumSizeHint());
}

// The fonts of the form on each key, from the form set up on a plain widget.
QMap<QString, QFont> formFonts()
{
    QWidget plain;
    Ui::Tapomat form;
    form.setupUi(&plain);
    QMap<QString, QFont> fonts;
    for (const QToolButton *key : plain.findChildren<QToolButton *>())
        fonts.insert(key->objectName(), key->font());
    return fonts;
}

// A font of size points at the keyboard's scale: smaller by the scale, but not below the
// smallest size, and not at all when it is smaller already.
qreal atScale(const Tapomat &keyboard, qreal points)
{
    return qMax(points * fitOf(keyboard)->scale(), qMin(points, ScreenFit::smallestPointSize));
}

// Keys whose point size is not the form's at the keyboard's scale.
QStringList keysOffScale(const Tapomat &keyboard)
{
    static const QMap<QString, QFont> form = formFonts();
    QStringList off;
    for (const QToolButton *key : keyboard.findChildren<QToolButton *>()) {
        const qreal want = atScale(keyboard, form.value(key->objectName()).pointSizeF());
        if (!qFuzzyCompare(key->font().pointSizeF(), want))
            off << QStringLiteral("%1: %2pt, not %3pt")
                       .arg(key->objectName())
                       .arg(key->font().pointSizeF())
                       .arg(want);
    }
    return off;
}

// The arrow picture the style draws on key, as the style asks for it on the key's screen: the
// pixmap, and the part of it that the picture covers, in device pixels.
struct Drawn
{
    QPixmap pixmap;
    QRect picture;
};

Drawn drawnIcon(const QToolButton *key)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QPixmap pixmap = key->icon().pixmap(key->iconSize(), key->devicePixelRatioF());
#else
    const QPixmap pixmap = key->icon().pixmap(key->window()->windowHandle(), key->iconSize());
#endif
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QRect covered;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                covered |= QRect(x, y, 1, 1);
        }
    }
    return { pixmap, covered };
}

const struct Arrow
{
    const char *key;
    const char *resource;
} arrows[] = {
    { "btnArrowU", ":/myresources/upIcon" },
    { "btnArrowD", ":/myresources/downIcon" },
    { "btnArrowL", ":/myresources/leftIcon" },
    { "btnArrowR", ":/myresources/rightIcon" },
};

// A screen at ratio 1, whose free area the platform reports in the pixels Qt shows; null when
// there is none.
QScreen *screenAtRatioOne()
{
    for (QScreen *candidate : QGuiApplication::screens()) {
        if (candidate->devicePixelRatio() == 1)
            return candidate;
    }
    return nullptr;
}

// Makes the free area of screen area, as the platform reports it, and waits until Qt has it.
void setFreeArea(QScreen *screen, const QRect &area)
{
    QWindowSystemInterface::handleScreenGeometryChange(screen, screen->geometry(), area);
    QTRY_COMPARE(screen->availableGeometry(), area);
}

} // namespace

class tst_ScreenFit : public QObject, private Rig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fitsEveryScreen_data();
    void fitsEveryScreen();
    void keypadShownAndHidden();
    void followsToAnotherScreen();
    void followsItsScreensFreeArea();
    void fitsAfterAnyChanges_data();
    void fitsAfterAnyChanges();
    void autoShowPlacesTheFittedKeyboard();
#ifndef TAPOMAT_DEMO_KEYBOARD
    void chosenFontShrinksToFit();
#endif
    void arrowsSharpAtEveryRatio();
    void sameSizeAtTwiceThePixels();
};

void tst_ScreenFit::initTestCase()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Without it, Qt 5 draws every icon from a pixmap at ratio 1, the arrows' as any other; a
    // host that wants sharp icons sets it.
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
}

void tst_ScreenFit::init()
{
    build();
}

void tst_ScreenFit::cleanup()
{
    clear();
}

void tst_ScreenFit::fitsEveryScreen_data()
{
    QTest::addColumn<bool>("keypad");
    QTest::newRow("keypad hidden") << false;
    QTest::newRow("keypad shown") << true;
}

// On every screen: the frame inside the free area, the keyboard at its smallest size, the fonts
// of the form at one scale, 1 where the keyboard fits at its own size; then in every label set
// each label fits its key and no key moves.
void tst_ScreenFit::fitsEveryScreen()
{
    QFETCH(bool, keypad);
    for (QScreen *screen : QGuiApplication::screens()) {
        build();
        setKeypad(*keyboard, keypad);
        placeOn(*keyboard, screen);
        checkFits(*keyboard, keypad);
        QCOMPARE(keysOffScale(*keyboard), QStringList());
        const QSize available = screen->availableGeometry().size();
        if (available.width() >= 800 && available.height() >= 480)
            QCOMPARE(fitOf(*keyboard)->scale(), 1.0);

        const QMap<QString, QRect> opening = keyGeometries(keyboard.get());
        for (const char *set : labelSets) {
            build();
            setKeypad(*keyboard, keypad);
            placeOn(*keyboard, screen);
            tapAll(QString::fromLatin1(set).split(QLatin1Char(' '), Qt::SkipEmptyParts));
            settleLayout();
            const QString where = describe(screen) + QStringLiteral(" after \"%1\"").arg(set);
            QVERIFY2(movedKeys(opening, keyboard.get()).isEmpty(), qPrintable(where));
            QVERIFY2(clippedKeys(keyboard.get()).isEmpty(),
                     qPrintable(where + QLatin1Char(' ') + clippedKeys(keyboard.get()).join(", ")));
        }
        // Labels changed on a shown keyboard move nothing either.
        for (const char *tap : { "btnShiftLeft", "btnCaps", "btnShiftRight", "btnA" }) {
            this->tap(QLatin1String(tap));
            settleLayout();
        }
        QCOMPARE(clippedKeys(keyboard.get()), QStringList());
    }
}

// The keypad makes the keyboard wider: it shrinks to fit, and grows back once the keypad goes.
void tst_ScreenFit::keypadShownAndHidden()
{
    for (QScreen *screen : QGuiApplication::screens()) {
        build();
        setKeypad(*keyboard, false);
        placeOn(*keyboard, screen);
        const qreal without = fitOf(*keyboard)->scale();
        checkFits(*keyboard, false);

        setKeypad(*keyboard, true);
        settleLayout();
        checkFits(*keyboard, true);
        QVERIFY(fitOf(*keyboard)->scale() <= without);
        QCOMPARE(keysOffScale(*keyboard), QStringList());
        QCOMPARE(clippedKeys(keyboard.get()), QStringList());

        setKeypad(*keyboard, false);
        settleLayout();
        QCOMPARE(fitOf(*keyboard)->scale(), without);
        QCOMPARE(keysOffScale(*keyboard), QStringList());
    }
}

// Moved to another screen, the keyboard takes the size a keyboard made there has.
void tst_ScreenFit::followsToAnotherScreen()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        QSKIP("One screen only; tst_screenfit_mixed gives the offscreen platform several on Qt 6");
    QMap<QScreen *, QSize> made;
    for (QScreen *screen : screens) {
        build();
        setKeypad(*keyboard, true);
        placeOn(*keyboard, screen);
        made.insert(screen, keyboard->size());
    }
    build();
    setKeypad(*keyboard, true);
    // There and back again: the screens in order, then the first once more.
    for (QScreen *screen : screens + QList<QScreen *> { screens.first() }) {
        placeOn(*keyboard, screen);
        QTRY_COMPARE(keyboard->size(), made.value(screen));
        checkFits(*keyboard, true);
        QCOMPARE(keysOffScale(*keyboard), QStringList());
        QCOMPARE(clippedKeys(keyboard.get()), QStringList());
    }
}

// The free area of the keyboard's screen shrinks to 480x272, as when a panel docks, and comes
// back: the keyboard shrinks to fit and grows back to the size it had.
void tst_ScreenFit::followsItsScreensFreeArea()
{
    QScreen *screen = screenAtRatioOne();
    if (!screen)
        QSKIP("No screen at ratio 1");
    const QRect available = screen->availableGeometry();
    const QRect small(available.topLeft(), available.size().boundedTo(QSize(480, 272)));
    const auto restore = qScopeGuard([&] { setFreeArea(screen, available); });
    setKeypad(*keyboard, true);
    placeOn(*keyboard, screen);
    const qreal scale = fitOf(*keyboard)->scale();
    const bool smallest = fitOf(*keyboard)->smallest();
    const QSize size = keyboard->size();
    const QSize frame = keyboard->frameGeometry().size();

    setFreeArea(screen, small);
    settleLayout();
    checkFits(*keyboard, true);
    QCOMPARE(keysOffScale(*keyboard), QStringList());
    QCOMPARE(clippedKeys(keyboard.get()), QStringList());
    if ((frame.width() > small.width() || frame.height() > small.height()) && !smallest)
        QVERIFY(fitOf(*keyboard)->scale() < scale);

    setFreeArea(screen, available);
    settleLayout();
    QCOMPARE(fitOf(*keyboard)->scale(), scale);
    QCOMPARE(keyboard->size(), size);
}

void tst_ScreenFit::fitsAfterAnyChanges_data()
{
    // Steps: "+keypad" and "-keypad" show and hide the keypad, "area:WxH" makes the free area of
    // the keyboard's screen that size (at most the screen's own), "font:N" chooses an N point
    // font on the font key; "random:SEED" is 40 steps of them from SEED, or from the seed that
    // TAPOMAT_RANDOM_SEED gives.
    QTest::addColumn<QString>("steps");
    QTest::newRow("keypad hidden, then a narrower free area") << "-keypad area:632x1000";
    QTest::newRow("keypad hidden and shown on a small free area")
        << "area:500x300 -keypad +keypad area:2000x2000 -keypad";
    QTest::newRow("random") << "random:20270104";
}

// Whatever the sequence of changes to the keypad, the free area and the fonts, the keyboard
// fits its screen's free area at its smallest size, or has its smallest fonts.
void tst_ScreenFit::fitsAfterAnyChanges()
{
    QFETCH(QString, steps);
    QScreen *screen = screenAtRatioOne();
    if (!screen)
        QSKIP("No screen at ratio 1");
    const QRect available = screen->availableGeometry();
    const auto restore = qScopeGuard([&] { setFreeArea(screen, available); });
    if (steps.startsWith(QLatin1String("random:"))) {
        quint32 seed = steps.mid(7).toUInt();
        if (qEnvironmentVariableIsSet("TAPOMAT_RANDOM_SEED"))
            seed = quint32(qEnvironmentVariableIntValue("TAPOMAT_RANDOM_SEED"));
        qInfo("random screen changes from seed %u", seed);
        QRandomGenerator random(seed);
        QStringList made;
#ifdef TAPOMAT_DEMO_KEYBOARD
        const int kinds = 2;
#else
        const int kinds = 3;
#endif
        for (int i = 0; i < 40; ++i) {
            switch (random.bounded(kinds)) {
            case 0:
                made << (random.bounded(2) ? QStringLiteral("+keypad") : QStringLiteral("-keypad"));
                break;
            case 1:
                made << QStringLiteral("area:%1x%2")
                            .arg(random.bounded(400, available.width() + 1))
                            .arg(random.bounded(240, available.height() + 1));
                break;
            default:
                made << QStringLiteral("font:%1").arg(random.bounded(6, 25));
                break;
            }
        }
        steps = made.join(QLatin1Char(' '));
    }

    bool keypad = true;
    setKeypad(*keyboard, keypad);
    placeOn(*keyboard, screen);
    QString done = QStringLiteral("shown with the keypad");
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        if (step == QLatin1String("+keypad") || step == QLatin1String("-keypad")) {
            keypad = step.startsWith(QLatin1Char('+'));
            setKeypad(*keyboard, keypad);
        } else if (step.startsWith(QLatin1String("area:"))) {
            const QSize size = QSize(step.section(QLatin1Char(':'), 1).section('x', 0, 0).toInt(),
                                     step.section('x', 1).toInt())
                                   .boundedTo(available.size());
            setFreeArea(screen, QRect(available.topLeft(), size));
        } else {
            QVERIFY2(step.startsWith(QLatin1String("font:")), qPrintable(step));
            QFont chosen = key(QStringLiteral("btnQ"))->font();
            chosen.setPointSize(step.mid(5).toInt());
            DialogCloser closer;
            closer.closeNext<QFontDialog>(
                DialogCloser::Accept, [&](QFontDialog *dialog) { dialog->setCurrentFont(chosen); });
            tap(QStringLiteral("btnXTKU"));
            QCOMPARE(closer.closed, QStringLiteral("QFontDialog"));
        }
        done += QLatin1Char(' ') + step;
        settleLayout();
        checkFits(*keyboard, keypad);
        if (QTest::currentTestFailed()) {
            qInfo("after %s", qPrintable(done));
            return;
        }
    }
}

// TapomatAutoShow places the keyboard by the size it has on the field's screen.
void tst_ScreenFit::autoShowPlacesTheFittedKeyboard()
{
    for (QScreen *screen : QGuiApplication::screens()) {
        build();
        setKeypad(*keyboard, true);
        const QRect available = screen->availableGeometry();
        host->move(available.topLeft());
        host->resize(available.size() - QSize(8, 8));
        auto *field = new QLineEdit(host.get());
        field->setGeometry(10, host->height() - 40, 200, 30);
        QVERIFY(ready(field));
        // A real X server activates no window it shows; the helper follows the application's
        // focus, which only an active window has.
        host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host.get()));
        TapomatAutoShow autoShow(keyboard.get(), host.get());
        QTRY_VERIFY(keyboard->isVisible());
        QTRY_COMPARE(keyboard->screen(), screen);
        settleLayout();
        const QRect fieldRect(field->mapToGlobal(QPoint(0, 0)), field->size());
        const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QRect globalCursor(field->mapToGlobal(cursor.topLeft()), cursor.size());
        QTRY_COMPARE(keyboard->frameGeometry(),
                     TapomatAutoShow::placement(fieldRect, globalCursor,
                                                keyboard->frameGeometry().size(), available));
        checkFits(*keyboard, true);
    }
}

#ifndef TAPOMAT_DEMO_KEYBOARD
// A font chosen too large for the screen shrinks with the rest, stays the keys' own font, which
// the next dialog offers, and shows at its own size on a screen with room for it.
void tst_ScreenFit::chosenFontShrinksToFit()
{
    QScreen *smallest = QGuiApplication::primaryScreen();
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().width() < smallest->availableGeometry().width())
            smallest = screen;
    }
    setKeypad(*keyboard, true);
    placeOn(*keyboard, smallest);
    // Twice the size it would need to fill the screen's width.
    QFont large = key(QStringLiteral("btnU"))->font();
    const qreal room = qreal(smallest->availableGeometry().width()) / keyboard->width();
    large.setPointSize(qRound(large.pointSize() * 2 * qMax(qreal(1), room)));
    QFont chosen;
    DialogCloser closer;
    closer.closeNext<QFontDialog>(DialogCloser::Accept, [&](QFontDialog *dialog) {
        dialog->setCurrentFont(large);
        chosen = dialog->currentFont();
    });
    tap(QStringLiteral("btnXTKU"));
    QCOMPARE(closer.closed, QStringLiteral("QFontDialog"));
    settleLayout();
    checkFits(*keyboard, true);
    QVERIFY(fitOf(*keyboard)->scale() < 1);
    QCOMPARE(fitOf(*keyboard)->naturalFont(key(QStringLiteral("btnQ"))), chosen);
    QCOMPARE(key(QStringLiteral("btnQ"))->font().pointSizeF(),
             atScale(*keyboard, chosen.pointSizeF()));
    QCOMPARE(clippedKeys(keyboard.get()), QStringList());

    QFont offered;
    closer.closeNext<QFontDialog>(DialogCloser::Reject,
                                  [&](QFontDialog *dialog) { offered = dialog->currentFont(); });
    tap(QStringLiteral("btnXTKU"));
    QCOMPARE(offered.pointSizeF(), chosen.pointSizeF());
    // A cancelled dialog gives the keys the font it offered: the chosen one, not its shrunk look.
    QCOMPARE(fitOf(*keyboard)->naturalFont(key(QStringLiteral("btnQ"))), chosen);
    checkFits(*keyboard, true);
}
#endif

// Each arrow is drawn as large as on a screen of ratio 1, from as many pixels as its screen has:
// the library's from its "@2x" twin at ratio 2, the demo's from its large picture.
void tst_ScreenFit::arrowsSharpAtEveryRatio()
{
    for (QScreen *screen : QGuiApplication::screens()) {
        placeOn(*keyboard, screen);
        const qreal ratio = keyboard->devicePixelRatioF();
        QCOMPARE(ratio, screen->devicePixelRatio());
        for (const Arrow &arrow : arrows) {
            const QToolButton *button = key(QLatin1String(arrow.key));
            const QImage own(QLatin1String(arrow.resource));
            if (own.isNull())
                QSKIP("No JPEG image plugin in this Qt");
            const Drawn drawn = drawnIcon(button);
            const QString what
                = QLatin1String(arrow.key) + QLatin1String(" on ") + describe(screen);
            QVERIFY2(!drawn.picture.isEmpty(), qPrintable(what));
            QCOMPARE(drawn.pixmap.devicePixelRatio(), ratio);
            // The size on the screen: the picture's own, or the icon size it is scaled down to.
            const QSize shown = own.size().boundedTo(button->iconSize()).expandedTo(QSize(1, 1));
            const QSize expected = own.size().scaled(shown, Qt::KeepAspectRatio);
            QCOMPARE(drawn.picture.size(), expected * ratio);
            if (ratio > 1) {
                // From the picture with the most pixels there is: the "@2x" twin, where there
                // is one, as it is or scaled down, never a picture scaled up.
                const QImage twice(QLatin1String(arrow.resource) + QLatin1String("@2x"));
                const QImage source = twice.isNull() ? own : twice;
                if (source.size() == drawn.picture.size()) {
                    const QImage part = drawn.pixmap.toImage().copy(drawn.picture);
                    QCOMPARE(part.convertToFormat(QImage::Format_RGB32),
                             source.convertToFormat(QImage::Format_RGB32));
                } else {
                    QVERIFY2(source.width() >= drawn.picture.width()
                                 && source.height() >= drawn.picture.height(),
                             qPrintable(what));
                }
            }
        }
    }
}

// Screens of the same size at ratios 1 and 2 show the same keyboard: keys, fonts and arrows.
void tst_ScreenFit::sameSizeAtTwiceThePixels()
{
    QScreen *one = nullptr;
    QScreen *two = nullptr;
    for (QScreen *screen : QGuiApplication::screens()) {
        for (QScreen *other : QGuiApplication::screens()) {
            if (screen->devicePixelRatio() == 1 && other->devicePixelRatio() == 2
                && screen->availableGeometry().size() == other->availableGeometry().size()) {
                one = screen;
                two = other;
            }
        }
    }
    if (!one)
        QSKIP("No screens of one size at ratios 1 and 2; tst_screenfit_mixed has them on Qt 6");
    setKeypad(*keyboard, true);
    placeOn(*keyboard, one);
    const QMap<QString, QRect> atOne = keyGeometries(keyboard.get());
    const QSize sizeAtOne = keyboard->size();
    QMap<QString, QSize> arrowsAtOne;
    for (const Arrow &arrow : arrows) {
        const Drawn drawn = drawnIcon(key(QLatin1String(arrow.key)));
        arrowsAtOne.insert(QLatin1String(arrow.key), drawn.picture.size());
    }
    placeOn(*keyboard, two);
    QCOMPARE(keyboard->devicePixelRatioF(), 2.0);
    QCOMPARE(keyboard->size(), sizeAtOne);
    QCOMPARE(movedKeys(atOne, keyboard.get()), QStringList());
    QCOMPARE(keysOffScale(*keyboard), QStringList());
    for (const Arrow &arrow : arrows) {
        const Drawn drawn = drawnIcon(key(QLatin1String(arrow.key)));
        QCOMPARE(drawn.picture.size(), arrowsAtOne.value(QLatin1String(arrow.key)) * 2);
    }
}

QTEST_MAIN(tst_ScreenFit)
#include "tst_screenfit.moc"
