// SPDX-License-Identifier: BSD-3-Clause
#ifndef KEYBOARDCORE_H
#define KEYBOARDCORE_H

#include "keytap.h"

#include <memory>

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QCheckBox;
class QAbstractButton;
class QSignalMapper;
class QToolButton;
class QWidget;

namespace TapomatInternal {

class ClickSound;
class Composer;
class FocusTracker;
class KeyAlternates;
class KeyboardEvents;
class KeyMapper;
class KeyWindow;
class LabelSets;
class ScreenFit;

// What every build of the keyboard adds to its class besides the form and the members its
// interface lists: the window behaviour, typing by touch, the label tables and key sizes, the
// signal mapper, the tap road with its click and running-tap count, the opacity rule, and the
// disposal of all that. Each keyboard owns one; its own class keeps only what differs between
// builds.
class KeyboardCore
{
public:
    // The layouts the keys carry at first: the built-in Latin one, and the Russian one after it.
    enum Layouts { LatinOnly, LatinAndRussian };

    // Makes keyboard, a parentless widget with its form set up, a keyboard window that stays
    // above target's (see KeyWindow), types into open popups (PopupTaps), lets go of keys that
    // cannot be reached (HoldWatch) and that every finger types on (KeyTouch), finds its key
    // buttons, depth-first in creation order, and gives the arrow keys their icons (see
    // KeyIconEngine). What the keyboard's own events set off, and in which order, is written
    // down once, at KeyboardEvents in keyboardcore.cpp.
    KeyboardCore(QWidget *keyboard, QWidget *target, Layouts initial);
    // Frees the mapper, or hands it to the call that still dispatches a tap through it.
    ~KeyboardCore();

    KeyboardCore(const KeyboardCore &) = delete;
    KeyboardCore &operator=(const KeyboardCore &) = delete;

    // Every key button of the form; the index is its mapping number. Fixed for good.
    const QList<QToolButton *> &keys() const;
    // The relabelling of the character keys.
    LabelSets &labels();

    // Once the keyboard shows its first labels: fixes each key's size for every label it can
    // carry, then creates the mapper, owned by the keyboard, that brings each key's clicked()
    // to the keyboard's on_btn_clicked(int) with the key's index.
    QSignalMapper *mapKeys();

    // Once the keyboard is complete: keeps it within the free area of its screen from now on
    // (see ScreenFit); keypad is the frame whose showing and hiding changes its size.
    void fitScreen(QWidget *keypad);
    // What keeps the keyboard on its screen; null before fitScreen().
    ScreenFit *screenFit() const;

    // Shows or hides keypad, the frame that box ticks and unticks, as the box does, and leaves
    // the box in step: ticked while the frame shows. The fit follows the frame.
    static void setKeypadShown(QWidget *keyboard, QCheckBox *box, QWidget *keypad, bool shown);

    // The tap on keys()[index]: the click of soundFile, then the key's presses and releases
    // for target, or while the keys follow the focus for the window that has or last had it
    // (see KeyTap::tap). The keyboard may be deleted by a receiver meanwhile.
    void tap(int index, QWidget *target, const QString &soundFile, KeyTap::Latches latches);

    // Whether the keys go to the application's focus widget, in whatever window has it,
    // instead of the target's; the keyboard then stays above that window.
    void setFollowsFocus(bool follow);
    bool followsFocus() const;

    // The window opacity for a transparency slider value (20 opaque to 100 at 0.2), applied.
    float applyOpacity(int sliderValue);

    // Why setLayouts() would refuse names: a name that is no layout (see LabelSets::find), the
    // same name twice, or no name at all; empty when it takes them.
    static QString checkLayouts(const QStringList &names);
    // The keys carry the layouts called names from now on, which checkLayouts() must take, the
    // first one current; they are fitted for every one. The labels, and fitting the keyboard
    // to its screen again, are the caller's.
    void setLayouts(const QStringList &names);
    QStringList layouts() const;
    // The current layout's name, and its index in layouts().
    QString currentLayout() const;
    int currentLayoutIndex() const;
    // Makes the next layout of the list current, after the last the first; pending dead keys
    // are dropped. The labels are the caller's to set.
    void nextLayout();

    // Whether a long press on a key opens a row of its level-3 characters (see KeyAlternates).
    void setAlternatesEnabled(bool on);
    bool alternatesEnabled() const;

    // Where the Print key of the library's keyboard saves its shots.
    QString screenshotDir;

private:
    void mapKey(QAbstractButton *key, int number);
    bool typing(QAbstractButton *key, KeyTap::Latches latches, KeyTap::Strokes *strokes);
    void showPending();

    QWidget *keyboard;
    QList<QToolButton *> keyList;
    std::unique_ptr<LabelSets> labelSets;
    KeyMapper *mapper = nullptr;
    std::unique_ptr<Composer> composer;
    // The dead key that waits for the key it accents, and the one shown pressed.
    QPointer<QAbstractButton> deadKey;
    QPointer<QAbstractButton> shownDead;
    KeyAlternates *alternates = nullptr;
    KeyTap::ReleaseKeys releaseKeys;
    ClickSound *click;
    int tapsInProgress = 0;
    FocusTracker *focusTracker = nullptr;
    KeyWindow *window;
    KeyboardEvents *events;
    QPointer<ScreenFit> fit;
};

} // namespace TapomatInternal

#endif // KEYBOARDCORE_H
