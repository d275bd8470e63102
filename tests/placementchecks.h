// SPDX-License-Identifier: BSD-3-Clause
#ifndef PLACEMENTCHECKS_H
#define PLACEMENTCHECKS_H

#include <QRect>
#include <QString>

// What the placement rule promises, written from its statement rather than from its code, for
// the suites that check a placement: the rule's own and the helper's on real screens.

// Whether a keyboard frame of size keyboard fits somewhere on available without covering rect;
// an empty rect is never covered.
inline bool roomClearOf(const QRect &rect, const QSize &keyboard, const QRect &available)
{
    if (keyboard.width() > available.width() || keyboard.height() > available.height())
        return false;
    if (rect.isEmpty())
        return true;
    const int above = qMin(rect.top(), available.bottom() + 1) - available.top();
    const int below = available.bottom() - qMax(rect.bottom(), available.top() - 1);
    const int left = qMin(rect.left(), available.right() + 1) - available.left();
    const int right = available.right() - qMax(rect.right(), available.left() - 1);
    return above >= keyboard.height() || below >= keyboard.height() || left >= keyboard.width()
        || right >= keyboard.width();
}

// What is wrong with the keyboard frame frame, placed for field with its cursor on
// available; empty when nothing is. It lies on available (where it fits there), covers none
// of the field where some position would not, and else not the cursor where some would not.
inline QString placementFault(const QRect &frame, const QRect &field, const QRect &cursor,
                              const QRect &available)
{
    auto text = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    const QString where = QStringLiteral("keyboard %1 for field %2 (cursor %3) on %4: ")
                              .arg(text(frame), text(field), text(cursor), text(available));
    if (frame.width() <= available.width() && frame.height() <= available.height()
        && !available.contains(frame))
        return where + QStringLiteral("off the free area");
    if (roomClearOf(field, frame.size(), available)) {
        if (frame.intersects(field))
            return where + QStringLiteral("covers the field");
    } else if (roomClearOf(cursor, frame.size(), available) && frame.intersects(cursor)) {
        return where + QStringLiteral("covers the cursor");
    }
    return QString();
}

#endif // PLACEMENTCHECKS_H
