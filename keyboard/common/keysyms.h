// SPDX-License-Identifier: BSD-3-Clause
#ifndef KEYSYMS_H
#define KEYSYMS_H

#include <QString>

namespace TapomatInternal {

// What an XKB keysym means to a Qt program: the key code Qt's own xkb key mapping gives the key
// event of a hardware key with that keysym, and what a dead key shows.
namespace KeySyms {

    // Whether keysym is one of the dead keys, which type nothing themselves and accent the next.
    bool isDead(quint32 keysym);

    // Whether keysym is in Latin-1, the keysyms that Qt's key codes are made of.
    bool isLatin1(quint32 keysym);

    // The Qt key code of a key event for keysym, where text is what the key types: a Latin-1
    // keysym gives its upper-case letter (a and A both give Qt::Key_A, ü Qt::Key_Udiaeresis), a
    // dead key its Qt::Key_Dead_ code, any other the upper case of the character it types (or a
    // digit key's Qt::Key_0 to Qt::Key_9). 0 when there is none.
    int qtKey(quint32 keysym, const QString &text);

    // What a dead key shows on its key: its spacing accent (^ for the circumflex), or its
    // combining mark on a dotted circle where the accent has no spacing form; empty for a keysym
    // that is no dead key.
    QString deadLabel(quint32 keysym);

} // namespace KeySyms

} // namespace TapomatInternal

#endif // KEYSYMS_H
