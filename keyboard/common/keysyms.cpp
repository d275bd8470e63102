// SPDX-License-Identifier: BSD-3-Clause
#include "keysyms.h"

#include <xkbcommon/xkbcommon.h>

#include <QVector>

namespace TapomatInternal {
namespace KeySyms {

    namespace {

        // Translates XKB keysyms into what the keyboard needs to type and show them: Qt key codes,
        // and labels for the dead keys. One constant table ties each dead keysym to its code and
        // label, and a single lookup over it serves the dead-key test, the code translation and
        // the label. Code translation tries the keysym first, as Latin-1 and then as a dead key,
        // and falls back on the text the key types. Nothing here keeps state between calls, so the
        // functions may be called in any order.
        struct DeadRow
        {
            // Compared exactly, so the upper-case and lower-case forms, such as dead_a and dead_A,
            // need a row each.
            quint32 keysym;
            Qt::Key code;
            const char16_t *label;
        };

        // The dead keysyms with Qt's key codes for them, and what their keys show.
        // clang-format off
        const DeadRow deadRows[] = {
            { XKB_KEY_dead_grave, Qt::Key_Dead_Grave, u"`" },
            { XKB_KEY_dead_acute, Qt::Key_Dead_Acute, u"\u00b4" },
            { XKB_KEY_dead_circumflex, Qt::Key_Dead_Circumflex, u"^" },
            { XKB_KEY_dead_tilde, Qt::Key_Dead_Tilde, u"~" },
            { XKB_KEY_dead_macron, Qt::Key_Dead_Macron, u"\u00af" },
            { XKB_KEY_dead_breve, Qt::Key_Dead_Breve, u"\u02d8" },
            { XKB_KEY_dead_abovedot, Qt::Key_Dead_Abovedot, u"\u02d9" },
            { XKB_KEY_dead_diaeresis, Qt::Key_Dead_Diaeresis, u"\u00a8" },
            { XKB_KEY_dead_abovering, Qt::Key_Dead_Abovering, u"\u02da" },
            { XKB_KEY_dead_doubleacute, Qt::Key_Dead_Doubleacute, u"\u02dd" },
            { XKB_KEY_dead_caron, Qt::Key_Dead_Caron, u"\u02c7" },
            { XKB_KEY_dead_cedilla, Qt::Key_Dead_Cedilla, u"\u00b8" },
            { XKB_KEY_dead_ogonek, Qt::Key_Dead_Ogonek, u"\u02db" },
            { XKB_KEY_dead_iota, Qt::Key_Dead_Iota, u"\u037a" },
            { XKB_KEY_dead_voiced_sound, Qt::Key_Dead_Voiced_Sound, u"\u309b" },
            { XKB_KEY_dead_semivoiced_sound, Qt::Key_Dead_Semivoiced_Sound, u"\u309c" },
            { XKB_KEY_dead_belowdot, Qt::Key_Dead_Belowdot, u"\u25cc\u0323" },
            { XKB_KEY_dead_hook, Qt::Key_Dead_Hook, u"\u25cc\u0309" },
            { XKB_KEY_dead_horn, Qt::Key_Dead_Horn, u"\u25cc\u031b" },
            { XKB_KEY_dead_stroke, Qt::Key_Dead_Stroke, u"\u25cc\u0335" },
            { XKB_KEY_dead_abovecomma, Qt::Key_Dead_Abovecomma, u"\u25cc\u0313" },
            { XKB_KEY_dead_abovereversedcomma, Qt::Key_Dead_Abovereversedcomma, u"\u25cc\u0314" },
            { XKB_KEY_dead_doublegrave, Qt::Key_Dead_Doublegrave, u"\u25cc\u030f" },
            { XKB_KEY_dead_belowring, Qt::Key_Dead_Belowring, u"\u25cc\u0325" },
            { XKB_KEY_dead_belowmacron, Qt::Key_Dead_Belowmacron, u"\u25cc\u0331" },
            { XKB_KEY_dead_belowcircumflex, Qt::Key_Dead_Belowcircumflex, u"\u25cc\u032d" },
            { XKB_KEY_dead_belowtilde, Qt::Key_Dead_Belowtilde, u"\u25cc\u0330" },
            { XKB_KEY_dead_belowbreve, Qt::Key_Dead_Belowbreve, u"\u25cc\u032e" },
            { XKB_KEY_dead_belowdiaeresis, Qt::Key_Dead_Belowdiaeresis, u"\u25cc\u0324" },
            { XKB_KEY_dead_invertedbreve, Qt::Key_Dead_Invertedbreve, u"\u25cc\u0311" },
            { XKB_KEY_dead_belowcomma, Qt::Key_Dead_Belowcomma, u"\u25cc\u0326" },
            { XKB_KEY_dead_currency, Qt::Key_Dead_Currency, u"\u00a4" },
            { XKB_KEY_dead_a, Qt::Key_Dead_a, u"a" },
            { XKB_KEY_dead_A, Qt::Key_Dead_A, u"A" },
            { XKB_KEY_dead_e, Qt::Key_Dead_e, u"e" },
            { XKB_KEY_dead_E, Qt::Key_Dead_E, u"E" },
            { XKB_KEY_dead_i, Qt::Key_Dead_i, u"i" },
            { XKB_KEY_dead_I, Qt::Key_Dead_I, u"I" },
            { XKB_KEY_dead_o, Qt::Key_Dead_o, u"o" },
            { XKB_KEY_dead_O, Qt::Key_Dead_O, u"O" },
            { XKB_KEY_dead_u, Qt::Key_Dead_u, u"u" },
            { XKB_KEY_dead_U, Qt::Key_Dead_U, u"U" },
            { XKB_KEY_dead_small_schwa, Qt::Key_Dead_Small_Schwa, u"\u0259" },
            { XKB_KEY_dead_capital_schwa, Qt::Key_Dead_Capital_Schwa, u"\u018f" },
            { XKB_KEY_dead_greek, Qt::Key_Dead_Greek, u"\u03b1" },
            { XKB_KEY_dead_lowline, Qt::Key_Dead_Lowline, u"\u25cc\u0332" },
            { XKB_KEY_dead_aboveverticalline, Qt::Key_Dead_Aboveverticalline, u"\u25cc\u030d" },
            { XKB_KEY_dead_belowverticalline, Qt::Key_Dead_Belowverticalline, u"\u25cc\u0329" },
            { XKB_KEY_dead_longsolidusoverlay, Qt::Key_Dead_Longsolidusoverlay, u"\u25cc\u0338" },
        };
        // clang-format on

        const DeadRow *deadRow(quint32 keysym)
        {
            // A plain scan from the top: the order of the rows does not matter as long as no
            // keysym appears twice, since the first match wins.
            for (const DeadRow &row : deadRows) {
                if (row.keysym == keysym)
                    return &row;
            }
            // Null is how the callers learn that a keysym is not a dead one; each tests for it
            // before reading a row.
            return nullptr;
        }

    } // namespace

    bool isDead(quint32 keysym)
    {
        return deadRow(keysym) != nullptr;
    }

    // In this range a keysym equals its character's Latin-1 code, which lets qtKey() return it
    // without a table. A Cyrillic letter such as 0x6c1 falls outside; KeyboardCore::typing() then
    // takes the key's Latin code for a Ctrl shortcut.
    bool isLatin1(quint32 keysym)
    {
        return keysym >= 0x20 && keysym <= 0xff;
    }

    // Returns 0 when neither the keysym nor the text yields a code. The text matters only for
    // keysyms that are neither Latin-1 nor in the dead table.
    int qtKey(quint32 keysym, const QString &text)
    {
        if (isLatin1(keysym)) {
            // Qt's codes are the upper-case letters, where those are in Latin-1 too; µ and ÿ,
            // whose capitals are not, are their own codes.
            const quint32 upper = xkb_keysym_to_upper(keysym);
            // For example, a (0x61) becomes 0x41, which is Qt::Key_A, while ÿ (0xff) has its
            // capital at keysym 0x13be and so stays 0xff.
            return int(isLatin1(upper) ? upper : keysym);
        }
        // Comes before the test for empty text, so that a dead key gets its code even when it
        // types no text by itself.
        if (const DeadRow *row = deadRow(keysym))
            return row->code;
        if (text.isEmpty())
            return 0;
        // Digits of other scripts share the codes of 0 to 9: the Arabic-Indic three, U+0663, has
        // digit value 3 and gives Qt::Key_3.
        if (text.at(0).isDigit())
            return Qt::Key_0 + text.at(0).digitValue();
        // Converted to UCS-4 so that a character stored as a surrogate pair counts as one code
        // point. The Cyrillic а, U+0430, gives 0x410.
        const QVector<uint> upper = text.toUpper().toUcs4();
        // Only the first code point counts, even if the text or its upper-case form has several.
        return upper.isEmpty() ? 0 : int(upper.first());
    }

    // Empty for a keysym that is not dead. A label may be two characters long, a dotted circle
    // followed by the combining mark it carries.
    QString deadLabel(quint32 keysym)
    {
        const DeadRow *row = deadRow(keysym);
        return row ? QStringView(row->label).toString() : QString();
    }

} // namespace KeySyms
} // namespace TapomatInternal
