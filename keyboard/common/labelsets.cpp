// SPDX-License-Identifier: BSD-3-Clause
#include "labelsets.h"

#include "keysyms.h"

#include <initializer_list>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>
#include <QStringView>
#include <QToolButton>
#include <QVarLengthArray>

namespace TapomatInternal {

namespace {

    // Gives a keyboard's character keys their labels and a minimum size that holds every label
    // they can show. The constructor turns object names into table rows and XKB positions, so
    // later calls work by index and skip empty slots. setLayouts replaces the layout list and
    // refits the sizes; setCurrent picks an entry; show writes the labels and records the Shift
    // and caps lock state. typed and latinCode read that recorded state together with the current
    // index, so show has to follow setCurrent before their answers match what the keys display.
    struct LetterRow
    {
        const char *key;
        const char16_t *latin, *latinUpper, *russian, *russianUpper;
    };

    // Kept apart from the letters because Shift and caps lock act differently on the two halves:
    // the first pair follows Shift alone, the second pair follows upper case.
    struct DualRow
    {
        const char *key;
        const char16_t *plain, *shifted, *russian, *russianUpper;
    };

    // Two variants are enough here, since these keys read the same in both built-in layouts.
    struct SymbolRow
    {
        const char *key;
        const char16_t *plain, *shifted;
    };

    // A row's place in the table is its index in the QString tables, the key vectors and the
    // position lists. All of them are filled by looping over this table, so rows can be added or
    // reordered here without touching other code.
    const LetterRow letterRows[] = {
        { "btnQ", u"q", u"Q", u"й", u"Й" }, { "btnW", u"w", u"W", u"ц", u"Ц" },
        { "btnE", u"e", u"E", u"у", u"У" }, { "btnR", u"r", u"R", u"к", u"К" },
        { "btnT", u"t", u"T", u"е", u"Е" }, { "btnY", u"y", u"Y", u"н", u"Н" },
        { "btnU", u"u", u"U", u"г", u"Г" }, { "btnI", u"i", u"I", u"ш", u"Ш" },
        { "btnO", u"o", u"O", u"щ", u"Щ" }, { "btnP", u"p", u"P", u"з", u"З" },
        { "btnA", u"a", u"A", u"ф", u"Ф" }, { "btnS", u"s", u"S", u"ы", u"Ы" },
        { "btnD", u"d", u"D", u"в", u"В" }, { "btnF", u"f", u"F", u"а", u"А" },
        { "btnG", u"g", u"G", u"п", u"П" }, { "btnH", u"h", u"H", u"р", u"Р" },
        { "btnJ", u"j", u"J", u"о", u"О" }, { "btnK", u"k", u"K", u"л", u"Л" },
        { "btnL", u"l", u"L", u"д", u"Д" }, { "btnZ", u"z", u"Z", u"я", u"Я" },
        { "btnX", u"x", u"X", u"ч", u"Ч" }, { "btnC", u"c", u"C", u"с", u"С" },
        { "btnV", u"v", u"V", u"м", u"М" }, { "btnB", u"b", u"B", u"и", u"И" },
        { "btnN", u"n", u"N", u"т", u"Т" }, { "btnM", u"m", u"M", u"ь", u"Ь" },
    };

    const DualRow dualRows[] = {
        { "btnTilt", u"`", u"~", u"ё", u"Ё" },        { "btnStartSquare", u"[", u"{", u"х", u"Х" },
        { "btnCloseSquare", u"]", u"}", u"ъ", u"Ъ" }, { "btnSemiColon", u";", u":", u"ж", u"Ж" },
        { "btnSp", u"'", u"\"", u"э", u"Э" },         { "btnComma", u",", u"<", u"б", u"Б" },
        { "btnPeriod", u".", u">", u"ю", u"Ю" },
    };

    const SymbolRow symbolRows[] = {
        { "btn1", u"1", u"!" },
        { "btn2", u"2", u"@" },
        { "btn3", u"3", u"#" },
        { "btn4", u"4", u"$" },
        { "btn5", u"5", u"%" },
        { "btn6", u"6", u"^" },
        // A lone '&' would mark a mnemonic; the tap turns "&&" back into "&".
        { "btn7", u"7", u"&&" },
        { "btn8", u"8", u"*" },
        { "btn9", u"9", u"(" },
        { "btn0", u"0", u")" },
        { "btnHiphen", u"-", u"_" },
        { "btnAssign", u"=", u"+" },
        { "btnFwdSlash", u"\\", u"|" },
        { "btnBcwdSlash", u"/", u"?" },
    };

    // The counts come from the tables themselves, so the arrays and loops below grow with an added
    // row.
    constexpr int letterCount = int(sizeof letterRows / sizeof *letterRows);
    constexpr int dualCount = int(sizeof dualRows / sizeof *dualRows);
    constexpr int symbolCount = int(sizeof symbolRows / sizeof *symbolRows);

    // The tables as QStrings, made once per process and shared by every keyboard.
    struct Labels
    {
        // The values are the second index of letter and dual. setLetters adds 1 for upper case and
        // fitKeySizes takes 0 to 1 as Latin and 2 to 3 as Russian, so this order must stay. For a
        // dual key, Upper means the shifted punctuation.
        enum Variant { Plain, Upper, Russian, RussianUpper };
        // fitKeySizes walks these arrays as flat tables, with a row width of 4 for letters and
        // duals and 2 for symbols; a changed width has to be changed there too.
        QString letter[letterCount][4];
        QString dual[dualCount][4];
        QString symbol[symbolCount][2];
        // Object name to row number, for each group.
        QHash<QString, int> letterIndex, dualIndex, symbolIndex;

        Labels()
        {
            for (int i = 0; i < letterCount; ++i) {
                const LetterRow &r = letterRows[i];
                // The texts are listed in the order of Variant; swapping two would show the wrong
                // case or alphabet.
                fill(letter[i], { r.latin, r.latinUpper, r.russian, r.russianUpper });
                letterIndex.insert(QLatin1String(r.key), i);
            }
            for (int i = 0; i < dualCount; ++i) {
                const DualRow &r = dualRows[i];
                fill(dual[i], { r.plain, r.shifted, r.russian, r.russianUpper });
                dualIndex.insert(QLatin1String(r.key), i);
            }
            for (int i = 0; i < symbolCount; ++i) {
                fill(symbol[i], { symbolRows[i].plain, symbolRows[i].shifted });
                symbolIndex.insert(QLatin1String(symbolRows[i].key), i);
            }
        }

    private:
        // Writes the texts into consecutive slots. N comes from the array and is not compared with
        // the list's length, so a caller must not pass more texts than the array holds.
        template<int N>
        static void fill(QString (&variants)[N], std::initializer_list<const char16_t *> texts)
        {
            QString *out = variants;
            for (const char16_t *text : texts)
                *out++ = QStringView(text).toString();
        }
    };

    // Built on the first call and unchanged afterwards, so pointers to its strings stay valid
    // while sizes are being fitted.
    const Labels &labels()
    {
        static const Labels table;
        return table;
    }

    void place(QVector<QPointer<QToolButton>> &found, const QHash<QString, int> &index,
               QToolButton *key)
    {
        // A name outside this group leaves the vector as it was, which lets the constructor offer
        // each key to all three groups. If two keys share a name, the later one takes the slot.
        const auto it = index.constFind(key->objectName());
        if (it != index.constEnd())
            found[it.value()] = key;
    }

    // No check for a label that already reads right: QAbstractButton::setText returns at once
    // for the text a key shows, so it costs no relayout or repaint, and a check here would only
    // compare the texts twice.
    inline void relabel(QToolButton *key, const QString &text)
    {
        // The pointer is null when the form has no such key or the key has been deleted.
        if (key)
            key->setText(text);
    }

    // The text size of each label, measured once per font (and resolution) for every keyboard
    // of the process: what QToolButton measures for its size hint.
    class TextSizes
    {
    public:
        // Looks through at most eight entries and adds one on a miss; a ninth font pushes out the
        // first entry. The reference is good until its entry is dropped, so use it at once and do
        // not store it.
        static TextSizes &of(const QToolButton *key)
        {
            std::vector<std::unique_ptr<TextSizes>> &fonts = known();
            const QFont &font = key->font();
            // The same font takes a different number of pixels at another resolution, so both have
            // to match.
            const int dpi = key->logicalDpiY();
            for (const auto &sizes : fonts) {
                if (sizes->dpi == dpi && sizes->font == font)
                    return *sizes;
            }
            // A font chooser may try many fonts; the oldest are forgotten.
            if (fonts.size() >= 8)
                fonts.erase(fonts.begin());
            // The constructor is private, which rules out std::make_unique. Holding the entries by
            // pointer keeps their addresses when the vector grows.
            fonts.emplace_back(new TextSizes(key->fontMetrics(), font, dpi));
            return *fonts.back();
        }

        QSize operator()(const QString &text)
        {
            // Measured with mnemonics in effect, so "&&" gets the width of the single "&" that the
            // key draws.
            auto it = sizes.constFind(text);
            if (it == sizes.constEnd())
                it = sizes.insert(text, metrics.size(Qt::TextShowMnemonic, text));
            return it.value();
        }

    private:
        // Fonts must not outlive the application.
        static std::vector<std::unique_ptr<TextSizes>> &known()
        {
            static std::vector<std::unique_ptr<TextSizes>> fonts;
            // The initialiser of a static runs once, so the cleanup is registered once however
            // often known() is called.
            static const bool dropped = [] {
                qAddPostRoutine([] { known().clear(); });
                return true;
            }();
            Q_UNUSED(dropped);
            return fonts;
        }

        TextSizes(const QFontMetrics &metrics, const QFont &font, int dpi)
            : metrics(metrics)
            , font(font)
            , dpi(dpi)
        { }

        const QFontMetrics metrics;
        const QFont font;
        const int dpi;
        QHash<QString, QSize> sizes;
    };

    using Texts = QVarLengthArray<const QString *, 24>;

    // A key's size hint is its label's text size plus what its font and style add around it,
    // which is the same for every label: the widest and the tallest label give its size, without
    // relabelling it. The hint with the shown label is the one the first layout pass reads.
    void fitLabels(QToolButton *key, const Texts &texts)
    {
        if (!key)
            return;
        TextSizes &measure = TextSizes::of(key);
        // The baseline: the current size hint already includes this text, so just the difference
        // to the largest label has to be added.
        const QSize shown = measure(key->text());
        QSize widest = shown;
        for (const QString *text : texts)
            widest = widest.expandedTo(measure(*text));
        // With a hint of 40x30, a shown text of 8x16 and a largest text of 14x16, the minimum
        // becomes 46x30. The largest size starts from the shown one, so the difference is never
        // negative.
        key->setMinimumSize(key->sizeHint() + widest - shown);
    }

    // The labels the XKB layouts among layouts give the key at position.
    void addXkbLabels(Texts &texts, const QVector<LabelSets::Layout> &layouts, int position)
    {
        // A negative position marks a key without a place in the XKB data; indexing with it would
        // read outside the array.
        if (position < 0)
            return;
        // Collects the labels of every Shift and caps lock state, not just the shown one. The list
        // holds pointers to them, so no strings are copied.
        for (const LabelSets::Layout &layout : layouts) {
            if (layout.xkb) {
                for (const XkbLayouts::Symbol &symbol : layout.xkb->keys[position].state)
                    texts.append(&symbol.label);
            }
        }
    }

} // namespace

bool LabelSets::find(const QString &name, Layout *layout, QString *why)
{
    // Filled in locally, so the caller's layout stays untouched on failure. "us" passes both tests
    // and keeps the defaults: no XKB data and not Russian. A null layout just asks whether the
    // name exists.
    Layout found;
    found.name = name;
    if (name == QLatin1String("ru")) {
        found.russian = true;
    } else if (name != QLatin1String("us")) {
        found.xkb = XkbLayouts::find(name, why);
        if (!found.xkb)
            return false;
    }
    if (layout)
        *layout = found;
    return true;
}

LabelSets::LabelSets(const QList<QToolButton *> &keys, bool russian)
{
    const Labels &table = labels();
    // Resizing fills the vectors with null pointers, so a key the form lacks still has a slot and
    // the row numbers stay aligned.
    letters.resize(letterCount);
    duals.resize(dualCount);
    symbols.resize(symbolCount);
    positionKeys.resize(XkbLayouts::keyCount);
    for (QToolButton *key : keys) {
        place(letters, table.letterIndex, key);
        place(duals, table.dualIndex, key);
        place(symbols, table.symbolIndex, key);
        // A character key is held twice, by its group row for the built-in layouts and by position
        // for the XKB ones.
        const int position = XkbLayouts::position(key->objectName());
        if (position >= 0)
            positionKeys[position] = key;
    }
    // Taken from the table, not from the keys found, so entry i belongs to row i even when that
    // key is absent.
    for (const LetterRow &row : letterRows)
        letterPositions.append(XkbLayouts::position(QLatin1String(row.key)));
    for (const DualRow &row : dualRows)
        dualPositions.append(XkbLayouts::position(QLatin1String(row.key)));
    for (const SymbolRow &row : symbolRows)
        symbolPositions.append(XkbLayouts::position(QLatin1String(row.key)));
    Layout latin;
    latin.name = QStringLiteral("us");
    layoutList.append(latin);
    if (russian) {
        Layout cyrillic;
        cyrillic.name = QStringLiteral("ru");
        cyrillic.russian = true;
        layoutList.append(cyrillic);
    }
}

void LabelSets::setLetters(bool russian, bool upper)
{
    // Russian upper case gives 2 + 1 = 3, which is RussianUpper; Latin upper case gives 0 + 1 = 1,
    // Upper.
    const int variant = (russian ? Labels::Russian : Labels::Plain) + (upper ? 1 : 0);
    for (int i = 0; i < letterCount; ++i)
        relabel(letters.at(i), labels().letter[i][variant]);
}

void LabelSets::setDualPunctuation(bool shifted)
{
    for (int i = 0; i < dualCount; ++i)
        relabel(duals.at(i), labels().dual[i][shifted ? Labels::Upper : Labels::Plain]);
}

void LabelSets::setDualLetters(bool upper)
{
    for (int i = 0; i < dualCount; ++i)
        relabel(duals.at(i), labels().dual[i][upper ? Labels::RussianUpper : Labels::Russian]);
}

void LabelSets::setSymbols(bool shifted)
{
    for (int i = 0; i < symbolCount; ++i)
        relabel(symbols.at(i), labels().symbol[i][shifted ? 1 : 0]);
}

void LabelSets::setLayouts(const QVector<Layout> &layouts)
{
    // The list must not be empty: show, typed and alternates read the current entry without a
    // check. The index goes back to 0 because the old one may lie past the new end. The labels
    // change at the next show.
    layoutList = layouts;
    currentIndex = 0;
    fitKeySizes();
}

const QVector<LabelSets::Layout> &LabelSets::layouts() const
{
    return layoutList;
}

int LabelSets::current() const
{
    return currentIndex;
}

void LabelSets::setCurrent(int index)
{
    // An index out of range is ignored and the current layout stays.
    if (index >= 0 && index < layoutList.size())
        currentIndex = index;
}

void LabelSets::show(bool shift, bool caps)
{
    const Layout &layout = layoutList.at(currentIndex);
    // Recorded for built-in layouts as well, because latinCode uses it to look into the other
    // layouts while a built-in one is current.
    shownState = XkbLayouts::stateIndex(shift, caps);
    if (layout.xkb) {
        // Covers letters, dual keys and symbols in one pass, so the group setters below are not
        // needed for an XKB layout.
        for (int i = 0; i < XkbLayouts::keyCount; ++i)
            relabel(positionKeys.at(i), layout.xkb->keys[i].state[shownState].label);
        return;
    }
    // The letters are upper case when exactly one of caps lock and Shift is on; the dual keys
    // are letters in the Russian layout, punctuation in the Latin one.
    const bool upper = caps != shift;
    setLetters(layout.russian, upper);
    // Caps lock alone turns the Latin "q" into "Q" but leaves "," as it is, while the same key in
    // Russian goes from "б" to "Б".
    if (layout.russian)
        setDualLetters(upper);
    else
        setDualPunctuation(shift);
    setSymbols(shift);
}

int LabelSets::positionOf(const QAbstractButton *key) const
{
    // Slots of absent keys are null too, so without this test a null key would match the first of
    // them.
    if (!key)
        return -1;
    for (int i = 0; i < XkbLayouts::keyCount; ++i) {
        if (positionKeys.at(i) == key)
            return i;
    }
    return -1;
}

const XkbLayouts::Symbol *LabelSets::typed(const QAbstractButton *key) const
{
    // Null for a built-in layout, which then gives position -1 and a null result without searching
    // the keys.
    const XkbLayouts::Layout *xkb = layoutList.at(currentIndex).xkb;
    const int position = xkb ? positionOf(key) : -1;
    return position < 0 ? nullptr : &xkb->keys[position].state[shownState];
}

const QVector<XkbLayouts::Symbol> *LabelSets::alternates(const QAbstractButton *key) const
{
    const XkbLayouts::Layout *xkb = layoutList.at(currentIndex).xkb;
    const int position = xkb ? positionOf(key) : -1;
    // An empty list is reported as null, so callers have one case to test.
    if (position < 0 || xkb->keys[position].alternates.isEmpty())
        return nullptr;
    return &xkb->keys[position].alternates;
}

int LabelSets::latinCode(const QAbstractButton *key, int ownCode) const
{
    const int position = positionOf(key);
    if (position < 0)
        return ownCode;
    for (int i = 0; i < layoutList.size(); ++i) {
        const Layout &layout = layoutList.at(i);
        // The current layout is skipped because its symbol is the one being replaced, and the
        // Russian one because it has no Latin letters. With "us" and "ru" listed and "ru" current,
        // the search stops at "us" and returns ownCode.
        if (i == currentIndex || layout.russian)
            continue;
        // The built-in Latin layout gives the form's codes.
        if (!layout.xkb)
            return ownCode;
        // Read in the state shown last, so Shift and caps lock count in the other layout as well.
        const XkbLayouts::Symbol &symbol = layout.xkb->keys[position].state[shownState];
        if (KeySyms::isLatin1(symbol.keysym))
            return symbol.code;
    }
    return ownCode;
}

void LabelSets::setLayoutKeyLabels(QToolButton *key, const QStringList &labels)
{
    // The form's minimum is saved just when the key changes. Saving it on each call would store a
    // size already enlarged by fitKeySizes, and the form's size could not be restored.
    if (key != layoutKey) {
        layoutKey = key;
        if (key)
            layoutKeyMinimum = key->minimumSize();
    }
    layoutKeyLabels = labels;
    if (layoutKey && labels.isEmpty())
        layoutKey->setMinimumSize(layoutKeyMinimum);
    fitKeySizes();
}

void LabelSets::fitKeySizes()
{
    // The Latin variants come first in the letter and dual rows, the Russian ones after them.
    bool latin = false, russian = false;
    // Finds out which built-in label sets are in the list, so that keys are not widened for labels
    // they cannot show.
    for (const Layout &layout : qAsConst(layoutList)) {
        latin = latin || (!layout.xkb && !layout.russian);
        russian = russian || layout.russian;
    }
    // The built-in variants a group's keys can show, from..to, and what the XKB layouts give.
    Texts texts;
    const auto fitGroup = [&](const QVector<QPointer<QToolButton>> &keys, const QString *table,
                              int variants, const QVector<int> &positions, int from, int to) {
        // Row i starts at i * variants: for letters, row 2 with variant 3 is element 11, the "У"
        // of btnE. If the list has no built-in layout, the table is passed over and the XKB labels
        // alone count.
        for (int i = 0; i < keys.size(); ++i) {
            texts.clear();
            for (int variant = from; (latin || russian) && variant < to; ++variant)
                texts.append(&table[i * variants + variant]);
            addXkbLabels(texts, layoutList, positions.at(i));
            fitLabels(keys.at(i), texts);
        }
    };
    // Both sets give 0 to 4, Latin alone 0 to 2 and Russian alone 2 to 4. With neither, the range
    // is 2 to 2, which is empty.
    const int from = latin ? 0 : 2;
    const int to = russian ? 4 : 2;
    fitGroup(letters, &labels().letter[0][0], 4, letterPositions, from, to);
    fitGroup(duals, &labels().dual[0][0], 4, dualPositions, from, to);
    // The range is fixed because both built-in layouts use the same two symbol variants.
    fitGroup(symbols, &labels().symbol[0][0], 2, symbolPositions, 0, 2);
    // Without labels the layout key is left out, which keeps the form's minimum that
    // setLayoutKeyLabels has just restored.
    if (layoutKey && !layoutKeyLabels.isEmpty()) {
        texts.clear();
        for (const QString &label : qAsConst(layoutKeyLabels))
            texts.append(&label);
        fitLabels(layoutKey, texts);
    }
}

} // namespace TapomatInternal
