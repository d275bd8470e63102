// SPDX-License-Identifier: BSD-3-Clause
#ifndef KEYMODEL_H
#define KEYMODEL_H

#include "rig.h"

#include <utility>

#include <QAbstractButton>
#include <QMap>
#include <QString>
#include <QStringList>

// What the keys show and type, written from the keyboard's printed legend.
namespace KeyLegend {

struct LetterRow
{
    const char *key;
    const char *latin, *latinUpper, *russian, *russianUpper;
};
struct DualRow
{
    const char *key;
    const char *latin, *latinShifted, *russian, *russianUpper;
};
struct SymbolRow
{
    const char *key;
    const char *plain, *shifted;
};
struct TextRow
{
    const char *key;
    const char *text;
};

// The character keys in each layout and state.
// clang-format off
inline constexpr LetterRow letterRows[] = {
    { "btnQ", "q", "Q", "й", "Й" }, { "btnW", "w", "W", "ц", "Ц" }, { "btnE", "e", "E", "у", "У" },
    { "btnR", "r", "R", "к", "К" }, { "btnT", "t", "T", "е", "Е" }, { "btnY", "y", "Y", "н", "Н" },
    { "btnU", "u", "U", "г", "Г" }, { "btnI", "i", "I", "ш", "Ш" }, { "btnO", "o", "O", "щ", "Щ" },
    { "btnP", "p", "P", "з", "З" }, { "btnA", "a", "A", "ф", "Ф" }, { "btnS", "s", "S", "ы", "Ы" },
    { "btnD", "d", "D", "в", "В" }, { "btnF", "f", "F", "а", "А" }, { "btnG", "g", "G", "п", "П" },
    { "btnH", "h", "H", "р", "Р" }, { "btnJ", "j", "J", "о", "О" }, { "btnK", "k", "K", "л", "Л" },
    { "btnL", "l", "L", "д", "Д" }, { "btnZ", "z", "Z", "я", "Я" }, { "btnX", "x", "X", "ч", "Ч" },
    { "btnC", "c", "C", "с", "С" }, { "btnV", "v", "V", "м", "М" }, { "btnB", "b", "B", "и", "И" },
    { "btnN", "n", "N", "т", "Т" }, { "btnM", "m", "M", "ь", "Ь" },
};

inline constexpr DualRow dualRows[] = {
    { "btnTilt", "`", "~", "ё", "Ё" },        { "btnStartSquare", "[", "{", "х", "Х" },
    { "btnCloseSquare", "]", "}", "ъ", "Ъ" }, { "btnSemiColon", ";", ":", "ж", "Ж" },
    { "btnSp", "'", "\"", "э", "Э" },         { "btnComma", ",", "<", "б", "Б" },
    { "btnPeriod", ".", ">", "ю", "Ю" },
};

// The ampersand is doubled so that the button shows it instead of taking it as a mnemonic.
inline constexpr SymbolRow symbolRows[] = {
    { "btn1", "1", "!" },         { "btn2", "2", "@" },         { "btn3", "3", "#" },
    { "btn4", "4", "$" },         { "btn5", "5", "%" },         { "btn6", "6", "^" },
    { "btn7", "7", "&&" },        { "btn8", "8", "*" },         { "btn9", "9", "(" },
    { "btn0", "0", ")" },         { "btnHiphen", "-", "_" },    { "btnAssign", "=", "+" },
    { "btnFwdSlash", "\\", "|" }, { "btnBcwdSlash", "/", "?" },
};

// The keypad's keys, which type the same character whatever is latched.
inline constexpr TextRow keypadRows[] = {
    { "btnNum0", "0" },     { "btnNum1", "1" },        { "btnNum2", "2" },   { "btnNum3", "3" },
    { "btnNum4", "4" },     { "btnNum5", "5" },        { "btnNum6", "6" },   { "btnNum7", "7" },
    { "btnNum8", "8" },     { "btnNum9", "9" },        { "btnNumDot", "." }, { "btnDivide", "/" },
    { "btnMultiply", "*" }, { "btnSubtraction", "-" }, { "btnSum", "+" },
};
// clang-format on

} // namespace KeyLegend

// What a keyboard should show and send, written from its printed legend and its key table
// rather than from its code: the labels of the character keys in every state, the events a tap
// sends and the state it leaves. Tests take their expectations from it where a table of
// hand-written cases cannot reach, as in long runs of random taps.
class KeyModel
{
public:
    // The library's keyboard has Latin and Russian letters, and its Caps key (" RU ") switches
    // the layout and takes caps lock from the Shift latched at that tap. The demo's is Latin
    // only, and its Caps key is a plain caps lock.
    enum Build { LatinRussian, LatinOnly };

    // What the keys have latched, as a fresh keyboard starts. Both Shift keys show as pressed
    // on their own, but share one flag: the one toggled last sets it.
    struct State
    {
        bool shiftLeft = false, shiftRight = false, shift = false;
        bool caps = false, russian = false;
        bool ctrl = false, alt = false, insert = false;
    };

    explicit KeyModel(Build build)
        : build(build)
    { }

    // The labels of the 47 character keys for one state of caps lock, Shift and the layout, by
    // object name.
    static QMap<QString, QString> labels(bool caps, bool shift, bool russian)
    {
        QMap<QString, QString> all;
        for (const char *name : characterKeys())
            all.insert(QLatin1String(name), label(name, caps, shift, russian));
        return all;
    }

    // The events one tap on the key named name sends, each press followed by its release, and
    // the state after it; code is the key code its accessible name gives. Only for keys that
    // are enabled and have a valid code.
    QStringList tap(const QString &name, int code)
    {
        if (name == QLatin1String("btnShiftLeft") || name == QLatin1String("btnShiftRight")) {
            bool &down = name == QLatin1String("btnShiftLeft") ? state.shiftLeft : state.shiftRight;
            down = !down;
            state.shift = down;
            return {};
        }
        if (name == QLatin1String("btnCtrlLeft")) {
            state.ctrl = !state.ctrl;
            return {};
        }
        if (name == QLatin1String("btnAltLeft")) {
            state.alt = !state.alt;
            return {};
        }
        if (name == QLatin1String("btnPrint"))
            return {};
        if (name == QLatin1String("btnIns")) {
            state.insert = !state.insert;
            // Insert alone only switches overwriting; Shift+Insert is a key for the host.
            if (!state.shift)
                return {};
        }
        if (name == QLatin1String("btnCaps")) {
            if (build == LatinRussian) {
                state.russian = !state.russian;
                state.caps = state.shift;
            } else {
                state.caps = !state.caps;
            }
        }

        const int modifiers = (state.ctrl ? int(Qt::ControlModifier) : 0)
            | (state.shift ? int(Qt::ShiftModifier) : 0) | (state.alt ? int(Qt::AltModifier) : 0);
        const int count = 1 + int(state.ctrl) + int(state.shift) + int(state.alt);
        const Typed typed = typedBy(name);
        QStringList events;
        if (state.insert && typed.replaces)
            events << pressAndRelease(Qt::Key_Delete);
        events << pressAndRelease(code, modifiers, typed.text, count);

        state.shiftLeft = state.shiftRight = state.shift = false;
        state.ctrl = state.alt = false;
        return events;
    }

    // The same for a key of a keyboard, with the name and the code the form gives it. A
    // disabled key does nothing.
    QStringList tap(const QAbstractButton *key)
    {
        if (!key->isEnabled())
            return {};
        return tap(key->objectName(), key->accessibleName().toInt(nullptr, 16));
    }

    // What a keyboard in the model's state shows: one line naming the keys shown pressed, then
    // one line per character key with its label. Compares with seen().
    QStringList shown() const
    {
        QStringList pressed;
        const bool capsKeyDown = build == LatinRussian ? state.russian : state.caps;
        const std::pair<bool, const char *> keys[] = {
            { state.shiftLeft, "btnShiftLeft" }, { state.shiftRight, "btnShiftRight" },
            { state.ctrl, "btnCtrlLeft" },       { state.alt, "btnAltLeft" },
            { capsKeyDown, "btnCaps" },
        };
        for (const auto &k : keys) {
            if (k.first)
                pressed << QLatin1String(k.second);
        }
        QStringList lines { QStringLiteral("pressed: ") + pressed.join(QLatin1Char(' ')) };
        for (const char *name : characterKeys())
            lines << QStringLiteral("%1 %2").arg(
                QLatin1String(name), label(name, state.caps, state.shift, state.russian));
        return lines;
    }

    // The same lines read off a keyboard.
    static QStringList seen(const Tapomat &keyboard)
    {
        QStringList pressed = checkedModifiers(keyboard);
        if (::key(keyboard, QStringLiteral("btnCaps"))->isChecked())
            pressed << QStringLiteral("btnCaps");
        QStringList lines { QStringLiteral("pressed: ") + pressed.join(QLatin1Char(' ')) };
        for (const char *name : characterKeys()) {
            const QToolButton *button = ::key(keyboard, QLatin1String(name));
            lines << QStringLiteral("%1 %2").arg(
                QLatin1String(name), button ? button->text() : QStringLiteral("(none)"));
        }
        return lines;
    }

    State state;

private:
    // The display rule: letters are capitals when exactly one of caps lock and Shift is on;
    // punctuation follows Shift, and in the Russian layout turns into letters that follow the
    // letters' rule; the digit row follows Shift in both layouts.
    static QString label(const char *name, bool caps, bool shift, bool russian)
    {
        const bool upper = caps != shift;
        for (const KeyLegend::LetterRow &row : KeyLegend::letterRows) {
            if (qstrcmp(row.key, name) == 0)
                return QString::fromUtf8(russian ? (upper ? row.russianUpper : row.russian)
                                                 : (upper ? row.latinUpper : row.latin));
        }
        for (const KeyLegend::DualRow &row : KeyLegend::dualRows) {
            if (qstrcmp(row.key, name) == 0)
                return QString::fromUtf8(russian ? (upper ? row.russianUpper : row.russian)
                                                 : (shift ? row.latinShifted : row.latin));
        }
        for (const KeyLegend::SymbolRow &row : KeyLegend::symbolRows) {
            if (qstrcmp(row.key, name) == 0)
                return QString::fromUtf8(shift ? row.shifted : row.plain);
        }
        return QString();
    }

    static QList<const char *> characterKeys()
    {
        QList<const char *> names;
        for (const KeyLegend::LetterRow &row : KeyLegend::letterRows)
            names << row.key;
        for (const KeyLegend::DualRow &row : KeyLegend::dualRows)
            names << row.key;
        for (const KeyLegend::SymbolRow &row : KeyLegend::symbolRows)
            names << row.key;
        return names;
    }

    // The text a tap on a key carries, and whether it replaces the character under the cursor
    // when overwriting: only the keys that type a character do. Space and Backspace carry a
    // text but replace nothing, and neither does the ampersand of the shifted 7.
    struct Typed
    {
        QString text;
        bool replaces;
    };

    Typed typedBy(const QString &name) const
    {
        const QByteArray key = name.toLatin1();
        const QString shows = label(key.constData(), state.caps, state.shift, state.russian);
        if (shows == QLatin1String("&&"))
            return { QStringLiteral("&"), false };
        if (!shows.isEmpty())
            return { shows, true };
        for (const KeyLegend::TextRow &row : KeyLegend::keypadRows) {
            if (qstrcmp(row.key, key.constData()) == 0)
                return { QLatin1String(row.text), true };
        }
        if (name == QLatin1String("btnSpace"))
            return { QStringLiteral(" "), false };
        if (name == QLatin1String("btnBackSpace"))
            return { build == LatinRussian ? QStringLiteral("BS") : QStringLiteral("Backspace"),
                     false };
        return { QString(), false };
    }

    Build build;
};

#endif // KEYMODEL_H
