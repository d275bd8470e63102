// SPDX-License-Identifier: BSD-3-Clause
#include "clicksound.h"

#include <QFileInfo>
#include <QUrl>

#ifdef TAPOMAT_HAS_SOUND
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QSoundEffect>
#include <QtEndian>
#endif

namespace TapomatInternal {

#ifdef TAPOMAT_HAS_SOUND
namespace {

    bool readAt(int fd, qint64 offset, uchar *out, int length)
    {
        return ::pread(fd, out, size_t(length), off_t(offset)) == length;
    }

    // Whether the size bytes of fd hold a whole PCM wave: every chunk up to the samples lies
    // inside the file, and the samples are whole frames.
    bool holdsWholeWave(int fd, qint64 size)
    {
        uchar header[12];
        if (!readAt(fd, 0, header, 12) || memcmp(header, "RIFF", 4)
            || memcmp(header + 8, "WAVE", 4))
            return false;
        int frame = 0;
        qint64 offset = 12;
        // A bound on the chunks read, for a file made of nothing but empty ones.
        for (int chunks = 0; chunks < 64 && offset + 8 <= size; ++chunks) {
            uchar chunk[8];
            if (!readAt(fd, offset, chunk, 8))
                return false;
            const qint64 length = qFromLittleEndian<quint32>(chunk + 4);
            if (offset + 8 + length > size)
                return false;
            if (!memcmp(chunk, "fmt ", 4)) {
                uchar format[16];
                if (length < 16 || !readAt(fd, offset + 8, format, 16))
                    return false;
                const int channels = qFromLittleEndian<quint16>(format + 2);
                const int bits = qFromLittleEndian<quint16>(format + 14);
                frame = bits % 8 == 0 ? channels * bits / 8 : 0;
            } else if (!memcmp(chunk, "data", 4)) {
                return frame > 0 && length % frame == 0;
            }
            offset += 8 + length + (length & 1);
        }
        return false;
    }

    // Qt's sample loader waits for the rest of a file that ends early, and while it waits, every
    // player of the process that changes or drops its sample blocks the GUI thread for good; a
    // device or a FIFO never ends at all. So only whole waves in regular files reach a player.
    bool isWholeWave(const QString &path)
    {
        // Non-blocking, so that a FIFO put in the file's place meanwhile cannot hold the open.
        const int fd
            = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat info;
        const bool whole
            = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && holdsWholeWave(fd, info.st_size);
        ::close(fd);
        return whole;
    }

    // Players are shared by every keyboard of the process, one per file: a player is costly to
    // make (it reads and decodes its file), and Qt 5 Multimedia leaves a timer behind for each one
    // destroyed, so keyboards made and deleted one after another would pile them up. The few most
    // recently used stay, owned by the application.
    QList<QPointer<QSoundEffect>> &sharedPlayers()
    {
        static QList<QPointer<QSoundEffect>> players;
        return players;
    }

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 5 Multimedia makes a destroyed player wait for its sample loader thread while a file is
    // loading, and once the application is gone that load never ends (or crashes): players the
    // application deleted among its children would keep the program from ending. They go while
    // it still runs, as its destructor calls the post routines first.
    void deletePlayers()
    {
        QList<QPointer<QSoundEffect>> &players = sharedPlayers();
        while (!players.isEmpty())
            delete players.takeLast().data();
    }
#endif

    QSoundEffect *sharedPlayer(const QString &path)
    {
        QList<QPointer<QSoundEffect>> &players = sharedPlayers();
        constexpr int kept = 8;
        players.removeAll(QPointer<QSoundEffect>());
        const QUrl source = QUrl::fromLocalFile(path);
        for (int i = 0; i < players.size(); ++i) {
            if (players.at(i)->source() == source) {
                players.move(i, 0);
                return players.first();
            }
        }
        QCoreApplication *application = QCoreApplication::instance();
        if (!application || !isWholeWave(path))
            return nullptr;
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
        // Each application calls the post routines once, and forgets them.
        static QPointer<QCoreApplication> registered;
        if (registered != application) {
            registered = application;
            qAddPostRoutine(deletePlayers);
        }
#endif
        auto *player = new QSoundEffect(application);
        player->setSource(source);
        players.prepend(player);
        while (players.size() > kept)
            delete players.takeLast();
        return player;
    }

} // namespace
#endif

ClickSound::ClickSound(QObject *parent)
    : QObject(parent)
{ }

void ClickSound::play(const QString &file)
{
    if (file.isEmpty())
        return;
#ifdef TAPOMAT_HAS_SOUND
    const QFileInfo info(file);
    if (info.isFile()) {
        // A file that cannot be played leaves the player of the last one that could.
        if (QSoundEffect *player = sharedPlayer(info.absoluteFilePath()))
            effect = player;
        if (effect && effect->source() == QUrl::fromLocalFile(info.absoluteFilePath()))
            effect->play();
    }
#endif
    emit played(file);
}

QUrl ClickSound::source() const
{
#ifdef TAPOMAT_HAS_SOUND
    if (effect)
        return effect->source();
#endif
    return QUrl();
}

} // namespace TapomatInternal
