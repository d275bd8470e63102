// SPDX-License-Identifier: BSD-3-Clause
#ifndef TAPOMATPLACEMENT_H
#define TAPOMATPLACEMENT_H

#include "tapomat_export.h"

#include <memory>

#include <QRect>
#include <QSize>
#include <QtGlobal>

// Where an on-screen keyboard goes so that it covers neither the field being typed into nor
// its cursor, and what it remembers from one placement to the next: for which field it placed
// the keyboard and where, the window manager's frame, and so whether the user has moved it
// since. Needs no widget: fields, cursors, keyboards and screens are rectangles in global
// coordinates, and a field is known by any number that stays the same for the same field.
//   const QRect to = placement.place(quintptr(field), fieldRect, cursorRect,
//                                    window->geometry(), window->frameGeometry(),
//                                    screen->availableGeometry());
//   if (to.topLeft() != window->frameGeometry().topLeft())
//       window->setFramePosition(to.topLeft());
class TAPOMAT_EXPORT TapomatPlacement
{
public:
    // Nothing placed yet; no window manager frame seen.
    TapomatPlacement();
    // The same memory as other's.
    TapomatPlacement(const TapomatPlacement &other);
    TapomatPlacement &operator=(const TapomatPlacement &other);
    ~TapomatPlacement();

    // The rule: the frame rectangle for a keyboard whose frame has size keyboardFrame, for a
    // field showing field and its cursor at cursor, on a screen whose free area is available.
    // Horizontally centred on the field; below the field if it fits there, else above it;
    // else beside it (moved sideways no further than it must), at the bottom edge. Where the
    // whole field cannot stay uncovered, its cursor does: at the bottom edge, else at the top
    // edge, else at the bottom edge moved sideways just clear of the cursor. Where no position
    // leaves the cursor uncovered (an empty cursor never counts as covered): at the bottom
    // edge, centred on the field. Always inside available, wherever the field is, even off
    // the screen, unless the keyboard is wider or taller than available: then it starts at
    // available's left or top edge.
    static QRect placement(const QRect &field, const QRect &cursor, const QSize &keyboardFrame,
                           const QRect &available);

    // Where the keyboard's frame goes when it is shown for the field known as fieldId, showing
    // fieldRect and its cursor at cursor, on a screen whose free area is available. keyboard
    // and keyboardFrame are the keyboard's window as it is now (or as it will show), without
    // and with the window manager's frame. Placed by the rule, unless the user has moved the
    // keyboard since it was last placed for the same field: then it stays where it is
    // (keyboardFrame comes back).
    QRect place(quintptr fieldId, const QRect &fieldRect, const QRect &cursor,
                const QRect &keyboard, const QRect &keyboardFrame, const QRect &available);

    // Where the keyboard's frame goes after its window moved, was resized or was framed by
    // the window manager, the arguments as for place(). Placed again by the rule when it was
    // resized where it was placed (the keypad shown or hidden), or when the window manager
    // framed it around that corner rather than putting the frame there (a frame that came
    // late); otherwise it stays where it is: moved by the user, or not moved at all.
    QRect keyboardChanged(quintptr fieldId, const QRect &fieldRect, const QRect &cursor,
                          const QRect &keyboard, const QRect &keyboardFrame,
                          const QRect &available);

    // Takes keyboardFrame as where the keyboard was placed for fieldId, as if place() had
    // put it there: it stays there, and a later move from there is the user's.
    void setPlaced(quintptr fieldId, const QRect &keyboardFrame);

    // A screen went away or changed its geometry: the next place() follows the rule even
    // where the user moved the keyboard, since that spot may be on no screen now.
    void screenChanged();

    // The window manager's frame around the keyboard, as the difference in size between the
    // frame and the window; 0x0 until place() has seen one.
    QSize frameMargins() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};

#endif // TAPOMATPLACEMENT_H
