// SPDX-License-Identifier: BSD-3-Clause
#include "keyiconengine.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

namespace TapomatInternal {

// Draws the arrow keys' icons through a QIconEngine that works in device pixels. Asking for an
// icon leads to render(), which takes the picture at one or two times its pixels, shrinks or
// centres it, applies the style's disabled or selected look and keeps the last result. A Picture
// holds the decoded pixmaps and that result; engines and their clones share it, so they also share
// its one cached result. A process-wide table creates each icon once and drops the pixmaps when
// the application ends.
struct KeyIconEngine::Picture
{
    explicit Picture(const char *resource)
        : path(QLatin1String(resource))
    { }

    const QPixmap &base()
    {
        // The flag is set apart from the pixmap, so a picture that failed to decode stays null and
        // is not read again on every paint.
        if (!baseRead) {
            baseRead = true;
            pixels = read(path, "jpeg");
        }
        return pixels;
    }

    // The picture with twice the pixels, or the picture itself where there is none.
    const QPixmap &twice()
    {
        // With no "@2x" file, or one that cannot be read, twicePixels stays null and base() stands
        // in; render() then scales that up, so callers must not assume doubled dimensions.
        if (!twiceRead) {
            twiceRead = true;
            const QString name = path + QLatin1String("@2x");
            if (QFile::exists(name))
                twicePixels = read(name, "png");
        }
        return twicePixels.isNull() ? base() : twicePixels;
    }

    // Pixmaps must not outlive the application.
    void drop()
    {
        pixels = twicePixels = last = QPixmap();
        // Clearing the flags with the pixmaps makes the next base() or twice() decode again
        // instead of returning the emptied pixmaps.
        baseRead = twiceRead = false;
    }

    static QPixmap read(const QString &name, const char *format)
    {
        QImageReader reader(name, format);
        QImage image;
        if (!reader.read(&image))
            return QPixmap();
        // The reader gives an "@2x" file the ratio 2; the engine sizes in pixels itself.
        image.setDevicePixelRatio(1);
        return QPixmap::fromImage(std::move(image));
    }

    const QString path;
    QPixmap pixels;
    QPixmap twicePixels;
    bool baseRead = false;
    bool twiceRead = false;
    // Every key asks for the same pixmap on every paint.
    QPixmap last;
    // Size, mode and scale together are the key for last; there is one entry, so two alternating
    // requests render anew each time.
    QSize lastSize;
    QIcon::Mode lastMode = QIcon::Normal;
    // Zero matches no request, since render() raises the scale to at least 1: the first lookup
    // cannot hit the empty entry.
    qreal lastScale = 0;
};

namespace {

    // The arrays run in parallel: index i means the same arrow in arrows, pictures, icons and
    // made, so a new arrow needs every 4 here and in the loops raised as well.
    struct ArrowIcons
    {
        struct Arrow
        {
            const char *key;
            const char *resource;
        };
        static constexpr Arrow arrows[] = {
            { "btnArrowU", ":/myresources/upIcon" },
            { "btnArrowD", ":/myresources/downIcon" },
            { "btnArrowL", ":/myresources/leftIcon" },
            { "btnArrowR", ":/myresources/rightIcon" },
        };

        ArrowIcons()
        {
            for (int i = 0; i < 4; ++i)
                pictures[i].reset(new KeyIconEngine::Picture(arrows[i].resource));
            // Registered once, as the shared table is constructed once; Qt runs the routine while
            // the application object is being destroyed, before static objects go.
            qAddPostRoutine(dropPixmaps);
        }

        static void dropPixmaps();

        QSharedPointer<KeyIconEngine::Picture> pictures[4];
        QIcon icons[4];
        bool made[4] = {};
    };

    ArrowIcons &arrowIcons()
    {
        static ArrowIcons shared;
        return shared;
    }

    void ArrowIcons::dropPixmaps()
    {
        for (const auto &picture : arrowIcons().pictures)
            picture->drop();
    }

} // namespace

void KeyIconEngine::setArrowIcons(const QList<QToolButton *> &keys)
{
    ArrowIcons &shared = arrowIcons();
    for (QToolButton *key : keys) {
        for (int i = 0; i < 4; ++i) {
            if (key->objectName() != QLatin1String(ArrowIcons::arrows[i].key))
                continue;
            // A flag rather than icons[i].isNull(), which would decode the picture just to answer
            // and would stay true for an unreadable one.
            if (!shared.made[i]) {
                shared.icons[i] = QIcon(new KeyIconEngine(shared.pictures[i]));
                shared.made[i] = true;
            }
            key->setIcon(shared.icons[i]);
        }
    }
}

KeyIconEngine::KeyIconEngine(const QSharedPointer<Picture> &picture)
    : picture(picture)
{ }

// Size is in device pixels, scale is how many of them make one logical unit. An unreadable picture
// or an empty size gives a null pixmap.
QPixmap KeyIconEngine::render(const QSize &size, QIcon::Mode mode, qreal scale)
{
    const QPixmap &base = picture->base();
    if (base.isNull() || size.isEmpty())
        return QPixmap();
    scale = qMax(scale, qreal(1));
    if (picture->lastSize == size && picture->lastMode == mode && picture->lastScale == scale)
        return picture->last;

    // Fitting is done in logical units, where the base picture counts at its own size: 100 by 100
    // pixels at scale 2 is a request of 50 by 50, so a 40 by 30 picture is left as it is, while a
    // request of 20 by 20 shrinks it to 20 by 15.
    const QSize request(qRound(size.width() / scale), qRound(size.height() / scale));
    QSize shown = base.size();
    if (shown.width() > request.width() || shown.height() > request.height())
        shown.scale(request, Qt::KeepAspectRatio);
    QPixmap result;
    if (scale == 1) {
        result = shown == base.size()
            ? base
            : base.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        const QPixmap &source = picture->twice();
        // Back to device pixels: 40 by 30 at scale 2 becomes 80 by 60. In a 100 by 100 request
        // that fills neither side, so it is drawn 10 from the left and 20 from the top.
        const QSize pixels = shown * scale;
        const QPixmap sized = source.size() == pixels
            ? source
            : source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // QIcon takes a pixmap that fills neither side of the request for one at the screen's
        // own scale, and would draw it twice as large: the picture goes in the middle of a
        // transparent pixmap of the requested size instead.
        if (pixels.width() == size.width() || pixels.height() == size.height()) {
            result = sized;
        } else {
            result = QPixmap(size);
            result.fill(Qt::transparent);
            QPainter painter(&result);
            painter.drawPixmap((size.width() - pixels.width()) / 2,
                               (size.height() - pixels.height()) / 2, sized);
        }
    }
    if (mode == QIcon::Disabled || mode == QIcon::Selected) {
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, result, &option);
        // A style that generates nothing leaves the plain picture in use.
        if (!generated.isNull())
            result = generated;
    }
    // Stored after the mode's effect, which is why the mode is part of the key.
    picture->last = result;
    picture->lastSize = size;
    picture->lastMode = mode;
    picture->lastScale = scale;
    return result;
}

void KeyIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
                          QIcon::State state)
{
    Q_UNUSED(state);
    const QPaintDevice *device = painter->device();
    const qreal scale = device ? device->devicePixelRatioF() : qApp->devicePixelRatio();
    // The rectangle is logical while render() wants device pixels; drawing into rect maps the
    // larger pixmap back onto the logical area.
    painter->drawPixmap(rect, render(rect.size() * scale, mode, scale));
}

QSize KeyIconEngine::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    Q_UNUSED(mode);
    Q_UNUSED(state);
    // An unreadable picture has an empty size, which passes the test below unchanged.
    QSize shown = picture->base().size();
    if (shown.width() > size.width() || shown.height() > size.height())
        shown.scale(size, Qt::KeepAspectRatio);
    return shown;
}

QPixmap KeyIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    Q_UNUSED(state);
    return render(size, mode, 1);
}

QList<QSize> KeyIconEngine::sizes() const
{
    const QPixmap &base = picture->base();
    return base.isNull() ? QList<QSize>() : QList<QSize> { base.size() };
}

QString KeyIconEngine::key() const
{
    return QStringLiteral("KeyIconEngine");
}

QIconEngine *KeyIconEngine::clone() const
{
    // The clone shares the Picture, so copying an icon decodes nothing again.
    return new KeyIconEngine(picture);
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
QList<QSize> KeyIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    Q_UNUSED(mode);
    Q_UNUSED(state);
    return sizes();
}

bool KeyIconEngine::isNull()
{
    return picture->base().isNull();
}

QPixmap KeyIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                                    qreal scale)
{
    Q_UNUSED(state);
    return render(size, mode, scale);
}
#else
QList<QSize> KeyIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) const
{
    Q_UNUSED(mode);
    Q_UNUSED(state);
    return sizes();
}

// Qt 5 sends these queries through one hook: id tells the real type of data, which carries both
// the arguments and the place for the answer. Each cast must match its id, and other ids go to the
// base class.
void KeyIconEngine::virtual_hook(int id, void *data)
{
    switch (id) {
    case QIconEngine::AvailableSizesHook: {
        auto *argument = static_cast<AvailableSizesArgument *>(data);
        argument->sizes = availableSizes(argument->mode, argument->state);
        break;
    }
    case QIconEngine::IsNullHook:
        *static_cast<bool *>(data) = picture->base().isNull();
        break;
    case QIconEngine::ScaledPixmapHook: {
        auto *argument = static_cast<ScaledPixmapArgument *>(data);
        argument->pixmap = render(argument->size, argument->mode, argument->scale);
        break;
    }
    default:
        QIconEngine::virtual_hook(id, data);
    }
}
#endif

} // namespace TapomatInternal
