// SPDX-License-Identifier: BSD-3-Clause
#ifndef COMPOSER_H
#define COMPOSER_H

#include "keytap.h"
#include "xkblayouts.h"

#include <QVector>

struct xkb_compose_state;

namespace TapomatInternal {

// Dead keys, for one keyboard: a dead key accents the next key as the system's XKB compose table
// says, the one for the locale en_US.UTF-8 in /usr/share/X11/locale (Debian's libx11-data),
// whatever the environment's locale or the user's own compose files. The table is read once per
// process, at the first dead key.
class Composer
{
public:
    Composer();
    ~Composer();
    Composer(const Composer &) = delete;
    Composer &operator=(const Composer &) = delete;

    // What a tap on a key that types symbol sends. A dead key that starts or goes on with a
    // sequence sends its dead key code with no text; the key that completes one sends the
    // composed character ("^" then "e" gives "ê", a dead key then Space its accent as the table
    // has it); one that does not compose sends the accent of each dead key of the sequence (as
    // its key shows it), then itself. Without a pending dead key, any other symbol sends itself.
    KeyTap::Strokes type(const XkbLayouts::Symbol &symbol);
    // Forgets the pending dead keys: a key that types no character (Backspace, Enter, an arrow)
    // or a change of layout ends the sequence.
    void cancel();
    // Whether dead keys wait for the key they accent.
    bool pending() const;

    // A symbol for a key that no layout relabels (Space, the keypad), from its key code and the
    // text it types.
    static XkbLayouts::Symbol symbolFor(int code, const QString &text);

private:
    xkb_compose_state *composeState();

    xkb_compose_state *state;
    // The dead keys of the sequence so far.
    QVector<XkbLayouts::Symbol> sequence;
};

} // namespace TapomatInternal

#endif // COMPOSER_H
