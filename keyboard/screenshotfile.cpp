#include "screenshotfile.h"

#include <QFileInfo>
#include <QTime>

QString screenshotFileName(const QString &dir, const QTime &time)
{
    const QString stem = dir + QStringLiteral("/screenshot") + time.toString(QStringLiteral("hh.mm.ss.zzz"));
    QString name = stem + QStringLiteral(".png");
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".png");
    return name;
}
