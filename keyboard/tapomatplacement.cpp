// SPDX-License-Identifier: BSD-3-Clause
#include "tapomatplacement.h"

#include <QPoint>

// Works out a corner for the keyboard from plain rectangles and remembers the result, so that a
// later call can tell a user's move from its own. place() and keyboardChanged() both update the
// frame margins first, then compare the current corners with the remembered one, and either hand
// back the current frame or run the static rule and record its result. Field id, corner and frame
// size mean something only while placed is true; the margins outlive that.
class TAPOMAT_NO_EXPORT TapomatPlacement::Private
{
public:
    bool placed = false;
    quintptr field = 0;
    QPoint at;
    QSize frame;
    QSize margins { 0, 0 };

    void learnMargins(const QRect &keyboard, const QRect &keyboardFrame);
    bool movedByUser(quintptr fieldId, const QRect &keyboard, const QRect &keyboardFrame) const;
    QRect placeByRule(quintptr fieldId, const QRect &fieldRect, const QRect &cursor,
                      const QSize &keyboard, const QRect &available);
};

// A difference of 0x0 is skipped, since a window not framed yet would otherwise wipe out margins
// learned earlier.
void TapomatPlacement::Private::learnMargins(const QRect &keyboard, const QRect &keyboardFrame)
{
    const QSize seen = keyboardFrame.size() - keyboard.size();
    if (seen.width() > 0 || seen.height() > 0)
        margins = seen;
}

bool TapomatPlacement::Private::movedByUser(quintptr fieldId, const QRect &keyboard,
                                            const QRect &keyboardFrame) const
{
    // A window manager frames a window around where it was put, so a frame that came late
    // leaves the window, not the frame, at the corner given.
    return placed && field == fieldId && keyboardFrame.topLeft() != at && keyboard.topLeft() != at;
}

QRect TapomatPlacement::Private::placeByRule(quintptr fieldId, const QRect &fieldRect,
                                             const QRect &cursor, const QSize &keyboard,
                                             const QRect &available)
{
    // The remembered margins keep room for a frame the window may not have yet: 600x200 with
    // margins 8x28 is placed as 608x228.
    frame = keyboard + margins;
    const QRect to = TapomatPlacement::placement(fieldRect, cursor, frame, available);
    placed = true;
    field = fieldId;
    at = to.topLeft();
    return to;
}

TapomatPlacement::TapomatPlacement()
    : d(new Private)
{ }

TapomatPlacement::TapomatPlacement(const TapomatPlacement &other)
    : d(new Private(*other.d))
{ }

TapomatPlacement &TapomatPlacement::operator=(const TapomatPlacement &other)
{
    *d = *other.d;
    return *this;
}

TapomatPlacement::~TapomatPlacement() = default;

// The left edge nearest to x at which a keyboard of width keeps clear of rect horizontally
// and stays inside available; false when there is none.
static bool beside(const QRect &rect, int x, int width, const QRect &available, int *found)
{
    if (width > available.width())
        return false;
    // QRect::right() is the last column inside, hence the + 1. With rect on columns 100 to 199,
    // width 80 and x 109, the candidates are 20 and 200; left wins, 89 columns away against 91. A
    // tie goes left too.
    const int toLeft = qMin(x, rect.left() - width);
    const int toRight = qMax(x, rect.right() + 1);
    const bool leftFits = toLeft >= available.left();
    const bool rightFits = toRight <= available.right() - width + 1;
    if (leftFits && (!rightFits || x - toLeft <= toRight - x))
        *found = toLeft;
    else if (rightFits)
        *found = toRight;
    return leftFits || rightFits;
}

QRect TapomatPlacement::placement(const QRect &field, const QRect &cursor,
                                  const QSize &keyboardFrame, const QRect &available)
{
    const int width = keyboardFrame.width();
    const int height = keyboardFrame.height();
    // The outer qMax wins when the limits clash, so a keyboard that is too wide starts at the left
    // edge. On columns 0 to 799, width 300 and field centre 750 give min(600, 500) = 500.
    const int x = qMax(available.left(),
                       qMin(field.center().x() - width / 2, available.right() - width + 1));
    const int topEdge = available.top();
    const int bottomEdge = qMax(topEdge, available.bottom() - height + 1);
    auto at = [&](int left, int top) { return QRect(QPoint(left, top), keyboardFrame); };

    // Measured from the free area's edges too, so that a field off the screen never takes the
    // keyboard there.
    const int below = qMax(field.bottom() + 1, topEdge);
    if (below + height - 1 <= available.bottom())
        return at(x, below);
    // On rows 0 to 479, with height 200 and a field on rows 300 to 329, below would end at 529, so
    // the keyboard takes rows 100 to 299.
    const int above = qMin(field.top(), available.bottom() + 1) - height;
    if (above >= topEdge)
        return at(x, above);
    int side = x;
    if (beside(field, x, width, available, &side))
        return at(side, bottomEdge);

    const QRect low = at(x, bottomEdge);
    if (cursor.isEmpty() || !low.intersects(cursor))
        return low;
    const QRect high = at(x, topEdge);
    if (!high.intersects(cursor))
        return high;
    if (beside(cursor, x, width, available, &side))
        return at(side, bottomEdge);
    return low;
}

QRect TapomatPlacement::place(quintptr fieldId, const QRect &fieldRect, const QRect &cursor,
                              const QRect &keyboard, const QRect &keyboardFrame,
                              const QRect &available)
{
    d->learnMargins(keyboard, keyboardFrame);
    if (d->movedByUser(fieldId, keyboard, keyboardFrame))
        return keyboardFrame;
    return d->placeByRule(fieldId, fieldRect, cursor, keyboard.size(), available);
}

QRect TapomatPlacement::keyboardChanged(quintptr fieldId, const QRect &fieldRect,
                                        const QRect &cursor, const QRect &keyboard,
                                        const QRect &keyboardFrame, const QRect &available)
{
    d->learnMargins(keyboard, keyboardFrame);
    // The last test stops repeated placing once corner and size are as recorded. A frame grown
    // from 600x200 to 800x200 at the same corner gets past it and is placed again.
    if (!d->placed || d->field != fieldId || d->movedByUser(fieldId, keyboard, keyboardFrame)
        || (keyboardFrame.topLeft() == d->at && keyboardFrame.size() == d->frame))
        return keyboardFrame;
    return d->placeByRule(fieldId, fieldRect, cursor, keyboard.size(), available);
}

void TapomatPlacement::setPlaced(quintptr fieldId, const QRect &keyboardFrame)
{
    d->placed = true;
    d->field = fieldId;
    d->at = keyboardFrame.topLeft();
    d->frame = keyboardFrame.size();
}

void TapomatPlacement::screenChanged()
{
    // With the flag cleared, keyboardChanged() returns the frame as it is until place() or
    // setPlaced() records a new corner.
    d->placed = false;
}

QSize TapomatPlacement::frameMargins() const
{
    return d->margins;
}
