// SPDX-License-Identifier: BSD-3-Clause
#ifndef SCREENSHOTFILE_H
#define SCREENSHOTFILE_H

#include <QString>

class QPixmap;
class QTime;

namespace TapomatInternal {

// The file a screenshot taken at time goes to: dir + "/screenshot" + "hh.mm.ss.zzz" + ".png".
// When that name is taken (by anything, a link that leads nowhere too), "-1", "-2", ... up to
// "-999" goes before ".png", so no shot replaces another. Empty when dir is empty or every one
// of these names is taken.
QString screenshotFileName(const QString &dir, const QTime &time);

// Saves shot as a PNG under screenshotFileName(dir, time), in a file it creates itself: it
// never writes into an existing file or through a link, and takes the next name instead. A
// relative dir counts from the current directory at the time of the shot. Returns the name
// written, or an empty string when nothing was saved: a null shot, an empty dir, a missing
// or read-only one, a full card.
QString saveScreenshot(const QPixmap &shot, const QString &dir, const QTime &time);

} // namespace TapomatInternal

#endif // SCREENSHOTFILE_H
