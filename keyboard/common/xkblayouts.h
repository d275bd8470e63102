// SPDX-License-Identifier: BSD-3-Clause
#ifndef XKBLAYOUTS_H
#define XKBLAYOUTS_H

#include <QString>
#include <QVector>

namespace TapomatInternal {

// The keyboard layouts of the machine's XKB data (xkb-data, read through libxkbcommon), as the
// 47 character keys carry them. Each layout is read once per process, on first use, and kept.
class XkbLayouts
{
public:
    // The character keys, one per XKB key position: the letters, the dual and the symbol keys.
    static constexpr int keyCount = 47;

    // What a key types in one state of one layout.
    struct Symbol
    {
        // What the key shows ("&&" for the ampersand, a combining mark on a dotted circle).
        QString label;
        // What a tap types; empty for a dead key, or where the layout has nothing.
        QString text;
        // The Qt key code of the key event; 0 where the layout has nothing.
        int code = 0;
        quint32 keysym = 0;
        bool dead = false;

        bool isEmpty() const
        {
            return keysym == 0;
        }
    };

    // One key position of a layout.
    struct Key
    {
        // By state: plain, Shift, caps lock, Shift under caps lock; caps lock acts as the key's
        // XKB key type says.
        Symbol state[4];
        // The characters of levels 3 and 4 (AltGr, AltGr with Shift) that its states do not
        // give already; none for most keys.
        QVector<Symbol> alternates;
    };

    struct Layout
    {
        // As given: "de", "de(nodeadkeys)".
        QString name;
        // The layout's own name in upper case, for the layout key: "DE".
        QString shortName;
        Key keys[keyCount];
    };

    // The state index of Key::state.
    static int stateIndex(bool shift, bool caps)
    {
        return (shift ? 1 : 0) + (caps ? 2 : 0);
    }

    // The object name of the key at position (0 to keyCount - 1), in the order of the XKB
    // positions TLDE, AE01 to AE12, AD01 to AD12, BKSL, AC01 to AC11, AB01 to AB10.
    static const char *keyName(int position);
    // The position of the key named objectName; -1 when it is no character key.
    static int position(const QString &objectName);

    // The layout called name, an XKB layout with an optional variant in parentheses; null, with
    // the reason in why, when the name is not of that form or the machine's XKB data lacks it.
    static const Layout *find(const QString &name, QString *why = nullptr);
};

} // namespace TapomatInternal

Q_DECLARE_TYPEINFO(TapomatInternal::XkbLayouts::Symbol, Q_MOVABLE_TYPE);

#endif // XKBLAYOUTS_H
