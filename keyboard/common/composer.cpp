// SPDX-License-Identifier: BSD-3-Clause
#include "composer.h"

#include "keysyms.h"

#include <cstdio>
#include <memory>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

namespace TapomatInternal {

namespace {

    // A fixed table, so that a dead key does the same for every user and in every test: a
    // table found by locale would follow $XCOMPOSEFILE and ~/.XCompose.
    constexpr char composeFile[] = "/usr/share/X11/locale/en_US.UTF-8/Compose";

    // The process's compose table; null when the machine has none.
    xkb_compose_table *composeTable()
    {
        // The static below runs this constructor on the first call only, so a load that fails
        // leaves the table null for the rest of the process.
        struct Table
        {
            xkb_context *context = nullptr;
            xkb_compose_table *table = nullptr;
            Table()
            {
                context = xkb_context_new(xkb_context_flags(XKB_CONTEXT_NO_DEFAULT_INCLUDES
                                                            | XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
                FILE *file = context ? std::fopen(composeFile, "re") : nullptr;
                if (!file)
                    return;
                // Set before parsing, so that the parser's complaints about the file are dropped.
                xkb_context_set_log_fn(context,
                                       [](xkb_context *, xkb_log_level, const char *, va_list) {});
                table = xkb_compose_table_new_from_file(context, file, "en_US.UTF-8",
                                                        XKB_COMPOSE_FORMAT_TEXT_V1,
                                                        XKB_COMPOSE_COMPILE_NO_FLAGS);
                std::fclose(file);
            }
            ~Table()
            {
                xkb_compose_table_unref(table);
                xkb_context_unref(context);
            }
        };
        static const Table loaded;
        return loaded.table;
    }

    // The accent a dead key leaves when nothing composes with it: the one its key shows.
    KeyTap::Stroke accentOf(const XkbLayouts::Symbol &dead)
    {
        QString accent = dead.label;
        // A label may carry U+25CC, the dotted circle, as a base for its accent; only the accent
        // is typed. If nothing is left, the text is empty and the keysym 0.
        accent.remove(QChar(0x25cc));
        const QVector<uint> first = accent.toUcs4();
        const quint32 keysym = first.isEmpty() ? 0 : xkb_utf32_to_keysym(first.first());
        return KeyTap::typing(KeySyms::qtKey(keysym, accent), accent);
    }

} // namespace

Composer::Composer()
    : state(nullptr)
{ }

Composer::~Composer()
{
    xkb_compose_state_unref(state);
}

// Made at the first use and kept for later sequences. Null without a table; type() then goes on
// without composing.
xkb_compose_state *Composer::composeState()
{
    if (!state) {
        if (xkb_compose_table *table = composeTable())
            state = xkb_compose_state_new(table, XKB_COMPOSE_STATE_NO_FLAGS);
    }
    return state;
}

XkbLayouts::Symbol Composer::symbolFor(int code, const QString &text)
{
    XkbLayouts::Symbol symbol;
    symbol.text = text;
    symbol.label = text;
    symbol.code = code;
    // Only the first code point gives the keysym: a space, U+0020, becomes 0x20, which type() can
    // feed to the table after a dead key.
    const QVector<uint> first = text.toUcs4();
    symbol.keysym = first.isEmpty() ? 0 : xkb_utf32_to_keysym(first.first());
    return symbol;
}

KeyTap::Strokes Composer::type(const XkbLayouts::Symbol &symbol)
{
    const KeyTap::Stroke itself = KeyTap::typing(symbol.code, symbol.text);
    // A plain key returns before composeState(), so it neither loads the table nor starts a
    // sequence.
    if (sequence.isEmpty() && !symbol.dead)
        return { itself };
    xkb_compose_state *compose = composeState();
    if (compose) {
        xkb_compose_state_feed(compose, symbol.keysym);
        switch (xkb_compose_state_get_status(compose)) {
        case XKB_COMPOSE_COMPOSING:
            // Kept beside the compose state, so that the accents can still be typed if nothing
            // composes in the end.
            sequence.append(symbol);
            return { itself };
        case XKB_COMPOSE_COMPOSED: {
            char utf8[64];
            const int size = xkb_compose_state_get_utf8(compose, utf8, sizeof utf8);
            // The size is the full length without the closing null, also when the buffer is too
            // small: 2 for "ê", while 64 or more means a cut result, which is dropped rather than
            // typed in part.
            const QString text
                = size > 0 && size < int(sizeof utf8) ? QString::fromUtf8(utf8, size) : QString();
            const int code = KeySyms::qtKey(xkb_compose_state_get_one_sym(compose), text);
            // Only after the text and keysym are read, since the reset loses them. Without it the
            // next plain key would still find a sequence pending.
            cancel();
            return { KeyTap::typing(code ? code : symbol.code, text) };
        }
        default:
            break;
        }
    }
    // Nothing composes: the accents typed as they are, then the key, which may be a dead key
    // that starts a sequence of its own.
    KeyTap::Strokes strokes;
    for (const XkbLayouts::Symbol &dead : qAsConst(sequence))
        strokes.append(accentOf(dead));
    cancel();
    if (symbol.dead) {
        if (compose) {
            // The broken sequence used up this key's first feed, so it is fed again to the reset
            // state. If it starts nothing there, its accent is typed at once instead of waiting.
            xkb_compose_state_feed(compose, symbol.keysym);
            if (xkb_compose_state_get_status(compose) != XKB_COMPOSE_COMPOSING) {
                xkb_compose_state_reset(compose);
                strokes.append(accentOf(symbol));
                return strokes;
            }
        }
        // Without a compose table each dead key gets here too: it waits, and the next key sends
        // its accent first.
        sequence.append(symbol);
    }
    strokes.append(itself);
    return strokes;
}

void Composer::cancel()
{
    // The sequence and the compose state describe the same pending keys, so they are emptied
    // together.
    sequence.clear();
    if (state)
        xkb_compose_state_reset(state);
}

bool Composer::pending() const
{
    return !sequence.isEmpty();
}

} // namespace TapomatInternal
