// SPDX-License-Identifier: BSD-3-Clause
#include "xkblayouts.h"

#include "keysyms.h"

#include <cstdarg>
#include <map>
#include <memory>
#include <xkbcommon/xkbcommon.h>

#include <QRegularExpression>

namespace TapomatInternal {

namespace {

    // Pairs a button's object name with the name XKB gives the key at that place. The index in the
    // table is also the index in Layout::keys, so a change of order moves both together.
    struct Position
    {
        const char *key;
        const char *xkb;
    };

    // The character keys by their XKB key positions.
    // clang-format off
    const Position positions[XkbLayouts::keyCount] = {
        { "btnTilt", "TLDE" },
        { "btn1", "AE01" }, { "btn2", "AE02" }, { "btn3", "AE03" }, { "btn4", "AE04" },
        { "btn5", "AE05" }, { "btn6", "AE06" }, { "btn7", "AE07" }, { "btn8", "AE08" },
        { "btn9", "AE09" }, { "btn0", "AE10" }, { "btnHiphen", "AE11" }, { "btnAssign", "AE12" },
        { "btnQ", "AD01" }, { "btnW", "AD02" }, { "btnE", "AD03" }, { "btnR", "AD04" },
        { "btnT", "AD05" }, { "btnY", "AD06" }, { "btnU", "AD07" }, { "btnI", "AD08" },
        { "btnO", "AD09" }, { "btnP", "AD10" }, { "btnStartSquare", "AD11" },
        { "btnCloseSquare", "AD12" }, { "btnFwdSlash", "BKSL" },
        { "btnA", "AC01" }, { "btnS", "AC02" }, { "btnD", "AC03" }, { "btnF", "AC04" },
        { "btnG", "AC05" }, { "btnH", "AC06" }, { "btnJ", "AC07" }, { "btnK", "AC08" },
        { "btnL", "AC09" }, { "btnSemiColon", "AC10" }, { "btnSp", "AC11" },
        { "btnZ", "AB01" }, { "btnX", "AB02" }, { "btnC", "AB03" }, { "btnV", "AB04" },
        { "btnB", "AB05" }, { "btnN", "AB06" }, { "btnM", "AB07" }, { "btnComma", "AB08" },
        { "btnPeriod", "AB09" }, { "btnBcwdSlash", "AB10" },
    };
    // clang-format on

    // What a key shows for the text it types: a lone '&' would mark a mnemonic, a combining mark
    // needs a base to show on, and a blank would show nothing.
    QString labelFor(const QString &text)
    {
        // Only a text that is this one character is doubled; longer texts pass through as they
        // are.
        if (text == QLatin1String("&"))
            return QStringLiteral("&&");
        // Needs a text that is not empty; symbolOf() calls this only after at least one byte was
        // written.
        const QChar first = text.at(0);
        if (first.category() == QChar::Mark_NonSpacing || first.category() == QChar::Mark_Enclosing
            || first.category() == QChar::Mark_SpacingCombining)
            return QChar(0x25cc) + text;
        if (first.isSpace())
            return QStringLiteral("\u2423");
        return text;
    }

    // Reads the key under whatever modifiers state holds at the moment, so the caller sets them
    // first. A key that gives nothing usable returns an empty Symbol, as the fields are filled
    // only once nothing can fail any more.
    XkbLayouts::Symbol symbolOf(xkb_state *state, xkb_keycode_t key)
    {
        XkbLayouts::Symbol symbol;
        const xkb_keysym_t keysym = xkb_state_key_get_one_sym(state, key);
        if (keysym == XKB_KEY_NoSymbol)
            return symbol;
        // A dead key types nothing by itself: it gets a label, but its text stays empty, which is
        // how load() must tell it from a key without a symbol.
        symbol.dead = KeySyms::isDead(keysym);
        if (symbol.dead) {
            symbol.label = KeySyms::deadLabel(keysym);
        } else {
            char utf8[64];
            // The size returned leaves out the terminating null and is the size needed even when
            // the buffer is too short. So 63 bytes still fit, while 64 or more mean a truncated
            // text, which is dropped.
            const int size = xkb_state_key_get_utf8(state, key, utf8, sizeof utf8);
            if (size <= 0 || size >= int(sizeof utf8))
                return symbol;
            symbol.text = QString::fromUtf8(utf8, size);
            symbol.label = labelFor(symbol.text);
        }
        symbol.keysym = keysym;
        symbol.code = KeySyms::qtKey(keysym, symbol.text);
        return symbol;
    }

    // The machine's XKB data, and the layouts read from it so far, failures included.
    class Reader
    {
    public:
        // The environment's XKB defaults are ignored, so that a layout's name alone decides what
        // is read. Without a context, load() returns null for every name.
        Reader()
            : context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES))
        {
            // Its errors go to stderr; a layout it lacks gets the keyboard's own warning.
            if (context)
                xkb_context_set_log_fn(context,
                                       [](xkb_context *, xkb_log_level, const char *, va_list) {});
        }
        ~Reader()
        {
            xkb_context_unref(context);
        }
        // The context is a raw pointer with one reference held here; a copy would release it
        // twice.
        Reader(const Reader &) = delete;
        Reader &operator=(const Reader &) = delete;

        // The map owns the layouts and no entry is ever removed, so the pointer stays valid as
        // long as the Reader. A failed load is stored as null and not tried again.
        const XkbLayouts::Layout *find(const QString &name)
        {
            auto it = read.find(name);
            if (it == read.end())
                it = read.emplace(name, load(name)).first;
            return it->second.get();
        }

    private:
        std::unique_ptr<XkbLayouts::Layout> load(const QString &name) const
        {
            if (!context)
                return nullptr;
            // For "de(nodeadkeys)" open is 2: the layout is "de", and the variant is what follows
            // the bracket less its last character. Without a bracket open is -1, and left(-1)
            // gives the whole name. The form checked in XkbLayouts::find() ensures that the
            // closing bracket comes last.
            const int open = name.indexOf(QLatin1Char('('));
            const QByteArray layout = name.left(open).toLatin1();
            const QByteArray variant
                = open < 0 ? QByteArray() : name.mid(open + 1).chopped(1).toLatin1();
            const xkb_rule_names names
                = { "evdev", "pc105", layout.constData(), variant.constData(), "" };
            xkb_keymap *keymap
                = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
            if (!keymap)
                return nullptr;
            xkb_state *state = xkb_state_new(keymap);
            if (!state) {
                xkb_keymap_unref(keymap);
                return nullptr;
            }
            // Shift and Lock are real modifiers, which every keymap has, so only Mod5 below is
            // checked for a missing index.
            const xkb_mod_mask_t shift = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
            const xkb_mod_mask_t caps = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_CAPS);
            // AltGr, the third level, is the fifth of X's real modifiers in every layout.
            const xkb_mod_index_t mod5 = xkb_keymap_mod_get_index(keymap, "Mod5");
            const xkb_mod_mask_t level3 = mod5 == XKB_MOD_INVALID ? 0 : 1u << mod5;

            std::unique_ptr<XkbLayouts::Layout> result(new XkbLayouts::Layout);
            result->name = name;
            result->shortName = QString::fromLatin1(layout).toUpper();
            bool any = false;
            for (int i = 0; i < XkbLayouts::keyCount; ++i) {
                // A key the keymap lacks keeps its empty entry, so the later keys stay at their
                // own positions.
                const xkb_keycode_t key = xkb_keymap_key_by_name(keymap, positions[i].xkb);
                if (key == XKB_KEYCODE_INVALID)
                    continue;
                XkbLayouts::Key &out = result->keys[i];
                // Bit 0 of index is Shift and bit 1 is Caps lock: 0 plain, 1 Shift, 2 Caps lock, 3
                // both. The unlocked states must be read first, since 2 falls back to 0 and 3 to
                // 1.
                for (int index = 0; index < 4; ++index) {
                    const bool shifted = index & 1, locked = index & 2;
                    // Shift is passed as held down and Caps lock as locked. Each call replaces the
                    // whole modifier state, so nothing is left over from the previous index or
                    // key.
                    xkb_state_update_mask(state, shifted ? shift : 0, 0, locked ? caps : 0, 0, 0,
                                          0);
                    out.state[index] = symbolOf(state, key);
                    // Caps lock may make a symbol that types nothing of one that does (µ under
                    // Shift on a French keyboard); the key then types what it does without.
                    if (locked && out.state[index].text.isEmpty() && !out.state[index].dead)
                        out.state[index] = out.state[index - 2];
                }
                any = any || !out.state[0].isEmpty();
                if (!level3)
                    continue;
                // AltGr alone comes first, then with Shift, which sets the order of the
                // alternates. Caps lock is off for both.
                for (const xkb_mod_mask_t mods : { level3, level3 | shift }) {
                    xkb_state_update_mask(state, mods, 0, 0, 0, 0, 0);
                    // Keys of two levels ignore AltGr.
                    if (xkb_state_key_get_level(state, key, 0) < 2)
                        continue;
                    const XkbLayouts::Symbol alternate = symbolOf(state, key);
                    // Compared by keysym, so that no symbol is offered twice: a key with a, A, æ
                    // and Æ on its four levels gets the alternates æ and Æ, one with a, A, a and A
                    // gets none.
                    bool known = alternate.isEmpty() || alternate.keysym == out.state[0].keysym
                        || alternate.keysym == out.state[1].keysym;
                    for (const XkbLayouts::Symbol &other : qAsConst(out.alternates))
                        known = known || other.keysym == alternate.keysym;
                    if (!known)
                        out.alternates.append(alternate);
                }
            }
            xkb_state_unref(state);
            xkb_keymap_unref(keymap);
            // A keymap in which no character key gives a symbol without modifiers counts as a
            // failure, as if the layout did not exist.
            if (!any)
                return nullptr;
            return result;
        }

        xkb_context *context;
        // A null value marks a name whose load failed.
        std::map<QString, std::unique_ptr<XkbLayouts::Layout>> read;
    };

} // namespace

// The inverse of position(); its -1 for an unknown name gives null here.
const char *XkbLayouts::keyName(int position)
{
    return position >= 0 && position < keyCount ? positions[position].key : nullptr;
}

int XkbLayouts::position(const QString &objectName)
{
    for (int i = 0; i < keyCount; ++i) {
        if (objectName == QLatin1String(positions[i].key))
            return i;
    }
    return -1;
}

// The layout returned belongs to the static Reader and must not be deleted. On failure the result
// is null and why, if given, holds the reason; on success why is left untouched.
const XkbLayouts::Layout *XkbLayouts::find(const QString &name, QString *why)
{
    // A layout's name, with a variant perhaps: anything else (a list "us,de", a rules
    // expression "us+de") would make the XKB data give more than one layout, or another one.
    static const QRegularExpression form(
        QStringLiteral("^[a-z][a-z0-9_]*(\\([A-Za-z0-9_-]+\\))?$"));
    // Checked before the Reader is asked, so a malformed name is neither loaded nor remembered.
    // "us" and "de(nodeadkeys)" pass; "US" and "de()" do not.
    if (!form.match(name).hasMatch()) {
        if (why)
            *why = QStringLiteral("\"%1\" is not an XKB layout name").arg(name);
        return nullptr;
    }
    // Made at the first well-formed name and shared by all later calls, so each layout is compiled
    // once at most.
    static Reader reader;
    const Layout *layout = reader.find(name);
    if (!layout && why)
        *why = QStringLiteral("the machine's XKB data has no layout \"%1\"").arg(name);
    return layout;
}

} // namespace TapomatInternal
