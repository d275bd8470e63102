#include "floor.h"

#include <initializer_list>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QLocale>
#include <QSet>
#include <QSlider>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace Floor;

struct Key
{
    const char *name;
    const char *label;
};

// The shape being built and the form properties its keys get (none for a floor).
Shape building = Shape::Library;
int buildingProperties = 0;

QSet<QString> names(std::initializer_list<const char *> list)
{
    QSet<QString> set;
    for (const char *name : list)
        set.insert(QLatin1String(name));
    return set;
}

void giveFormProperties(QToolButton *key, const QString &name)
{
    static const QSet<QString> smallLibrary
        = names({ "btnPrint", "btnDel", "btnXTKU", "btnNumLock", "btnPgU", "btnPgD", "btnHome_2",
                  "btnHome", "btnEnd", "btnIns" });
    static const QSet<QString> mediumLibrary = names(
        { "btnEsc",    "btnF1",       "btnF2",          "btnF3",     "btnF4",     "btnF5",
          "btnF6",     "btnF7",       "btnF8",          "btnF9",     "btnF10",    "btnF11",
          "btnF12",    "btnSpace",    "btnArrowU",      "btnArrowD", "btnArrowL", "btnArrowR",
          "btnDivide", "btnMultiply", "btnSubtraction", "btnNum0",   "btnNum1",   "btnNum2",
          "btnNum3",   "btnNum4",     "btnNum5",        "btnNum6",   "btnNum7",   "btnNum8",
          "btnNum9",   "btnSum",      "btnNumDot" });
    static const QSet<QString> smallDemo
        = names({ "btnPrint", "btnHome_2", "btnPgU_2", "btnIns", "btnHome", "btnPgU", "btnDel",
                  "btnEnd", "btnPgD", "btnEnter", "btnNumLock" });
    static const QSet<QString> russian = names(
        { "btnQ",        "btnW",     "btnE",      "btnR",        "btnT",           "btnY",
          "btnU",        "btnI",     "btnO",      "btnP",        "btnStartSquare", "btnCloseSquare",
          "btnFwdSlash", "btnA",     "btnS",      "btnD",        "btnF",           "btnG",
          "btnH",        "btnJ",     "btnK",      "btnL",        "btnSemiColon",   "btnSp",
          "btnZ",        "btnX",     "btnC",      "btnV",        "btnB",           "btnN",
          "btnM",        "btnComma", "btnPeriod", "btnBcwdSlash" });
    static const QSet<QString> checkable
        = names({ "btnCaps", "btnShiftLeft", "btnShiftRight", "btnCtrlLeft", "btnAltLeft" });
    static const QSet<QString> disabled = names({ "btnNumLock", "btnHome_2", "btnPgU_2" });
    static const QHash<QString, QString> icons = {
        { QStringLiteral("btnArrowU"), QStringLiteral(":/myresources/upIcon") },
        { QStringLiteral("btnArrowD"), QStringLiteral(":/myresources/downIcon") },
        { QStringLiteral("btnArrowL"), QStringLiteral(":/myresources/leftIcon") },
        { QStringLiteral("btnArrowR"), QStringLiteral(":/myresources/rightIcon") },
    };
    static int code = 0;
    const int properties = buildingProperties;
    const bool library = building == Shape::Library;

    if (properties & States)
        key->setEnabled(!disabled.contains(name));
    if (properties & SizePolicies) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        if (name == QLatin1String("btnCtrlLeft") || name == QLatin1String("btnAltLeft"))
            policy = QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        else if (name == QLatin1String("btnSpace"))
            policy = QSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
        key->setSizePolicy(policy);
    }
    if (properties & Fonts) {
        QFont font;
        if (library)
            font.setPointSize(smallLibrary.contains(name)        ? 6
                                  : mediumLibrary.contains(name) ? 8
                                                                 : 11);
        else
            font.setPointSize(smallDemo.contains(name) ? 6 : 8);
        key->setFont(font);
    }
    if ((properties & Locales) && library && russian.contains(name))
        key->setLocale(QLocale(QLocale::Russian, QLocale::RussianFederation));
    if (properties & AccessibleNames)
        key->setAccessibleName(QStringLiteral("0x") + QString::number(++code % 99 + 1, 16));
    if (properties & Icons) {
        const auto icon = icons.constFind(name);
        if (icon != icons.constEnd()) {
            QIcon arrow;
            arrow.addFile(icon.value(), QSize(), QIcon::Normal, QIcon::Off);
            key->setIcon(arrow);
        }
    }
    if (properties & States) {
        key->setCheckable(checkable.contains(name));
        key->setAutoRepeat(true);
    }
}

QToolButton *key(QWidget *parent, const Key &k)
{
    auto *button = new QToolButton(parent);
    const QString name = QLatin1String(k.name);
    button->setObjectName(name);
    if (buildingProperties)
        giveFormProperties(button, name);
    button->setText(QString::fromUtf8(k.label));
    return button;
}

QHBoxLayout *row(QWidget *parent, int spacing, std::initializer_list<Key> keys)
{
    auto *layout = new QHBoxLayout();
    layout->setSpacing(spacing);
    for (const Key &k : keys)
        layout->addWidget(key(parent, k));
    return layout;
}

struct Cell
{
    Key key;
    int row, column, rowSpan, columnSpan;
};

void cells(QGridLayout *grid, QWidget *parent, std::initializer_list<Cell> items)
{
    for (const Cell &c : items)
        grid->addWidget(key(parent, c.key), c.row, c.column, c.rowSpan, c.columnSpan);
}

QSpacerItem *rowSpacer(int width, int height)
{
    return new QSpacerItem(width, height, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QHBoxLayout *functionRow(QWidget *w, bool withPrint)
{
    auto *layout = new QHBoxLayout();
    layout->setSpacing(2);
    layout->addWidget(key(w, { "btnEsc", "Esc" }));
    layout->addItem(rowSpacer(50, 22));
    layout->addLayout(
        row(w, 2, { { "btnF1", "F1" }, { "btnF2", "F2" }, { "btnF3", "F3" }, { "btnF4", "F4" } }));
    layout->addItem(rowSpacer(50, 16));
    layout->addLayout(
        row(w, 2, { { "btnF5", "F5" }, { "btnF6", "F6" }, { "btnF7", "F7" }, { "btnF8", "F8" } }));
    layout->addItem(rowSpacer(50, 17));
    QHBoxLayout *last = row(
        w, 2, { { "btnF9", "F9" }, { "btnF10", "F10" }, { "btnF11", "F11" }, { "btnF12", "F12" } });
    if (withPrint)
        last->addWidget(key(w, { "btnPrint", "PS" }));
    layout->addLayout(last);
    return layout;
}

QHBoxLayout *digitRow(QWidget *w, const char *backspace)
{
    return row(w, 0,
               { { "btnTilt", "`" },
                 { "btn1", "1" },
                 { "btn2", "2" },
                 { "btn3", "3" },
                 { "btn4", "4" },
                 { "btn5", "5" },
                 { "btn6", "6" },
                 { "btn7", "7" },
                 { "btn8", "8" },
                 { "btn9", "9" },
                 { "btn0", "0" },
                 { "btnHiphen", "-" },
                 { "btnAssign", "=" },
                 { "btnBackSpace", backspace } });
}

QHBoxLayout *shiftRow(QWidget *w, const char *left, const char *right)
{
    return row(w, 0,
               { { "btnShiftLeft", left },
                 { "btnZ", "z" },
                 { "btnX", "x" },
                 { "btnC", "c" },
                 { "btnV", "v" },
                 { "btnB", "b" },
                 { "btnN", "n" },
                 { "btnM", "m" },
                 { "btnComma", "," },
                 { "btnPeriod", "." },
                 { "btnBcwdSlash", "/" },
                 { "btnShiftRight", right } });
}

QHBoxLayout *tabRow(QWidget *w, const char *tab)
{
    return row(w, 0,
               { { "btnTab", tab },
                 { "btnQ", "q" },
                 { "btnW", "w" },
                 { "btnE", "e" },
                 { "btnR", "r" },
                 { "btnT", "t" },
                 { "btnY", "y" },
                 { "btnU", "u" },
                 { "btnI", "i" },
                 { "btnO", "o" },
                 { "btnP", "p" },
                 { "btnStartSquare", "[" },
                 { "btnCloseSquare", "]" },
                 { "btnFwdSlash", "\\" } });
}

const std::initializer_list<Key> homeRowLetters = {
    { "btnA", "a" }, { "btnS", "s" },         { "btnD", "d" },  { "btnF", "f" },
    { "btnG", "g" }, { "btnH", "h" },         { "btnJ", "j" },  { "btnK", "k" },
    { "btnL", "l" }, { "btnSemiColon", ";" }, { "btnSp", "'" },
};

// keyboard/tapomat.ui
// The keypad's frame with its empty grid, as both forms have it.
QFrame *keypadFrame(QWidget *w)
{
    auto *frame = new QFrame(w);
    frame->setObjectName(QStringLiteral("frameNumPad"));
    frame->setFrameShape(QFrame::NoFrame);
    auto *pad = new QGridLayout(frame);
    pad->setHorizontalSpacing(3);
    pad->setVerticalSpacing(0);
    return frame;
}

void buildLibrary(QWidget *w)
{
    auto *top = new QVBoxLayout(w);
    top->setSpacing(2);
    top->setContentsMargins(2, 2, 2, 2);
    auto *outer = new QGridLayout();
    outer->addLayout(functionRow(w, true), 0, 0, 1, 1);

    auto *main = new QGridLayout();
    main->setSpacing(3);
    main->addLayout(digitRow(w, "BS"), 0, 0, 1, 1);
    QHBoxLayout *home = row(w, 0, { { "btnCaps", " RU " } });
    home->setSizeConstraint(QLayout::SetMinimumSize);
    for (const Key &k : homeRowLetters)
        home->addWidget(key(w, k));
    home->addWidget(key(w, { "btnReturn", " Rt " }));
    home->addWidget(key(w, { "btnEnter", "En" }));
    main->addLayout(home, 2, 0, 1, 1);
    main->addLayout(shiftRow(w, " SH ", "Sh"), 3, 0, 1, 1);
    QHBoxLayout *bottom
        = row(w, 0, { { "btnCtrlLeft", " Ctrl " }, { "btnAltLeft", "Alt" }, { "btnSpace", "" } });
    auto *arrows = new QGridLayout();
    cells(arrows, w,
          { { { "btnArrowU", "" }, 1, 0, 1, 1 },
            { { "btnArrowR", "" }, 1, 3, 1, 1 },
            { { "btnArrowD", "" }, 1, 1, 1, 1 },
            { { "btnArrowL", "" }, 1, 2, 1, 1 },
            { { "btnDel", "Dl" }, 1, 4, 1, 1 },
            { { "btnXTKU", "P\nB" }, 1, 5, 1, 1 } });
    bottom->addLayout(arrows);
    bottom->addWidget(new QSlider(Qt::Horizontal, w));
    main->addLayout(bottom, 4, 0, 1, 1);
    main->addLayout(tabRow(w, "Tab"), 1, 0, 1, 1);
    outer->addLayout(main, 1, 0, 1, 1);

    auto *unused = new QHBoxLayout();
    unused->setSpacing(3);
    outer->addLayout(unused, 0, 1, 1, 1);

    QFrame *frame = keypadFrame(w);
    auto *pad = static_cast<QGridLayout *>(frame->layout());
    cells(pad, frame,
          { { { "btnDivide", "  / " }, 3, 2, 1, 1 },
            { { "btnMultiply", " * " }, 3, 3, 1, 1 },
            { { "btnSubtraction", "-" }, 3, 4, 1, 1 },
            { { "btnNum7", "7" }, 4, 0, 1, 1 },
            { { "btnNum8", "8" }, 4, 2, 1, 1 },
            { { "btnNum9", "9" }, 4, 3, 1, 1 },
            { { "btnNum4", "4" }, 5, 0, 1, 1 },
            { { "btnNum5", "5" }, 5, 2, 1, 1 },
            { { "btnNum6", "6" }, 5, 3, 1, 1 },
            { { "btnSum", "+" }, 4, 4, 2, 1 },
            { { "btnNum2", "2" }, 6, 2, 1, 1 },
            { { "btnNum3", "3" }, 6, 3, 1, 1 },
            { { "btnNum0", "0" }, 7, 0, 1, 3 },
            { { "btnNumDot", "." }, 7, 3, 1, 1 },
            { { "btnNumLock", "Num\nLock" }, 3, 0, 1, 1 },
            { { "btnPgU", "PU" }, 0, 0, 1, 1 },
            { { "btnPgD", "PD" }, 0, 2, 1, 1 },
            { { "btnHome_2", "S\nL" }, 0, 4, 1, 1 },
            { { "btnHome", "H" }, 1, 2, 1, 1 },
            { { "btnEnd", "E" }, 1, 3, 1, 1 },
            { { "btnIns", "I" }, 1, 4, 1, 1 } });
    auto *emptyGrid = new QGridLayout();
    emptyGrid->setHorizontalSpacing(3);
    emptyGrid->setVerticalSpacing(0);
    pad->addLayout(emptyGrid, 2, 2, 1, 1);
    pad->addLayout(new QVBoxLayout(), 1, 0, 1, 1);
    auto *check = new QCheckBox(frame);
    check->setChecked(true);
    check->setText(QStringLiteral("NP"));
    pad->addWidget(check, 2, 3, 1, 1);
    pad->addWidget(key(frame, { "btnNum1", "1" }), 6, 0, 1, 1);
    outer->addWidget(frame, 1, 2, 1, 1);
    outer->setRowStretch(0, 2);
    outer->setColumnStretch(0, 7);
    top->addLayout(outer);
    frame->setVisible(false);
}

// demo/tapomat.ui
void buildDemo(QWidget *w)
{
    auto *top = new QVBoxLayout(w);
    top->setSpacing(2);
    top->setContentsMargins(2, 2, 2, 2);
    auto *outer = new QGridLayout();
    outer->addLayout(functionRow(w, false), 0, 0, 1, 1);

    outer->addLayout(row(w, 3,
                         { { "btnPrint", "Print\nScreen" },
                           { "btnHome_2", "Scroll\nLock" },
                           { "btnPgU_2", "Pause\nBreak" } }),
                     0, 1, 1, 1);

    auto *side = new QVBoxLayout();
    auto *nav = new QGridLayout();
    nav->setHorizontalSpacing(3);
    nav->setVerticalSpacing(0);
    cells(nav, w,
          { { { "btnIns", "Insert" }, 0, 0, 1, 1 },
            { { "btnHome", "Home" }, 0, 1, 1, 1 },
            { { "btnPgU", "PgUP" }, 0, 2, 1, 1 },
            { { "btnDel", "Delete" }, 1, 0, 1, 1 },
            { { "btnEnd", "End" }, 1, 1, 1, 1 },
            { { "btnPgD", "PgDn" }, 1, 2, 1, 1 } });
    side->addLayout(nav);
    auto *check = new QCheckBox(w);
    check->setChecked(true);
    check->setText(QStringLiteral("Show Numeric Keypad"));
    side->addWidget(check);
    side->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *arrows = new QGridLayout();
    cells(arrows, w,
          { { { "btnArrowU", "" }, 0, 1, 1, 1 },
            { { "btnArrowL", "" }, 1, 0, 1, 1 },
            { { "btnArrowD", "" }, 1, 1, 1, 1 },
            { { "btnArrowR", "" }, 1, 2, 1, 1 } });
    side->addLayout(arrows);
    outer->addLayout(side, 1, 1, 1, 1);

    auto *main = new QGridLayout();
    main->setSpacing(3);
    main->addLayout(digitRow(w, "Backspace"), 0, 0, 1, 1);
    QHBoxLayout *home = row(w, 0, { { "btnCaps", "    Caps   " } });
    for (const Key &k : homeRowLetters)
        home->addWidget(key(w, k));
    home->addWidget(key(w, { "btnReturn", "    Return   " }));
    main->addLayout(home, 2, 0, 1, 1);
    main->addLayout(shiftRow(w, "     Shift     ", "     Shift      "), 3, 0, 1, 1);
    QHBoxLayout *bottom = row(
        w, 0,
        { { "btnCtrlLeft", "    Ctrl     " }, { "btnAltLeft", "   Alt  " }, { "btnSpace", "" } });
    bottom->addWidget(new QSlider(Qt::Horizontal, w));
    main->addLayout(bottom, 4, 0, 1, 1);
    main->addLayout(tabRow(w, "  Tab   "), 1, 0, 1, 1);
    outer->addLayout(main, 1, 0, 1, 1);

    QFrame *frame = keypadFrame(w);
    auto *pad = static_cast<QGridLayout *>(frame->layout());
    cells(pad, frame,
          { { { "btnDivide", "  / " }, 0, 1, 1, 1 },
            { { "btnMultiply", " * " }, 0, 2, 1, 1 },
            { { "btnSubtraction", "-" }, 0, 3, 1, 1 },
            { { "btnNum7", "7" }, 1, 0, 1, 1 },
            { { "btnNum8", "8" }, 1, 1, 1, 1 },
            { { "btnNum9", "9" }, 1, 2, 1, 1 },
            { { "btnNum4", "4" }, 2, 0, 1, 1 },
            { { "btnNum5", "5" }, 2, 1, 1, 1 },
            { { "btnNum6", "6" }, 2, 2, 1, 1 },
            { { "btnSum", "+" }, 1, 3, 2, 1 },
            { { "btnNum1", "1" }, 3, 0, 1, 1 },
            { { "btnNum2", "2" }, 3, 1, 1, 1 },
            { { "btnNum3", "3" }, 3, 2, 1, 1 },
            { { "btnNum0", "0" }, 4, 0, 1, 2 },
            { { "btnNumDot", "." }, 4, 2, 1, 1 },
            { { "btnEnter", "Enter" }, 3, 3, 2, 1 },
            { { "btnNumLock", "Num\nLock" }, 0, 0, 1, 1 } });
    outer->addWidget(frame, 1, 2, 1, 1);
    outer->setRowStretch(0, 2);
    outer->setRowStretch(1, 9);
    outer->setColumnStretch(0, 7);
    outer->setColumnStretch(1, 2);
    outer->setColumnStretch(2, 2);
    top->addLayout(outer);
}

} // namespace

namespace Floor {

QWidget *build(Shape shape, int properties)
{
    building = shape;
    buildingProperties = properties;
    auto *w = new QWidget();
    if (shape == Shape::Library)
        buildLibrary(w);
    else
        buildDemo(w);
    w->resize(0, 0);
    w->setWindowFlags(Qt::Tool);
    return w;
}

const CharacterKey characterKeys[47] = {
    { "btnQ", u"q", u"Q" },           { "btnW", u"w", u"W" },
    { "btnE", u"e", u"E" },           { "btnR", u"r", u"R" },
    { "btnT", u"t", u"T" },           { "btnY", u"y", u"Y" },
    { "btnU", u"u", u"U" },           { "btnI", u"i", u"I" },
    { "btnO", u"o", u"O" },           { "btnP", u"p", u"P" },
    { "btnA", u"a", u"A" },           { "btnS", u"s", u"S" },
    { "btnD", u"d", u"D" },           { "btnF", u"f", u"F" },
    { "btnG", u"g", u"G" },           { "btnH", u"h", u"H" },
    { "btnJ", u"j", u"J" },           { "btnK", u"k", u"K" },
    { "btnL", u"l", u"L" },           { "btnZ", u"z", u"Z" },
    { "btnX", u"x", u"X" },           { "btnC", u"c", u"C" },
    { "btnV", u"v", u"V" },           { "btnB", u"b", u"B" },
    { "btnN", u"n", u"N" },           { "btnM", u"m", u"M" },
    { "btnTilt", u"`", u"~" },        { "btnStartSquare", u"[", u"{" },
    { "btnCloseSquare", u"]", u"}" }, { "btnSemiColon", u";", u":" },
    { "btnSp", u"'", u"\"" },         { "btnComma", u",", u"<" },
    { "btnPeriod", u".", u">" },      { "btn1", u"1", u"!" },
    { "btn2", u"2", u"@" },           { "btn3", u"3", u"#" },
    { "btn4", u"4", u"$" },           { "btn5", u"5", u"%" },
    { "btn6", u"6", u"^" },           { "btn7", u"7", u"&&" },
    { "btn8", u"8", u"*" },           { "btn9", u"9", u"(" },
    { "btn0", u"0", u")" },           { "btnHiphen", u"-", u"_" },
    { "btnAssign", u"=", u"+" },      { "btnFwdSlash", u"\\", u"|" },
    { "btnBcwdSlash", u"/", u"?" },
};

Tap::Tap(QWidget *target, int keyCode, const QString &keyText)
    : target(target)
    , top(new QWidget())
    , key(new QToolButton(top))
    , code(keyCode)
    , text(keyText)
{
    top->setWindowFlags(Qt::Tool);
    key->setText(keyText);
    connect(key, &QToolButton::clicked, &mapper,
            static_cast<void (QSignalMapper::*)()>(&QSignalMapper::map));
    mapper.setMapping(key, 0);
    connect(&mapper, &QSignalMapper::mappedInt, this, &Tap::send);
}

Tap::~Tap()
{
    delete top;
}

void Tap::send(int)
{
    QWidget *receiver = target->focusWidget();
    if (!receiver)
        return;
    QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier, text, false, 1);
    QCoreApplication::sendEvent(receiver, &event);
}

} // namespace Floor
