// SPDX-License-Identifier: BSD-3-Clause
#include "waylandplacement.h"

namespace TapomatInternal {

// Where a window of size window lies on an output of size output when centred on it.
static QPoint centred(const QSize &window, const QSize &output)
{
    // A window larger than the output gives a negative margin, which becomes 0: the window then
    // starts at the top left corner. A width of 800 on an output of 1920 gives x = 560.
    return QPoint(qMax(0, (output.width() - window.width()) / 2),
                  qMax(0, (output.height() - window.height()) / 2));
}

WaylandArea waylandArea(const QRect &field, const QRect &cursor, const QSize &fieldWindow,
                        bool inParent, const QSize &parent, const QSize &output,
                        const QSize &keyboard)
{
    WaylandArea area;
    const QPoint parentAt = centred(parent, output);
    if (keyboard.width() <= parent.width() && keyboard.height() <= parent.height())
        area.available = QRect(QPoint(0, 0), parent);
    else
        area.available = QRect(-parentAt, output);
    if (inParent) {
        area.field = field;
        area.cursor = cursor;
    } else {
        // Both windows are taken as centred, so their difference is the field window's place in
        // the parent: at (660, 340) with the parent at (460, 140), it is (200, 200).
        const QPoint offset = centred(fieldWindow, output) - parentAt;
        area.field = QRect(offset, fieldWindow);
        // Clipped, so that a cursor reaching past its window adds nothing outside the field.
        area.cursor = cursor.translated(offset) & area.field;
    }
    return area;
}

} // namespace TapomatInternal
