// SPDX-License-Identifier: BSD-3-Clause
#ifndef KEYTAP_H
#define KEYTAP_H

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QVector>

class ClickSound;
class QObject;
class QPixmap;
class QSignalMapper;
class QToolButton;
class QWidget;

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

// True exactly for the 34 key codes whose key events carry an empty text.
bool isNotTextKey(int keyId);

// Wires each key's clicked() through mapper to keyboard's slot on_btn_clicked(int), with
// the key's index in keys as the argument.
void mapKeys(const QList<QToolButton *> &keys, QSignalMapper *mapper, QObject *keyboard);

// Turns a tap on key into key presses, each followed by its release, for the focus widget of
// target, or of the topmost modal dialog while the application shows one; then un-checks
// the release buttons in order. A key without a valid code shows "Key Not Found" instead;
// the modifier and Print keys send nothing and release nothing. A null target, or a window
// without a focus widget, receives nothing but the tap still completes.
void tap(const QAbstractButton *key, QWidget *target, Latches latches, const ReleaseKeys &release);

// One tap as a keyboard's on_btn_clicked runs it: the click, then tap(). taps counts the taps
// running on keyboard, so that its destructor can tell a deletion from inside one; once a
// receiver has deleted keyboard, taps is not touched again. A held key whose repetition
// comes while an earlier tap still runs (a modal loop started by its receiver) stops
// repeating, and that repetition is dropped.
void run(QObject *keyboard, int &taps, ClickSound *click, const QString &soundFile,
         const QAbstractButton *key, QWidget *target, Latches latches, const ReleaseKeys &release);

// Frees the mapper of a keyboard being destroyed. While a tap runs, the mapper is still
// inside the emission that brought the tap, so it is freed from the event loop instead.
void disposeMapper(QSignalMapper *mapper, bool tapRunning);

// A picture of the whole screen that keyboard is on; null when there is no screen.
QPixmap grabScreen(const QWidget *keyboard);

} // namespace KeyTap

#endif // KEYTAP_H
