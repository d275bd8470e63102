// SPDX-License-Identifier: BSD-3-Clause
#ifndef KEYICONENGINE_H
#define KEYICONENGINE_H

#include <QIcon>
#include <QIconEngine>
#include <QList>
#include <QSharedPointer>

class QToolButton;

namespace TapomatInternal {

// The arrow keys' icons. Each picture is decoded once per process, with its format named
// rather than sniffed, and shared by every keyboard. It is drawn at its own size (scaled down
// only to fit a smaller request), on a screen with twice the pixels from its "@2x" variant
// beside it in the resources, so that it is as large there and sharp.
class KeyIconEngine : public QIconEngine
{
public:
    // Gives the arrow keys among keys (btnArrowU, btnArrowD, btnArrowL, btnArrowR) the icons
    // of ":/myresources/upIcon", "downIcon", "leftIcon" and "rightIcon", JPEG images; a
    // picture that cannot be read leaves its key blank.
    static void setArrowIcons(const QList<QToolButton *> &keys);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine *clone() const override;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
#else
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override;
    void virtual_hook(int id, void *data) override;
#endif

    struct Picture;

private:
    explicit KeyIconEngine(const QSharedPointer<Picture> &picture);
    QPixmap render(const QSize &size, QIcon::Mode mode, qreal scale);
    QList<QSize> sizes() const;

    QSharedPointer<Picture> picture;
};

} // namespace TapomatInternal

#endif // KEYICONENGINE_H
