// SPDX-License-Identifier: BSD-3-Clause
#include "tapomatplacer.h"

#include "tapomatplacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

class TAPOMAT_NO_EXPORT TapomatPlacer::Private
{
public:
    Private(TapomatPlacer *q, QWidget *keyboard)
        : q(q)
        , keyboard(keyboard)
    { }

    // Shown for a field, or the keyboard's window changed (TapomatPlacement's two cases).
    enum Occasion { Shown, Changed };
    bool place(Occasion occasion);
    bool placeByItself(Occasion occasion);
    void filter(QObject *watched, QEvent *event);
    void watchScreen(QScreen *screen);
    void screensChanged();
    QRect toGlobal(const QRect &rect) const;

    TapomatPlacer *const q;
    QPointer<QWidget> keyboard;
    // Its window exists from the first show on; its exposure follows the framing.
    QPointer<QWindow> keyboardHandle;
    TapomatPlacement placement;
    bool fieldSet = false;
    quintptr fieldId = 0;
    QRect fieldRect;
    QRect cursor;
    QPointer<QWindow> fieldWindow;
    bool screenCheckPending = false;
};

// The one place where a field's window coordinates become the screen's.
QRect TapomatPlacer::Private::toGlobal(const QRect &rect) const
{
    return QRect(fieldWindow->mapToGlobal(rect.topLeft()), rect.size());
}

bool TapomatPlacer::Private::place(Occasion occasion)
{
    if (!q->hasField() || !keyboard || !keyboard->isWindow())
        return true;
    const QPointer<TapomatPlacer> alive(q);
    // Before its first show, the keyboard's layout has not yet raised it to its minimum size.
    const bool visible = keyboard->isVisible();
    const QSize size
        = visible ? keyboard->size() : keyboard->size().expandedTo(keyboard->minimumSizeHint());
    if (!alive)
        return false;
    if (!q->hasField() || !keyboard)
        return true;
    const QRect field = toGlobal(fieldRect);
    const QRect globalCursor = toGlobal(cursor) & field;
    // A field on no screen (its screen went away) takes the screen Qt gave its window, else
    // the primary one.
    QScreen *screen = QGuiApplication::screenAt(field.center());
    if (!screen)
        screen = fieldWindow->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return true;
    const QRect window(keyboard->geometry().topLeft(), size);
    const QRect frame = keyboard->frameGeometry();
    const QRect grownFrame(frame.topLeft(), size + frame.size() - keyboard->size());
    const QRect available = screen->availableGeometry();
    const QRect to = occasion == Changed
        ? placement.keyboardChanged(fieldId, field, globalCursor, window, grownFrame, available)
        : placement.place(fieldId, field, globalCursor, window, grownFrame, available);
    // Only a window that moves for real: a user dragging the keyboard gets no move request
    // back; a hidden one is moved all the same, so that it shows where it was put.
    if (to.topLeft() != frame.topLeft() || !visible)
        keyboard->move(to.topLeft());
    return alive;
}

// False once the placer is gone.
bool TapomatPlacer::Private::placeByItself(Occasion occasion)
{
    if (!q->hasField())
        return true;
    const QPointer<TapomatPlacer> alive(q);
    emit q->aboutToPlace();
    if (!alive)
        return false;
    return place(occasion);
}

void TapomatPlacer::Private::filter(QObject *watched, QEvent *event)
{
    if (!keyboard)
        return;
    if (watched == keyboard) {
        switch (event->type()) {
        case QEvent::Show:
            if (keyboardHandle != keyboard->windowHandle()) {
                if (keyboardHandle)
                    keyboardHandle->removeEventFilter(q);
                keyboardHandle = keyboard->windowHandle();
                if (keyboardHandle)
                    keyboardHandle->installEventFilter(q);
            }
            // Shown by the user or the host: placed again, unless the user moved it since the
            // last placement for the same field.
            placeByItself(Shown);
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // A window manager frames the keyboard once it first shows, and the keypad changes
            // its size: placed again then, unless the user has moved it.
            if (keyboard->isVisible())
                placeByItself(Changed);
            break;
        default:
            break;
        }
    } else if (watched == keyboardHandle && event->type() == QEvent::Expose) {
        // A window manager's frame may come late, around the window rather than where the
        // frame was put: placed again before the user reaches for a key.
        if (keyboard->isVisible())
            placeByItself(Changed);
    }
}

void TapomatPlacer::Private::watchScreen(QScreen *screen)
{
    QObject::connect(screen, &QScreen::geometryChanged, q, [this] { screensChanged(); });
    QObject::connect(screen, &QScreen::availableGeometryChanged, q, [this] { screensChanged(); });
}

void TapomatPlacer::Private::screensChanged()
{
    // Qt hands the windows of a screen that goes away to another only after it has said so;
    // their positions stay, wherever that is now. Several changes at once place it once.
    if (screenCheckPending)
        return;
    screenCheckPending = true;
    QTimer::singleShot(0, q, [this] {
        screenCheckPending = false;
        placement.screenChanged();
        if (keyboard && keyboard->isVisible())
            placeByItself(Shown);
    });
}

TapomatPlacer::TapomatPlacer(QWidget *keyboard, QObject *parent)
    : QObject(parent)
    , d(new Private(this, keyboard))
{
    if (!keyboard)
        return;
    keyboard->installEventFilter(this);
    if (keyboard->isVisible()) {
        d->keyboardHandle = keyboard->windowHandle();
        if (d->keyboardHandle)
            d->keyboardHandle->installEventFilter(this);
    }
    connect(qApp, &QGuiApplication::screenAdded, this,
            [this](QScreen *screen) { d->watchScreen(screen); });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this] { d->screensChanged(); });
    for (QScreen *screen : QGuiApplication::screens())
        d->watchScreen(screen);
}

TapomatPlacer::~TapomatPlacer()
{
    if (d->keyboard)
        d->keyboard->removeEventFilter(this);
    if (d->keyboardHandle)
        d->keyboardHandle->removeEventFilter(this);
}

QWidget *TapomatPlacer::keyboard() const
{
    return d->keyboard;
}

void TapomatPlacer::setField(quintptr fieldId, const QRect &field, const QRect &cursor,
                             QWindow *window)
{
    d->fieldSet = window != nullptr;
    d->fieldId = fieldId;
    d->fieldRect = field;
    d->cursor = cursor;
    d->fieldWindow = window;
}

void TapomatPlacer::clearField()
{
    d->fieldSet = false;
    d->fieldWindow = nullptr;
}

bool TapomatPlacer::hasField() const
{
    return d->fieldSet && d->fieldWindow;
}

bool TapomatPlacer::place()
{
    return d->place(Private::Shown);
}

void TapomatPlacer::takeCurrentPlace()
{
    if (hasField() && d->keyboard)
        d->placement.setPlaced(d->fieldId, d->keyboard->frameGeometry());
}

bool TapomatPlacer::eventFilter(QObject *watched, QEvent *event)
{
    // Nothing of the placer after this call: it may be gone.
    d->filter(watched, event);
    return false;
}
