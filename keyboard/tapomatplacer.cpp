// SPDX-License-Identifier: BSD-3-Clause
#include "tapomatplacer.h"

#include "tapomatplacement.h"
#include "waylandparent.h"
#include "waylandplacement.h"

#include <QApplication>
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
    void watchFieldWindow(QWindow *window);
    void modalChanged();
    void modalExposed();
    QRect toGlobal(const QRect &rect) const;
    bool area(const QSize &size, QRect *field, QRect *fieldCursor, QRect *available,
              QPoint *origin);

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
    // On Wayland, the window whose coordinates the placement's memory is in, and the field's
    // window, whose blocking tells of modal dialogs.
    QPointer<QWindow> placedIn;
    QPointer<QWindow> watchedWindow;
    QPointer<QWindow> watchedModal;
    bool modalShown = false;
    bool screenCheckPending = false;
    bool modalCheckPending = false;
};

// The one place where a field's window coordinates become the screen's.
QRect TapomatPlacer::Private::toGlobal(const QRect &rect) const
{
    return QRect(fieldWindow->mapToGlobal(rect.topLeft()), rect.size());
}

// The field, its cursor and the free area for a keyboard of size, in the coordinates the
// keyboard's position is given in, less origin: the screen's, or on Wayland those of the
// window the keyboard is a popup of, whose position on the screen no client learns. False when
// there is no screen to place on.
bool TapomatPlacer::Private::area(const QSize &size, QRect *field, QRect *fieldCursor,
                                  QRect *available, QPoint *origin)
{
    if (QWindow *parent = TapomatInternal::WaylandParent::parentOf(keyboard)) {
        QScreen *screen = parent->screen();
        if (!screen)
            return false;
        // What Qt takes from the keyboard's position to ask for the popup's.
        *origin = parent->geometry().topLeft();
        // The keys go to the topmost modal dialog's focus widget, also where the compositor
        // leaves that dialog unfocused (over a full-screen window) and Qt's focus stays behind.
        QWindow *window = fieldWindow;
        QRect rect = fieldRect;
        QRect caret = cursor;
        const QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != keyboard && modal->windowHandle()
            && modal->windowHandle() != fieldWindow) {
            window = modal->windowHandle();
            rect = modal->rect();
            caret = QRect();
            if (const QWidget *focus = modal->focusWidget()) {
                const QPoint at = focus->mapTo(modal, QPoint(0, 0));
                rect = QRect(at, focus->size());
                caret = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect().translated(at);
            }
        }
        const TapomatInternal::WaylandArea area
            = TapomatInternal::waylandArea(rect, caret, window->size(), window == parent,
                                           parent->size(), screen->geometry().size(), size);
        *field = area.field;
        *fieldCursor = area.cursor & area.field;
        *available = area.available;
        // Positions remembered in another window's coordinates say nothing here.
        if (placedIn != parent)
            placement.screenChanged();
        placedIn = parent;
        return true;
    }
    *origin = QPoint(0, 0);
    *field = toGlobal(fieldRect);
    *fieldCursor = toGlobal(cursor) & *field;
    // A field on no screen (its screen went away) takes the screen Qt gave its window, else
    // the primary one.
    QScreen *screen = QGuiApplication::screenAt(field->center());
    if (!screen)
        screen = fieldWindow->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    *available = screen->availableGeometry();
    return true;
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
    QRect field, globalCursor, available;
    QPoint origin;
    if (!area(size, &field, &globalCursor, &available, &origin))
        return true;
    const QRect window(keyboard->geometry().topLeft() - origin, size);
    const QRect frame = keyboard->frameGeometry().translated(-origin);
    const QRect grownFrame(frame.topLeft(), size + frame.size() - keyboard->size());
    const QRect to = occasion == Changed
        ? placement.keyboardChanged(fieldId, field, globalCursor, window, grownFrame, available)
        : placement.place(fieldId, field, globalCursor, window, grownFrame, available);
    // Only a window that moves for real: a user dragging the keyboard gets no move request
    // back; a hidden one is moved all the same, so that it shows where it was put.
    if (to.topLeft() != frame.topLeft() || !visible)
        keyboard->move(to.topLeft() + origin);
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
    } else if (watched == watchedWindow
               && (event->type() == QEvent::WindowBlocked
                   || event->type() == QEvent::WindowUnblocked)) {
        modalChanged();
    } else if (watched == watchedModal && !modalShown) {
        if (event->type() == QEvent::Expose && watchedModal->isExposed()) {
            modalExposed();
        } else if (event->type() == QEvent::UpdateRequest) {
            modalShown = true;
            modalChanged();
        }
    }
}

void TapomatPlacer::Private::watchFieldWindow(QWindow *window)
{
    if (watchedWindow == window)
        return;
    if (watchedWindow)
        watchedWindow->removeEventFilter(q);
    watchedWindow = window;
    if (window)
        window->installEventFilter(q);
}

void TapomatPlacer::Private::modalChanged()
{
    // A modal dialog came or went over the field's window. On Wayland the focus need not move
    // with it (a dialog over a full-screen window stays unfocused), so no caller hears of it.
    // A new dialog first has its say with the compositor: placed again only once the frame
    // that shows it is done, by when a compositor that focused it has dismissed the keyboard's
    // popup (Qt must not touch a popup dismissed behind its back, or the connection dies).
    if (!keyboard || !TapomatInternal::WaylandParent::parentOf(keyboard))
        return;
    QWindow *modal = QGuiApplication::modalWindow();
    if (!modal && watchedModal) {
        // A dialog shown again later has to have its say with the compositor again.
        watchedModal->removeEventFilter(q);
        watchedModal = nullptr;
    }
    if (modal && modal != watchedModal && modal->isTopLevel() && modal != keyboardHandle) {
        if (watchedModal)
            watchedModal->removeEventFilter(q);
        watchedModal = modal;
        modalShown = false;
        modal->installEventFilter(q);
        if (modal->isExposed())
            modalExposed();
        return;
    }
    if (modal && watchedModal == modal && !modalShown)
        return;
    if (modalCheckPending)
        return;
    modalCheckPending = true;
    QTimer::singleShot(0, q, [this] {
        modalCheckPending = false;
        if (keyboard && keyboard->isVisible() && TapomatInternal::WaylandParent::parentOf(keyboard))
            placeByItself(Shown);
    });
}

void TapomatPlacer::Private::modalExposed()
{
    // Once it has drawn itself, its next update request comes with the compositor's frame.
    QTimer::singleShot(0, q, [this] {
        if (watchedModal && !modalShown)
            watchedModal->requestUpdate();
    });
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
    if (d->watchedWindow)
        d->watchedWindow->removeEventFilter(this);
    if (d->watchedModal)
        d->watchedModal->removeEventFilter(this);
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
    d->watchFieldWindow(window);
}

void TapomatPlacer::clearField()
{
    d->fieldSet = false;
    d->fieldWindow = nullptr;
    d->watchFieldWindow(nullptr);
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
    if (!hasField() || !d->keyboard)
        return;
    QRect field, cursor, available;
    QPoint origin;
    d->area(d->keyboard->size(), &field, &cursor, &available, &origin);
    d->placement.setPlaced(d->fieldId, d->keyboard->frameGeometry().translated(-origin));
}

bool TapomatPlacer::eventFilter(QObject *watched, QEvent *event)
{
    // Nothing of the placer after this call: it may be gone.
    d->filter(watched, event);
    return false;
}
