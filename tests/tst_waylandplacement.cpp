// SPDX-License-Identifier: BSD-3-Clause
// Where the keyboard may go as a popup on Wayland, where a popup's position is relative to its
// parent window and no client learns where a window is on the output: the field and the free
// area in the parent's coordinates, and the placement made from them, which must lie on the
// output wherever the compositor put the parent as it places windows (tiled or full screen at
// its corner, floating dialogs centred), so that the compositor never moves it over the field.
#include "placementchecks.h"
#include "tapomatplacement.h"
#include "waylandplacement.h"

#include <QtTest>

using TapomatInternal::WaylandArea;
using TapomatInternal::waylandArea;

class tst_WaylandPlacement : public QObject
{
    Q_OBJECT
private slots:
    void area_data();
    void area();
};

void tst_WaylandPlacement::area_data()
{
    QTest::addColumn<QRect>("field");
    QTest::addColumn<QRect>("cursor");
    QTest::addColumn<QSize>("fieldWindow");
    QTest::addColumn<bool>("inParent");
    QTest::addColumn<QSize>("parent");
    QTest::addColumn<QSize>("output");
    QTest::addColumn<QSize>("keyboard");
    // Where the compositor put the parent on the output, which the client is not told.
    QTest::addColumn<QPoint>("parentAt");
    QTest::addColumn<QRect>("wantField");
    QTest::addColumn<QRect>("wantAvailable");

    const QSize output(800, 480);
    const QSize small(480, 272);
    const QSize keyboard(471, 167);
    const QRect top(10, 10, 300, 30);
    const QRect topCursor(20, 15, 1, 20);
    QTest::newRow("full screen, field at the top")
        << top << topCursor << output << true << output << output << keyboard << QPoint(0, 0) << top
        << QRect(0, 0, 800, 480);
    const QRect bottom(10, 440, 300, 30);
    QTest::newRow("maximised, field at the bottom")
        << bottom << QRect(20, 445, 1, 20) << output << true << output << output << keyboard
        << QPoint(0, 0) << bottom << QRect(0, 0, 800, 480);
    QTest::newRow("480x272, the keyboard just fits")
        << QRect(5, 100, 300, 30) << QRect(8, 105, 1, 20) << small << true << small << small
        << keyboard << QPoint(0, 0) << QRect(5, 100, 300, 30) << QRect(0, 0, 480, 272);
    // A tiled window beside another, the keyboard fitting in it: kept inside it.
    QTest::newRow("tiled half of the output")
        << QRect(5, 200, 200, 30) << QRect(10, 205, 1, 20) << QSize(400, 480) << true
        << QSize(400, 480) << output << QSize(380, 167) << QPoint(400, 0) << QRect(5, 200, 200, 30)
        << QRect(0, 0, 400, 480);
    // A focused dialog smaller than the keyboard: the output around it, as it lies centred.
    QTest::newRow("dialog smaller than the keyboard")
        << QRect(9, 9, 222, 30) << QRect(12, 14, 1, 20) << QSize(240, 80) << true << QSize(240, 80)
        << output << keyboard << QPoint(280, 200) << QRect(9, 9, 222, 30)
        << QRect(-280, -200, 800, 480);
    QTest::newRow("dialog smaller than the keyboard, 480x272")
        << QRect(9, 9, 222, 30) << QRect(12, 14, 1, 20) << QSize(240, 80) << true << QSize(240, 80)
        << small << keyboard << QPoint(120, 96) << QRect(9, 9, 222, 30)
        << QRect(-120, -96, 480, 272);
    // A dialog over the full-screen parent, unfocused: its whole rectangle, centred, stays clear.
    QTest::newRow("field in a dialog over the full-screen parent")
        << QRect(9, 9, 222, 30) << QRect(12, 14, 1, 20) << QSize(240, 80) << false << output
        << output << keyboard << QPoint(0, 0) << QRect(280, 200, 240, 80) << QRect(0, 0, 800, 480);
    QTest::newRow("field in a dialog over the full-screen parent, 480x272")
        << QRect(9, 9, 222, 30) << QRect(12, 14, 1, 20) << QSize(240, 80) << false << small << small
        << keyboard << QPoint(0, 0) << QRect(120, 96, 240, 80) << QRect(0, 0, 480, 272);
    // Larger than the output, a window lies at its corner.
    QTest::newRow("field in a window larger than the output")
        << QRect(9, 400, 222, 30) << QRect(12, 405, 1, 20) << QSize(900, 600) << false << output
        << output << keyboard << QPoint(0, 0) << QRect(0, 0, 900, 600) << QRect(0, 0, 800, 480);
}

void tst_WaylandPlacement::area()
{
    QFETCH(QRect, field);
    QFETCH(QRect, cursor);
    QFETCH(QSize, fieldWindow);
    QFETCH(bool, inParent);
    QFETCH(QSize, parent);
    QFETCH(QSize, output);
    QFETCH(QSize, keyboard);
    QFETCH(QPoint, parentAt);
    QFETCH(QRect, wantField);
    QFETCH(QRect, wantAvailable);

    const WaylandArea area
        = waylandArea(field, cursor, fieldWindow, inParent, parent, output, keyboard);
    QCOMPARE(area.field, wantField);
    QCOMPARE(area.available, wantAvailable);
    // The cursor moves with its window and never leaves the field.
    QVERIFY2(area.cursor.isEmpty() || wantField.contains(area.cursor), "cursor off the field");
    QCOMPARE(area.cursor.size(), cursor.size());
    if (inParent)
        QCOMPARE(area.cursor, cursor);

    const QRect placed
        = TapomatPlacement::placement(area.field, area.cursor, keyboard, area.available);
    QCOMPARE(placementFault(placed, area.field, area.cursor, area.available), QString());
    // Where the compositor shows it: whole on the output, nothing for it to flip or slide.
    const QRect onOutput = placed.translated(parentAt);
    QVERIFY2(QRect(QPoint(0, 0), output).contains(onOutput),
             qPrintable(QStringLiteral("keyboard at %1,%2 %3x%4 off the output")
                            .arg(onOutput.x())
                            .arg(onOutput.y())
                            .arg(onOutput.width())
                            .arg(onOutput.height())));
}

QTEST_MAIN(tst_WaylandPlacement)
#include "tst_waylandplacement.moc"
