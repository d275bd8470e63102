#ifndef SCREENSHOTFILE_H
#define SCREENSHOTFILE_H

#include <QString>

class QTime;

// The file a screenshot taken at time goes to: dir + "/screenshot" + "hh.mm.ss.zzz" + ".png".
// When that name is taken, "-1", "-2", ... goes before ".png", so no shot replaces another.
QString screenshotFileName(const QString &dir, const QTime &time);

#endif // SCREENSHOTFILE_H
