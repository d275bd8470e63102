// SPDX-License-Identifier: BSD-3-Clause
#ifndef WAYLANDPLACEMENT_H
#define WAYLANDPLACEMENT_H

#include <QRect>
#include <QSize>

namespace TapomatInternal {

// What a keyboard placed as a popup on Wayland is placed by: the rectangles to keep clear and
// the free area, in the coordinates of the popup's parent window, the only ones a popup's
// position is given in. The compositor tells no client where a window is on the output.
struct WaylandArea
{
    QRect field;
    QRect cursor;
    QRect available;
};

// The area for a keyboard of size keyboard, as a popup of a parent window of size parent on
// an output of size output, for field and cursor in the coordinates of the field's window, of
// size fieldWindow; inParent when that window is the parent itself.
// The free area is the parent's own rectangle where the keyboard fits in it (a maximised, full
// screen or tiled window: all of it on the output, so the compositor never flips or slides the
// popup over the field). Around a smaller parent (a dialog), the output as the parent lies on
// it when centred, as compositors place floating windows. A field of another window (a dialog
// over the full-screen parent, which the compositor leaves unfocused) is that whole window as
// it lies centred on the output, its cursor mapped with it: where it is in the parent is not
// known, and a tap inside that window's rectangle may go to it whatever is drawn above it.
WaylandArea waylandArea(const QRect &field, const QRect &cursor, const QSize &fieldWindow,
                        bool inParent, const QSize &parent, const QSize &output,
                        const QSize &keyboard);

} // namespace TapomatInternal

#endif // WAYLANDPLACEMENT_H
