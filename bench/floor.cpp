// SPDX-License-Identifier: BSD-3-Clause
#include "floor.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QToolButton>

// This build's form without some of its key properties, each under a class name of its own
// (see CMakeLists.txt and floorform.py), and the form as the keyboard has it.
#include "ui_floor_bare.h"
#include "ui_floor_fonts.h"
#include "ui_floor_locales.h"
#include "ui_floor_names.h"
#include "ui_floor_policies.h"
#include "ui_floor_states.h"
#include "ui_tapomat.h"

namespace {

using namespace Floor;

// Registers the file for the normal, unchecked state only, without a size hint.
void addIcon(QToolButton *key, const char *resource)
{
    QIcon icon;
    icon.addFile(QString::fromUtf8(resource), QSize(), QIcon::Normal, QIcon::Off);
    key->setIcon(icon);
}

// withIcons: the arrow icons as plain Qt adds them from the resources, as the forms once did.
template<class Form, bool withIcons = false> void setup(QWidget *top)
{
    // The form object holds only pointers to the widgets, which belong to top through their
    // parents, so it may go out of scope here.
    Form form;
    form.setupUi(top);
    // This is an ordinary if, so both branches are compiled for each Form: even a form set up
    // without icons must have the four arrow buttons.
    if (withIcons) {
        addIcon(form.btnArrowU, ":/myresources/upIcon");
        addIcon(form.btnArrowD, ":/myresources/downIcon");
        addIcon(form.btnArrowL, ":/myresources/leftIcon");
        addIcon(form.btnArrowR, ":/myresources/rightIcon");
    }
}

// Puts class, object name, parent's name, button text and visibility into one line, such as
// "QToolButton btnA in frame 'a'". Fonts, icons and size policies are left out, so they do not
// count as differences. The widget must have a parent, which holds for the descendants inventory()
// passes.
QString describe(const QWidget *widget, const QWidget *top)
{
    QString line = QLatin1String(widget->metaObject()->className()) + QLatin1Char(' ')
        + widget->objectName() + QLatin1String(" in ") + widget->parentWidget()->objectName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        line += QLatin1String(" '") + button->text() + QLatin1Char('\'');
    // Visibility is asked relative to top, so the answer is meaningful even while top itself has
    // not been shown.
    if (!widget->isVisibleTo(top))
        line += QLatin1String(" hidden");
    return line;
}

QStringList inventory(const QWidget *top)
{
    QStringList lines;
    for (const QWidget *widget : top->findChildren<QWidget *>())
        lines << describe(widget, top);
    // Layouts follow all the widgets, each with its item count, which reveals a spacer or an item
    // that no widget line would show.
    for (const QLayout *layout : top->findChildren<QLayout *>())
        lines << QStringLiteral("%1 %2, %3 items")
                     .arg(QLatin1String(layout->metaObject()->className()), layout->objectName())
                     .arg(layout->count());
    return lines;
}

} // namespace

namespace Floor {

// Each entry pairs a name suffix with an instantiation of setup(). Suffixes must stay distinct,
// because variantNamed() returns the first match.
const Variant variants[8] = {
    { "", setup<Ui::TapomatBare> }, // the floor
    { "+icons", setup<Ui::TapomatBare, true> }, // the four arrow icons
    { "+fonts", setup<Ui::TapomatFonts> }, // the keys' point sizes
    { "+policies", setup<Ui::TapomatPolicies> }, // the keys' size policies
    { "+names", setup<Ui::TapomatNames> }, // accessible names (and one description)
    { "+locales", setup<Ui::TapomatLocales> }, // a Russian locale on letter keys
    { "+states", setup<Ui::TapomatStates> }, // auto-repeat, checkable and disabled keys
    { "+form", setup<Ui::Tapomat, true> }, // all of them: the keyboard's own form and icons
};

// Returns an unshown widget without a parent, which the caller must delete.
QWidget *build(const Variant &variant)
{
    // Filled once, on the first call in the process, which therefore also pays for it; later calls
    // only look up.
    static const QHash<QString, QString> labels = [] {
        QHash<QString, QString> plain;
        for (const CharacterKey &k : characterKeys)
            plain.insert(QLatin1String(k.name), QString::fromUtf16(k.plain));
        return plain;
    }();
    auto *top = new QWidget();
    variant.setupUi(top);
    // Comes after setupUi so that a size set by the form does not remain.
    top->resize(0, 0);
    top->setWindowFlags(Qt::Tool);
    for (QToolButton *key : top->findChildren<QToolButton *>()) {
        const auto label = labels.constFind(key->objectName());
        // Keys outside the character table, such as the arrows, keep the text their form gave
        // them.
        if (label != labels.constEnd())
            key->setText(label.value());
    }
#ifdef TAPOMAT_BENCH_KEYPAD_HIDDEN
    // With this macro defined, every form must contain frameNumPad, as the result of the search is
    // used directly.
    top->findChild<QWidget *>(QStringLiteral("frameNumPad"))->setVisible(false);
#endif
    return top;
}

// Compares the two inventories position by position, so order matters as well as content. An empty
// list means they match.
QStringList differences(QWidget *floor, QWidget *keyboard)
{
    const QStringList mine = inventory(floor), theirs = inventory(keyboard);
    QStringList found;
    for (int i = 0; i < qMax(mine.size(), theirs.size()); ++i) {
        // value() yields an empty string past the end, so the longer list's surplus lines are
        // reported too. One missing widget shifts all that follow: A, B, C against A, C gives two
        // differences, B with C and C with nothing.
        if (mine.value(i) != theirs.value(i))
            found << QStringLiteral("floor: %1; keyboard: %2").arg(mine.value(i), theirs.value(i));
    }
    return found;
}

// For build "x", "floor_x" finds the first entry and "floor_x+fonts" the third; any other name
// gives null. The pointer refers to the static array, so the caller does not own it.
const Variant *variantNamed(const std::string &build, const QString &name)
{
    for (const Variant &variant : variants) {
        if (name == QString::fromStdString("floor_" + build + variant.suffix))
            return &variant;
    }
    return nullptr;
}

// Names must equal the object names in the forms, since both build() and the relabel benchmark
// find the keys by them. The shifted label of btn7 is "&&" because a single ampersand in a
// button's text marks a shortcut; the doubled one displays as "&".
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

// A click travels from clicked() through the mapper's map() and mappedInt() to send(). The header
// must declare top before key, as key is created as its child.
Tap::Tap(QWidget *target, int keyCode, const QString &keyText)
    : target(target)
    , top(new QWidget())
    , key(new QToolButton(top))
    , code(keyCode)
    , text(keyText)
{
    top->setWindowFlags(Qt::Tool);
    key->setText(keyText);
    // The cast picks the overload of map() without arguments, which identifies the button by the
    // signal's sender.
    connect(key, &QToolButton::clicked, &mapper,
            static_cast<void (QSignalMapper::*)()>(&QSignalMapper::map));
    // The mapper emits nothing for a sender without a mapping, so this is needed although send()
    // ignores the value 0.
    mapper.setMapping(key, 0);
    connect(&mapper, &QSignalMapper::mappedInt, this, &Tap::send);
}

Tap::~Tap()
{
    // Deletes the key along with its parent; the target is not owned.
    delete top;
}

void Tap::send(int)
{
    // Looked up at each click, so the keys follow the focus within the target; without a focus
    // widget the click types nothing.
    QWidget *receiver = target->focusWidget();
    if (!receiver)
        return;
    // A press and its release, as a hardware key delivers them.
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text, false, 1);
    // sendEvent() delivers at once and does not take ownership, so events on the stack will do.
    // The release goes to the same receiver even if the press moved the focus.
    QCoreApplication::sendEvent(receiver, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text, false, 1);
    QCoreApplication::sendEvent(receiver, &release);
}

} // namespace Floor
