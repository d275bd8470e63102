#include "clicksound.h"

#include <QFileInfo>
#include <QUrl>

#ifdef TAPOMAT_HAS_SOUND
#include <QSoundEffect>
#endif

ClickSound::ClickSound(QObject *parent) : QObject(parent) { }

void ClickSound::play(const QString &file)
{
    if (file.isEmpty())
        return;
#ifdef TAPOMAT_HAS_SOUND
    if (!effect)
        effect = new QSoundEffect(this);
    const QUrl source = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    if (effect->source() != source)
        effect->setSource(source);
    effect->play();
#endif
    emit played(file);
}
