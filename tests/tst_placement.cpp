// SPDX-License-Identifier: BSD-3-Clause
#include "placementchecks.h"
#include "tapomatautoshow.h"
#include "tapomatplacement.h"

#include <QtTest>

namespace {

// A keyboard window as a window manager handles it: the window itself, and once framed the
// frame around it (4 px at the sides and bottom, a 24 px title bar). The frame goes where a
// placement puts it; a late frame grows around the window where it is.
struct KeyboardWindow
{
    // The client area alone, without the frame. Framing leaves it unchanged, so only a move or a
    // resize alters it.
    QRect window { 0, 0, 448, 171 };
    bool framed = false;

    // Derived on each call, so it cannot disagree with window. Framed, 448x171 becomes 456x199: 4
    // + 4 px wider and 24 + 4 px taller, with the top left corner 4 px left of the window's and 24
    // px above it.
    QRect frame() const
    {
        return framed ? window.adjusted(-4, -24, 4, 4) : window;
    }
    // Undoes the offset that frame() adds, so that frame().topLeft() equals corner afterwards. For
    // corner 0,80 a framed window goes to 4,104, and its frame starts at 0,80 again.
    void moveFrameTo(const QPoint &corner)
    {
        window.moveTopLeft(framed ? corner + QPoint(4, 24) : corner);
    }
};

// A field at 100,50 gets a cursor at 110,55. The offset ignores the field's size, so in a 1x1
// field the cursor lies outside the field.
QRect cursorIn(const QRect &field)
{
    return QRect(field.topLeft() + QPoint(10, 5), QSize(1, 20));
}

// Numbers that are missing or cannot be read become 0, because value() gives an empty string past
// the end of the list and toInt() gives 0 for it. "30,40" thus reads as 30,40 with size 0x0.
QRect rectFrom(const QString &numbers)
{
    const QStringList n = numbers.split(QLatin1Char(','));
    return QRect(n.value(0).toInt(), n.value(1).toInt(), n.value(2).toInt(), n.value(3).toInt());
}

// Goes through rectFrom(), whose zero width and height do not matter here, as only x and y are
// used.
QPoint pointFrom(const QString &numbers)
{
    const QRect r = rectFrom(numbers);
    return QPoint(r.x(), r.y());
}

} // namespace

// TapomatPlacement: the placement rule, and the memory that decides between the rule and
// where the user put the keyboard, without any window.
class tst_Placement : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls each _data slot before the slot it is named after, then runs that slot once
    // for every row added.
    void rule_data();
    void rule();
    void promise_data();
    void promise();
    void memory_data();
    void memory();
};

// Many rows come in pairs one pixel apart, to pin the limits. A field at y 279 ends at 309, and
// 309 + 171 = 480 just fits the screen; at y 280 the keyboard would end at 481, so it goes above,
// at 280 - 171 = 109. Under the panel, 194 - 171 = 23 is above the free area's top of 24, and
// below would end at 485, so the keyboard goes beside the field, at x 300.
void tst_Placement::rule_data()
{
    // The names and types here must match the QFETCH lines in rule(), and the order must match the
    // values streamed into each new row.
    QTest::addColumn<QRect>("field");
    QTest::addColumn<QRect>("cursor");
    QTest::addColumn<QSize>("keyboard");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");

    struct Row
    {
        const char *name;
        QRect field;
        QRect cursor;
        QSize keyboard;
        QRect available;
        QRect expected;
    };
    // Expected x values follow from this width and QRect::center(), which rounds down here: a
    // field from 300 to 499 has its centre at 399, and 399 - 224 = 175. Results outside the free
    // area are pulled back to its edge, as 800 - 448 = 352 on the right.
    const QSize kb(448, 171);
    const QRect handheld(0, 0, 800, 480);
    const QRect panel(0, 24, 800, 456); // a panel along the top edge
    // Starts at x 800, so a result worked out from 0 instead of from the screen's own left edge
    // shows up as wrong.
    const QRect second(800, 0, 1024, 768);
    // clang-format off
    const Row rows[] = {
        { "below",                       { 100, 50, 200, 30 },   { 110, 55, 1, 20 },   kb, handheld, { 0, 80, 448, 171 } },
        { "below, centred on the field", { 300, 50, 200, 30 },   { 310, 55, 1, 20 },   kb, handheld, { 175, 80, 448, 171 } },
        { "below, right edge",           { 700, 50, 100, 30 },   { 710, 55, 1, 20 },   kb, handheld, { 352, 80, 448, 171 } },
        { "just fits below",             { 100, 279, 200, 30 },  { 110, 284, 1, 20 },  kb, handheld, { 0, 309, 448, 171 } },
        { "above",                       { 100, 280, 200, 30 },  { 110, 285, 1, 20 },  kb, handheld, { 0, 109, 448, 171 } },
        { "above, at the bottom",        { 100, 450, 200, 30 },  { 110, 455, 1, 20 },  kb, handheld, { 0, 279, 448, 171 } },
        { "just fits above",             { 100, 171, 200, 140 }, { 110, 176, 1, 20 },  kb, handheld, { 0, 0, 448, 171 } },
        { "above, under a panel",        { 100, 400, 200, 30 },  { 110, 405, 1, 20 },  kb, panel,    { 0, 229, 448, 171 } },
        { "no room above under a panel", { 100, 194, 200, 120 }, { 110, 200, 1, 20 },  kb, panel,    { 300, 309, 448, 171 } },
        { "beside the field, left",      { 500, 100, 200, 300 }, { 510, 110, 1, 20 },  kb, handheld, { 52, 309, 448, 171 } },
        { "beside, the nearer side",     { 350, 100, 100, 300 }, { 360, 110, 1, 20 },  { 300, 171 }, handheld, { 50, 309, 300, 171 } },
        // Fields too wide to leave room beside them: the cursor stays uncovered.
        { "tall field, cursor at top",   { 100, 20, 600, 440 },  { 300, 30, 1, 20 },   kb, handheld, { 175, 309, 448, 171 } },
        { "tall field, cursor low",      { 100, 20, 600, 440 },  { 300, 400, 1, 20 },  kb, handheld, { 175, 0, 448, 171 } },
        { "middle of a handheld, keypad shown", { 11, 237, 260, 30 }, { 15, 241, 1, 21 }, { 633, 245 }, handheld, { 16, 235, 633, 245 } },
        { "moved right of the cursor",   { 270, 225, 260, 30 },  { 274, 229, 1, 22 },  { 479, 260 }, handheld, { 275, 220, 479, 260 } },
        { "moved left of the cursor",    { 270, 225, 260, 30 },  { 520, 229, 1, 22 },  { 479, 260 }, handheld, { 41, 220, 479, 260 } },
        { "cursor covered everywhere",   { 100, 20, 600, 440 },  { 400, 100, 1, 300 }, kb, handheld, { 175, 309, 448, 171 } },
        { "no cursor",                   { 100, 20, 600, 440 },  { },                  kb, handheld, { 175, 309, 448, 171 } },
        { "field taller than the screen", { 100, -100, 600, 900 }, { 110, 10, 1, 20 }, kb, handheld, { 175, 309, 448, 171 } },
        { "second screen",               { 1000, 600, 300, 30 }, { 1010, 605, 1, 20 }, kb, second,   { 925, 429, 448, 171 } },
        { "second screen, left edge",    { 800, 10, 100, 30 },   { 810, 15, 1, 20 },   kb, second,   { 800, 40, 448, 171 } },
        { "field above the screen",      { 100, -500, 200, 30 }, { 110, -495, 1, 20 }, kb, handheld, { 0, 0, 448, 171 } },
        { "field just above the screen", { 100, -31, 200, 30 },  { 110, -26, 1, 20 },  kb, handheld, { 0, 0, 448, 171 } },
        { "field below the screen",      { 100, 900, 200, 30 },  { 110, 905, 1, 20 },  kb, handheld, { 0, 309, 448, 171 } },
        { "field under a top panel",     { 100, 0, 200, 20 },    { 110, 2, 1, 16 },    kb, panel,    { 0, 24, 448, 171 } },
        { "field off to the right",      { 900, 50, 200, 30 },   { 910, 55, 1, 20 },   kb, handheld, { 352, 80, 448, 171 } },
        { "keyboard wider than screen",  { 100, 50, 200, 30 },   { 110, 55, 1, 20 },   { 900, 171 }, handheld, { 0, 80, 900, 171 } },
        { "keyboard larger than screen", { 100, 50, 200, 30 },   { 110, 55, 1, 20 },   { 900, 600 }, handheld, { 0, 0, 900, 600 } },
    };
    // clang-format on
    for (const Row &row : rows)
        QTest::newRow(row.name) << row.field << row.cursor << row.keyboard << row.available
                                << row.expected;
}

void tst_Placement::rule()
{
    QFETCH(QRect, field);
    QFETCH(QRect, cursor);
    QFETCH(QSize, keyboard);
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    const QRect placed = TapomatPlacement::placement(field, cursor, keyboard, available);
    QCOMPARE(placed, expected);
    // A keyboard larger than the free area cannot be inside it, so the 900 px wide ones are held
    // to their expected rectangle only.
    if (keyboard.width() <= available.width() && keyboard.height() <= available.height())
        QVERIFY(available.contains(placed));
    // The helper's own entry point follows the same rule.
    QCOMPARE(TapomatAutoShow::placement(field, cursor, keyboard, available), placed);
}

void tst_Placement::promise_data()
{
    QTest::addColumn<QSize>("keyboard");
    QTest::addColumn<QRect>("available");
    QTest::newRow("handheld") << QSize(448, 171) << QRect(0, 0, 800, 480);
    QTest::newRow("keypad, under a panel") << QSize(631, 243) << QRect(0, 24, 800, 456);
    QTest::newRow("second screen") << QSize(471, 167) << QRect(800, 0, 1024, 768);
    // Leaves the keyboard only 9 px of play across and 77 px up and down, so it often cannot avoid
    // the field and the weaker promise about the cursor is what gets tested.
    QTest::newRow("cramped") << QSize(471, 195) << QRect(0, 0, 480, 272);
}

// Makes no use of expected rectangles: placementFault() judges each result and returns an empty
// string when it has nothing to report. A row tries 4 sizes at 46 x 38 positions with 2 cursors,
// 13984 placements.
void tst_Placement::promise()
{
    // Fields of every size anywhere on and off the screen, the cursor at their start or
    // further in: the keyboard stays on the free area, off the field where it can, else off
    // the cursor where it can.
    QFETCH(QSize, keyboard);
    QFETCH(QRect, available);
    // From a field smaller than its cursor to one taller than any screen in the table.
    const QSize sizes[] = { { 1, 1 }, { 200, 30 }, { 300, 300 }, { 700, 900 } };
    for (const QSize &size : sizes) {
        // The ranges take even the 700x900 field wholly off each screen on every side: at y -1000
        // it ends above 0, and at x 2389, the last step, it starts right of the second screen's
        // edge at 1824.
        for (int y = -1000; y < 1800; y += 61) {
            for (int x = -1200; x < 2400; x += 97) {
                const QRect field(QPoint(x, y), size);
                // The second cursor starts at the field's centre and is cut to the field, so a
                // 200x30 field leaves it about half the field's height instead of 20 px.
                for (const QRect &cursor :
                     { cursorIn(field), QRect(field.center(), QSize(1, 20)) & field }) {
                    // QFAIL leaves the slot, so a row reports its first fault only.
                    const QString fault = placementFault(
                        TapomatPlacement::placement(field, cursor, keyboard, available), field,
                        cursor, available);
                    if (!fault.isEmpty())
                        QFAIL(qPrintable(fault));
                }
            }
        }
    }
}

void tst_Placement::memory_data()
{
    // The keyboard starts hidden at 0,0 (448x171, no frame yet) for a field on a screen.
    QTest::addColumn<QRect>("field");
    QTest::addColumn<QRect>("available");
    // What happens, in order: show (the keyboard is shown for the field: place()); frame
    // (the window manager frames it late, around the window); drag:dx,dy (the user moves
    // it); grow:dw,dh (it is resized where it is, as by the keypad); expose (its window is
    // exposed unchanged); the last three each followed by keyboardChanged(), as a host does
    // on the window's events; moveField:dx,dy (the field moves); field:x,y,w,h (another
    // field); screen:x,y,w,h (the field's screen changes its free area: screenChanged());
    // adopt (setPlaced() where the keyboard is); copy (the placement replaced by a copy).
    QTest::addColumn<QString>("steps");
    // The keyboard's frame at the end.
    QTest::addColumn<QRect>("expected");

    // The steps are plain text here and become a QString when the row is added, to match the
    // column's type.
    struct Row
    {
        const char *name;
        QRect field;
        QRect available;
        const char *steps;
        QRect expected;
    };
    // The rule puts the keyboard below this field, at 0,80: centring would give 199 - 224 = -25,
    // which is pulled to the left edge.
    const QRect top(100, 50, 200, 30);
    // Below this field the keyboard would end at 330 + 171 = 501, past 480, so it goes above, at
    // 275,129. A resize therefore shows in y: grown by 60 it needs 300 - 231 = 69 to stay off the
    // field, unless the user has moved it.
    const QRect low(400, 300, 200, 30);
    const QRect handheld(0, 0, 800, 480);
    const QRect second(800, 0, 1024, 768);
    // clang-format off
    const Row rows[] = {
        { "first show",                       top, handheld, "show",                              { 0, 80, 448, 171 } },
        { "late frame",                       top, handheld, "show frame",                        { 0, 80, 456, 199 } },
        { "late frame, shown again",          top, handheld, "show frame show",                   { 0, 80, 456, 199 } },
        { "user move",                        top, handheld, "show drag:30,40",                   { 30, 120, 448, 171 } },
        { "user move, shown again",           top, handheld, "show drag:30,40 show",              { 30, 120, 448, 171 } },
        { "user move of a framed keyboard",   top, handheld, "show frame drag:30,40 show",        { 30, 120, 456, 199 } },
        { "user move, another field",         top, handheld, "show drag:30,40 field:400,300,200,30 show",
                                                                                                  { 275, 129, 448, 171 } },
        { "keypad resize",                    low, handheld, "show grow:0,60",                    { 275, 69, 448, 231 } },
        { "keypad resize of a framed keyboard", low, handheld, "show frame grow:0,60",            { 271, 41, 456, 259 } },
        { "keypad resize after a user move",  low, handheld, "show drag:-20,-10 grow:0,60",       { 255, 119, 448, 231 } },
        { "exposed, nothing changed",         top, handheld, "show expose",                       { 0, 80, 448, 171 } },
        { "field moved, keyboard untouched",  top, handheld, "show moveField:0,200 expose",       { 0, 80, 448, 171 } },
        { "field moved, shown again",         top, handheld, "show moveField:0,200 show",         { 0, 280, 448, 171 } },
        { "field moved after a user move",    top, handheld, "show drag:30,40 moveField:0,200 show",
                                                                                                  { 30, 120, 448, 171 } },
        { "screen change",                    top, handheld, "show screen:50,0,750,480 show",     { 50, 80, 448, 171 } },
        { "screen change after a user move",  top, handheld, "show drag:30,40 screen:50,0,750,480 show",
                                                                                                  { 50, 80, 448, 171 } },
        { "field's screen gone",              { 900, 50, 200, 30 }, second, "show screen:0,0,800,480 show",
                                                                                                  { 352, 80, 448, 171 } },
        { "taken over, untouched",            top, handheld, "adopt expose",                      { 0, 0, 448, 171 } },
        { "taken over, then resized",         top, handheld, "adopt grow:0,60",                   { 0, 80, 448, 231 } },
        { "taken over, shown again",          top, handheld, "adopt show",                        { 0, 80, 448, 171 } },
        { "user move kept by a copy",         top, handheld, "show drag:30,40 copy show",         { 30, 120, 448, 171 } },
    };
    // clang-format on
    for (const Row &row : rows)
        QTest::newRow(row.name) << row.field << row.available << QString::fromLatin1(row.steps)
                                << row.expected;
}

// Plays the steps of a row against a new placement and a simulated window, so nothing is
// remembered from one row to the next.
void tst_Placement::memory()
{
    QFETCH(QRect, field);
    QFETCH(QRect, available);
    QFETCH(QString, steps);
    QFETCH(QRect, expected);

    TapomatPlacement placement;
    KeyboardWindow keyboard;
    // Tells the placement which field it is dealing with. A field that moves keeps its id, and
    // with it the user's position; another field gets a new one.
    quintptr fieldId = 1;
    // Captures by reference, so each call sees the field, id and free area as the latest steps
    // left them. Only the top left corner of the answer is applied; the size stays the window's
    // own.
    auto changed = [&] {
        keyboard.moveFrameTo(placement
                                 .keyboardChanged(fieldId, field, cursorIn(field), keyboard.window,
                                                  keyboard.frame(), available)
                                 .topLeft());
    };
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        // A step without a colon, such as "show", is all name and leaves numbers empty. Spaces
        // separate steps, so a step's numbers must not contain any.
        const QString name = step.section(QLatin1Char(':'), 0, 0);
        const QString numbers = step.section(QLatin1Char(':'), 1);
        if (name == QLatin1String("show")) {
            keyboard.moveFrameTo(placement
                                     .place(fieldId, field, cursorIn(field), keyboard.window,
                                            keyboard.frame(), available)
                                     .topLeft());
        } else if (name == QLatin1String("frame")) {
            // Set before changed(), so that the placement is told of the frame as it has grown.
            // After "show" at 0,80 that frame is at -4,56, and the answer brings it back to 0,80.
            keyboard.framed = true;
            changed();
        } else if (name == QLatin1String("drag")) {
            // Moves the window directly, not through a placement, so the placement can learn of
            // the user's move only from the rectangles that changed() passes.
            keyboard.window.translate(pointFrom(numbers));
            changed();
        } else if (name == QLatin1String("grow")) {
            const QPoint by = pointFrom(numbers);
            // setSize() keeps the top left corner, so the window grows to the right and downwards.
            keyboard.window.setSize(keyboard.window.size() + QSize(by.x(), by.y()));
            changed();
        } else if (name == QLatin1String("expose")) {
            changed();
        } else if (name == QLatin1String("moveField")) {
            // The placement is not told: the keyboard stays where it is until a later step passes
            // the new field rectangle.
            field.translate(pointFrom(numbers));
        } else if (name == QLatin1String("field")) {
            field = rectFrom(numbers);
            // The new id makes this another field, for which a position the user chose earlier no
            // longer counts.
            ++fieldId;
        } else if (name == QLatin1String("screen")) {
            available = rectFrom(numbers);
            // Drops the user's position but moves nothing; the next show applies the rule to the
            // new free area. After a drag to 30,120 and a free area starting at x 50, that gives
            // 50,80.
            placement.screenChanged();
        } else if (name == QLatin1String("adopt")) {
            // Records the present frame as a placed one, without moving it. A later resize then
            // follows the rule as for an untouched keyboard: from 0,0 to 0,80.
            placement.setPlaced(fieldId, keyboard.frame());
        } else if (name == QLatin1String("copy")) {
            const TapomatPlacement copy(placement);
            // Cleared in between, so that the user's position can come back only from the copy.
            placement = TapomatPlacement();
            placement = copy;
        } else {
            // Stops the row, so that a misspelt step is not passed over in silence.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
    // Compares the frame, not the window, so both the position and the size with any frame must be
    // right.
    QCOMPARE(keyboard.frame(), expected);
}

// The moc file included after this holds the meta-object code for the class, which is needed here
// because the class is declared in a source file and not in a header. It must come after the class
// definition.
QTEST_MAIN(tst_Placement)
#include "tst_placement.moc"
