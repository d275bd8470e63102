// SPDX-License-Identifier: BSD-3-Clause
#include "screenshotfile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTime>

namespace TapomatInternal {

static const int lastSuffix = 999;

QString screenshotFileName(const QString &dir, const QTime &time)
{
    // An empty directory would put the shots at the root.
    if (dir.isEmpty())
        return QString();
    const QString stem
        = dir + QStringLiteral("/screenshot") + time.toString(QStringLiteral("hh.mm.ss.zzz"));
    for (int n = 0; n <= lastSuffix; ++n) {
        const QString name = n == 0
            ? stem + QStringLiteral(".png")
            : stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".png");
        const QFileInfo info(name);
        if (!info.exists() && !info.isSymLink())
            return name;
    }
    return QString();
}

QString saveScreenshot(const QPixmap &shot, const QString &dir, const QTime &time)
{
    if (shot.isNull())
        return QString();
    // A name found free may be taken before it is created; then the next one is tried.
    for (int attempt = 0; attempt <= lastSuffix; ++attempt) {
        const QString name = screenshotFileName(dir, time);
        if (name.isEmpty())
            return QString();
        const int fd = ::open(QFile::encodeName(name).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return QString();
        }
        QFile file;
        if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            QFile::remove(name);
            return QString();
        }
        const bool saved = shot.save(&file, "PNG") && file.flush();
        file.close();
        // Half a picture is no shot.
        if (!saved) {
            QFile::remove(name);
            return QString();
        }
        return name;
    }
    return QString();
}

} // namespace TapomatInternal
