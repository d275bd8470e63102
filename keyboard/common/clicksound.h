// SPDX-License-Identifier: BSD-3-Clause
#ifndef CLICKSOUND_H
#define CLICKSOUND_H

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QSoundEffect;

namespace TapomatInternal {

// The key click: starts a sound file without waiting for it. Players are made on the first
// click that has a file, so a silent keyboard never touches the audio system, and shared by
// every keyboard of the process, one per file, so making and deleting keyboards leaves
// nothing behind.
class ClickSound : public QObject
{
    Q_OBJECT
public:
    explicit ClickSound(QObject *parent = nullptr);

    // Plays file, a path resolved against the current directory now; an empty one plays
    // nothing. Only a regular file (or a link to one) holding a whole PCM wave is played: a
    // device, a FIFO, a directory, a missing, truncated or unplayable file is silent.
    void play(const QString &file);
    // The file of the player this click plays, as a URL; empty while it has none.
    QUrl source() const;

signals:
    // Emitted for every click that has a file, whether it could be played or not, also in
    // builds without sound support; the class is internal, and only the tests listen, to count
    // the clicks.
    void played(const QString &file);

private:
    QPointer<QSoundEffect> effect;
};

} // namespace TapomatInternal

#endif // CLICKSOUND_H
