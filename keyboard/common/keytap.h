// SPDX-License-Identifier: BSD-3-Clause
#ifndef KEYTAP_H
#define KEYTAP_H

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVector>

class QPixmap;
class QWidget;

namespace TapomatInternal {

// What every build of the keyboard shares on the way from a tap to a key event.
namespace KeyTap {

    // The latched state a tap reads: the first three become the event's modifiers,
    // insert precedes every key that types a character with a Delete press.
    struct Latches
    {
        bool ctrl;
        bool shift;
        bool alt;
        bool insert;
    };

    // The latch keys a tap un-checks, in this order. Held as QPointers: a host may delete any
    // of them.
    using ReleaseKeys = QVector<QPointer<QAbstractButton>>;

    // One key press of a tap (and its release): a key code, the text it carries, and whether
    // overwriting sends a Delete press before it.
    struct Stroke
    {
        int code;
        QString text;
        bool replaces;
    };
    using Strokes = QVector<Stroke>;

    // True exactly for the 34 key codes whose key events carry an empty text.
    bool isNotTextKey(int keyId);

    // Turns a tap on key into key presses, each followed by its release, for the focus widget of
    // target, or of the topmost modal dialog while the application shows one, or for the open
    // popup (its focus widget, else the popup) while the application has one; then un-checks
    // the release buttons in order. A key without a valid code shows "Key Not Found" instead;
    // the modifier and Print keys send nothing and release nothing. A null target, or a window
    // without a focus widget, receives nothing but the tap still completes.
    // With strokes, a layout's key: those presses, in order, in place of the one the key's own
    // code and label make; none for a key that types nothing in the layout.
    void tap(const QAbstractButton *key, QWidget *target, Latches latches,
             const ReleaseKeys &release, const Strokes *strokes = nullptr);

    // The press a tap on key sends by its code and label: the label trimmed ("&&" gives "&", the
    // Space key a blank), or no text for the keys that carry none.
    Stroke ownStroke(const QAbstractButton *key, int code);

    // A press of a layout's key that types text (a character; nothing for a dead key).
    Stroke typing(int code, const QString &text);

    // A picture of the whole screen that keyboard is on; null when there is no screen.
    QPixmap grabScreen(const QWidget *keyboard);

} // namespace KeyTap

} // namespace TapomatInternal

Q_DECLARE_TYPEINFO(TapomatInternal::KeyTap::Stroke, Q_MOVABLE_TYPE);

#endif // KEYTAP_H
