// SPDX-License-Identifier: BSD-3-Clause
// TapomatPlacer on its own, as neither of its callers can show it: a field in a window other
// than the keyboard's target, host code that deletes what the placer works with from inside a
// move, and a screen whose free area changes under a keyboard the user has moved.
#include "placementchecks.h"
#include "rig.h"
#include "tapomat.h"
#include "tapomatplacer.h"

#include <QDialog>
#include <QScopeGuard>
#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Gives screen a new free area, as its platform reports one.
void setFreeArea(QScreen *screen, const QRect &area)
{
    QWindowSystemInterface::handleScreenGeometryChange(screen, screen->geometry(), area);
}

QRect global(const QRect &rect, const QWidget *window)
{
    return rect.translated(window->mapToGlobal(QPoint(0, 0)));
}

const QRect fieldRect(10, 150, 200, 30);
const QRect cursorRect(20, 155, 1, 20);

} // namespace

class tst_Placer : public QObject
{
    Q_OBJECT
private slots:
    void fieldInAnotherWindow();
    void hostDeletesInsideAMove_data();
    void hostDeletesInsideAMove();
    void freeAreaChangesUnderAMovedKeyboard();
};

// The field is given in its own window's coordinates, and that window is not the keyboard's
// target: the keyboard goes below the field wherever the window is when it is placed.
void tst_Placer::fieldInAnotherWindow()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    Rig plain;
    plain.build();
    plain.host->setGeometry(QRect(available.topLeft() + QPoint(20, 20), QSize(200, 100)));
    QWidget other;
    other.setGeometry(
        QRect(available.topLeft() + QPoint(available.width() / 3, 40), QSize(300, 200)));
    plain.host->show();
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    TapomatPlacer placer(plain.keyboard.get());
    placer.setField(1, fieldRect, cursorRect, other.windowHandle());
    QVERIFY(placer.place());
    plain.keyboard->show();
    QVERIFY(QTest::qWaitForWindowExposed(plain.keyboard.get()));
    QTRY_COMPARE(plain.keyboard->frameGeometry().top(), global(fieldRect, &other).bottom() + 1);
    QCOMPARE(placementFault(plain.keyboard->frameGeometry(), global(fieldRect, &other),
                            global(cursorRect, &other), available),
             QString());

    // The window moves while the keyboard is hidden; shown again, it follows the field.
    plain.keyboard->hide();
    other.move(other.pos() + QPoint(-40, 60));
    QTRY_COMPARE(global(fieldRect, &other).topLeft(),
                 other.windowHandle()->mapToGlobal(fieldRect.topLeft()));
    plain.keyboard->show();
    QTRY_COMPARE(plain.keyboard->frameGeometry().top(), global(fieldRect, &other).bottom() + 1);
    QCOMPARE(placementFault(plain.keyboard->frameGeometry(), global(fieldRect, &other),
                            global(cursorRect, &other), available),
             QString());
}

void tst_Placer::hostDeletesInsideAMove_data()
{
    // What starts the placement: place(), the host showing the keyboard, the keyboard growing
    // (the keypad), its screen's free area changing. What host code deletes, from a modal loop
    // that it opens in the keyboard's Move event or in a receiver of aboutToPlace().
    QTest::addColumn<QString>("occasion");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<bool>("fromSignal");
    for (const char *occasion : { "place", "show", "grow", "screen" }) {
        for (const char *deleted : { "placer", "keyboard", "field window" }) {
            for (const bool fromSignal : { false, true }) {
                // place() is the caller's own: the placer emits nothing for it.
                if (fromSignal && qstrcmp(occasion, "place") == 0)
                    continue;
                QTest::addRow("%s, %s deleted in %s", occasion, deleted,
                              fromSignal ? "aboutToPlace" : "the move")
                    << occasion << deleted << fromSignal;
            }
        }
    }
}

void tst_Placer::hostDeletesInsideAMove()
{
    QFETCH(QString, occasion);
    QFETCH(QString, deleted);
    QFETCH(bool, fromSignal);
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    const auto restore = qScopeGuard([&] {
        if (screen->availableGeometry() != available) {
            setFreeArea(screen, available);
            QTRY_COMPARE(screen->availableGeometry(), available);
        }
    });
    Rig plain;
    plain.build();
    // Away from the screen's edges, so that a wider keyboard moves.
    plain.host->setGeometry(
        QRect(available.topLeft() + QPoint(available.width() / 2 - 200, 20), QSize(400, 200)));
    plain.host->show();
    QVERIFY(QTest::qWaitForWindowExposed(plain.host.get()));
    QPointer<TapomatPlacer> placer(new TapomatPlacer(plain.keyboard.get()));
    const auto cleanup = qScopeGuard([&] { delete placer.data(); });
    placer->setField(1, fieldRect, cursorRect, plain.host->windowHandle());
    // Placed and shown first, but for the host to show it; then moved by the user, but to be
    // grown, so that the placement moves it (a hidden window gets no Move event). For place(),
    // over the next field.
    if (occasion == QLatin1String("show")) {
        plain.keyboard->move(global(fieldRect, plain.host.get()).topLeft());
    } else {
        QVERIFY(placer->place());
        plain.showKeyboard();
        settle();
        if (occasion != QLatin1String("grow"))
            plain.keyboard->move(plain.keyboard->pos() + QPoint(5, 7));
        settle();
        if (occasion == QLatin1String("place"))
            placer->setField(2, fieldRect, cursorRect, plain.host->windowHandle());
    }

    bool inside = false;
    DialogCloser closer;
    auto hostCode = [&] {
        inside = true;
        QDialog dialog;
        closer.closeNext<QDialog>(DialogCloser::Reject, [&](QDialog *) {
            // A widget cannot be deleted inside an event of its own; deleteLater() waits until
            // the event is done.
            if (deleted == QLatin1String("placer"))
                delete placer.data();
            else if (deleted == QLatin1String("keyboard"))
                plain.keyboard->deleteLater();
            else
                plain.host.reset();
        });
        dialog.exec();
    };
    EventHook hook(plain.keyboard.get(), QEvent::Move, hostCode, true);
    bool signalArmed = fromSignal;
    QObject::connect(placer, &TapomatPlacer::aboutToPlace, [&] {
        if (signalArmed) {
            signalArmed = false;
            hostCode();
        }
    });
    hook.armed = !fromSignal;

    bool placerStands = true;
    if (occasion == QLatin1String("place")) {
        placerStands = placer->place();
    } else if (occasion == QLatin1String("show")) {
        plain.keyboard->show();
    } else if (occasion == QLatin1String("grow")) {
        plain.keyboard->resize(plain.keyboard->size() + QSize(40, 20));
    } else {
        setFreeArea(screen, available.adjusted(0, 0, 0, -20));
    }
    QTRY_VERIFY(inside);
    settle();
    QCOMPARE(placer.isNull(), deleted == QLatin1String("placer"));
    if (occasion == QLatin1String("place"))
        QCOMPARE(placerStands, !placer.isNull());

    // What is left goes on without what was deleted: nothing is placed for a field whose
    // window went, nor for a keyboard that went.
    if (placer) {
        QCOMPARE(placer->keyboard(), plain.keyboard.get());
        QCOMPARE(placer->hasField(), deleted != QLatin1String("field window"));
        QVERIFY(placer->place());
    }
    if (plain.keyboard) {
        plain.keyboard->hide();
        plain.keyboard->show();
        settle();
    }
}

// The user has moved the keyboard; then a panel takes the bottom of the screen, where the
// keyboard is: the keyboard is placed again by the rule inside what is left.
void tst_Placer::freeAreaChangesUnderAMovedKeyboard()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    const auto restore = qScopeGuard([&] {
        setFreeArea(screen, available);
        QTRY_COMPARE(screen->availableGeometry(), available);
    });
    Rig plain;
    plain.build();
    plain.host->setGeometry(QRect(available.topLeft() + QPoint(20, 20), QSize(400, 200)));
    plain.host->show();
    QVERIFY(QTest::qWaitForWindowExposed(plain.host.get()));
    TapomatPlacer placer(plain.keyboard.get());
    placer.setField(1, fieldRect, cursorRect, plain.host->windowHandle());
    QVERIFY(placer.place());
    plain.showKeyboard();
    settle();
    const QRect frame = plain.keyboard->frameGeometry();
    const QPoint bottom(frame.left(), available.bottom() + 1 - frame.height());
    plain.keyboard->move(bottom + plain.keyboard->pos() - frame.topLeft());
    QTRY_COMPARE(plain.keyboard->frameGeometry().topLeft(), bottom);
    // Placing for the same field keeps the user's spot.
    QVERIFY(placer.place());
    settle();
    QCOMPARE(plain.keyboard->frameGeometry().topLeft(), bottom);

    const QRect panelled = available.adjusted(0, 0, 0, -frame.height() / 2);
    setFreeArea(screen, panelled);
    QTRY_COMPARE(screen->availableGeometry(), panelled);
    QTRY_VERIFY(panelled.contains(plain.keyboard->frameGeometry()));
    QCOMPARE(placementFault(plain.keyboard->frameGeometry(), global(fieldRect, plain.host.get()),
                            global(cursorRect, plain.host.get()), panelled),
             QString());
    QCOMPARE(plain.keyboard->frameGeometry().top(),
             global(fieldRect, plain.host.get()).bottom() + 1);
}

QTEST_MAIN(tst_Placer)
#include "tst_placer.moc"
