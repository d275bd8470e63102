// SPDX-License-Identifier: BSD-3-Clause
#include "tapomatplacement.h"

#include <QPoint>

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

QRect TapomatPlacement::placement(const QRect &field, const QRect &cursor,
                                  const QSize &keyboardFrame, const QRect &available)
{
    const int width = keyboardFrame.width();
    const int height = keyboardFrame.height();
    const int x = qMax(available.left(),
                       qMin(field.center().x() - width / 2, available.right() - width + 1));
    const int bottomEdge = qMax(available.top(), available.bottom() - height + 1);
    auto at = [&](int y) { return QRect(QPoint(x, y), keyboardFrame); };

    // Measured from the free area's edges too, so that a field off the screen never takes the
    // keyboard there.
    const int below = qMax(field.bottom() + 1, available.top());
    if (below + height - 1 <= available.bottom())
        return at(below);
    const int above = qMin(field.top(), available.bottom() + 1) - height;
    if (above >= available.top())
        return at(above);
    if (cursor.isEmpty() || !at(bottomEdge).intersects(cursor))
        return at(bottomEdge);
    if (!at(available.top()).intersects(cursor))
        return at(available.top());
    return at(bottomEdge);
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
    d->placed = false;
}

QSize TapomatPlacement::frameMargins() const
{
    return d->margins;
}
