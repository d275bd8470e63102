// SPDX-License-Identifier: BSD-3-Clause
#include "tapomatautoshow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

// Names the helper that drives a keyboard, on the keyboard itself: helpers of one keyboard
// need not know each other.
static const char ownerProperty[] = "_tapomat_autoshow";

static bool acceptsText(const QWidget *widget)
{
    // Qt 5's editors leave ImEnabled unanswered; Qt then takes the attribute alone.
    const QVariant enabled = widget->inputMethodQuery(Qt::ImEnabled);
    if (!widget->isEnabled() || !widget->testAttribute(Qt::WA_InputMethodEnabled)
        || (enabled.isValid() && !enabled.toBool()))
        return false;
#if QT_VERSION >= QT_VERSION_CHECK(6, 2, 0)
    if (widget->inputMethodQuery(Qt::ImReadOnly).toBool())
        return false;
#endif
    // Read-only editors that let the keyboard select text still enable input methods; Qt 5
    // cannot be asked, but QLineEdit, QTextEdit, QPlainTextEdit and the spin boxes all say it
    // in their readOnly property. An editable combo box keeps the focus for its line edit.
    const QWidget *editor = widget;
    if (const auto *combo = qobject_cast<const QComboBox *>(widget)) {
        if (combo->lineEdit())
            editor = combo->lineEdit();
    }
    return !editor->property("readOnly").toBool();
}

// The part of widget that its ancestors do not clip away (a field in a scroll area), in
// global coordinates; the whole widget when none of it shows.
static QRect visibleRect(const QWidget *widget)
{
    QRect rect = widget->rect();
    const QWidget *w = widget;
    for (; !w->isWindow() && w->parentWidget(); w = w->parentWidget())
        rect = rect.translated(w->pos()) & w->parentWidget()->rect();
    if (rect.isEmpty())
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    return rect.translated(w->mapToGlobal(QPoint(0, 0)));
}

TapomatAutoShow::TapomatAutoShow(QWidget *keyboard, QWidget *target, QObject *parent)
    : QObject(parent)
    , keyboardWidget(keyboard)
    , targetWidget(target)
    , hasTarget(target != nullptr)
    , active(false)
    , serving(false)
    , frameMargins(0, 0)
    , watchingButton(false)
    , keySentByButton(false)
{
    if (!keyboard || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    connect(keyboard, &QObject::destroyed, this, &TapomatAutoShow::stop);
    // The target's fields are gone with it; the keyboard goes with them.
    if (target)
        connect(target, &QObject::destroyed, this, [this] {
            checkField();
            stop();
        });
    claim();
    if (QWidget *now = QApplication::focusWidget())
        focusChanged(nullptr, now);
}

TapomatAutoShow::~TapomatAutoShow()
{
    stop();
}

QWidget *TapomatAutoShow::keyboard() const
{
    return keyboardWidget;
}

QWidget *TapomatAutoShow::target() const
{
    return targetWidget;
}

bool TapomatAutoShow::isActive() const
{
    return active;
}

QRect TapomatAutoShow::placement(const QRect &field, const QRect &cursor,
                                 const QSize &keyboardFrame, const QRect &available)
{
    const int width = keyboardFrame.width();
    const int height = keyboardFrame.height();
    const int x = qMax(available.left(),
                       qMin(field.center().x() - width / 2, available.right() - width + 1));
    const int bottomEdge = qMax(available.top(), available.bottom() - height + 1);
    auto at = [&](int y) { return QRect(QPoint(x, y), keyboardFrame); };

    if (field.bottom() + height <= available.bottom())
        return at(field.bottom() + 1);
    if (field.top() - height >= available.top())
        return at(field.top() - height);
    if (cursor.isEmpty() || !at(bottomEdge).intersects(cursor))
        return at(bottomEdge);
    if (!at(available.top()).intersects(cursor))
        return at(available.top());
    return at(bottomEdge);
}

bool TapomatAutoShow::eventFilter(QObject *watched, QEvent *event)
{
    // The events of the keyboard (and of its window), of the field and of the field's window
    // come here, and while a keyboard button is being handled (watchingButton) those of the
    // whole application.
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watchingButton && watched->isWidgetType()
            && !isKeyboardWindow(static_cast<QWidget *>(watched)->window()))
            keySentByButton = true;
        break;
    case QEvent::Show:
        if (watched == keyboardWidget) {
            // Its window exists from the first show on; its exposure follows the framing.
            if (keyboardHandle != keyboardWidget->windowHandle()) {
                keyboardHandle = keyboardWidget->windowHandle();
                if (keyboardHandle)
                    keyboardHandle->installEventFilter(this);
            }
            // Shown by the user or the host: placed again, unless the user moved it since
            // the last placement for the same field.
            if (field
                && (placedFor != field || keyboardWidget->frameGeometry().topLeft() == placedAt))
                place();
        } else if (watchingButton && !keySentByButton && watched->isWidgetType()
                   && static_cast<QWidget *>(watched)->isWindow()) {
            // A window that a keyboard button opens before any key reaches the host is the
            // keyboard's own; one opened by the host in answer to a key is not.
            ownWindows.removeAll(QPointer<QWidget>());
            ownWindows.append(static_cast<QWidget *>(watched));
        }
        break;
    case QEvent::Hide:
        // Checked once the focus has moved on: hiding a field passes the focus to the next
        // widget, which may be a field too.
        if ((watched == field || watched == fieldWindow) && watched != keyboardWidget)
            QTimer::singleShot(0, this, &TapomatAutoShow::checkField);
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (watched == keyboardWidget)
            keepPlaced();
        break;
    case QEvent::Expose:
        if (watched == keyboardHandle)
            keepPlaced();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TapomatAutoShow::focusChanged(QWidget *old, QWidget *now)
{
    Q_UNUSED(old);
    if (!active)
        return;
    if (!now) {
        // Focus goes nowhere when the application loses the activation, when the keyboard
        // window takes it, and when the field or its window goes away; only the last hides
        // the keyboard.
        QTimer::singleShot(0, this, &TapomatAutoShow::checkField);
        return;
    }
    const QWidget *window = now->window();
    if (isKeyboardWindow(window) || window->windowType() == Qt::Popup)
        return;
    if (serves(now))
        enterField(now);
    else
        leaveField();
}

void TapomatAutoShow::checkField()
{
    if (active && serving && (!field || !field->isVisible()))
        leaveField();
}

void TapomatAutoShow::claim()
{
    if (active || !keyboardWidget || (hasTarget && !targetWidget))
        return;
    QObject *owner = keyboardWidget->property(ownerProperty).value<QObject *>();
    if (owner && owner != this) {
        if (earlierHelper != owner) {
            earlierHelper = owner;
            connect(owner, &QObject::destroyed, this, [this] {
                claim();
                if (!active)
                    return;
                // Takes the focus as it finds it, keeping the keyboard where and as it is.
                QWidget *now = QApplication::focusWidget();
                if (now && !isKeyboardWindow(now->window()) && serves(now)) {
                    setField(now);
                    placedFor = now;
                    placedAt = keyboardWidget->frameGeometry().topLeft();
                    placedFrame = keyboardFrameSize();
                }
            });
        }
        return;
    }
    keyboardWidget->setProperty(ownerProperty, QVariant::fromValue<QObject *>(this));
    active = true;
    connect(qApp, &QApplication::focusChanged, this, &TapomatAutoShow::focusChanged);
    keyboardWidget->installEventFilter(this);
    for (QAbstractButton *button : keyboardWidget->findChildren<QAbstractButton *>())
        connect(button, &QAbstractButton::released, this, &TapomatAutoShow::keyboardButtonReleased);
}

void TapomatAutoShow::stop()
{
    if (earlierHelper)
        disconnect(earlierHelper, nullptr, this, nullptr);
    earlierHelper = nullptr;
    if (!active)
        return;
    active = false;
    endButtonWatch();
    disconnect(qApp, &QApplication::focusChanged, this, &TapomatAutoShow::focusChanged);
    setField(nullptr);
    if (keyboardWidget) {
        keyboardWidget->removeEventFilter(this);
        if (keyboardHandle)
            keyboardHandle->removeEventFilter(this);
        for (QAbstractButton *button : keyboardWidget->findChildren<QAbstractButton *>())
            disconnect(button, nullptr, this, nullptr);
        if (keyboardWidget->property(ownerProperty).value<QObject *>() == this)
            keyboardWidget->setProperty(ownerProperty, QVariant());
    }
}

void TapomatAutoShow::keyboardButtonReleased()
{
    // The button's clicked() runs right after, and a dialog it opens shows before its own
    // event loop could run the timer.
    if (watchingButton)
        return;
    watchingButton = true;
    keySentByButton = false;
    qApp->installEventFilter(this);
    QTimer::singleShot(0, this, &TapomatAutoShow::endButtonWatch);
}

void TapomatAutoShow::endButtonWatch()
{
    if (!watchingButton)
        return;
    watchingButton = false;
    qApp->removeEventFilter(this);
}

bool TapomatAutoShow::isKeyboardWindow(const QWidget *window) const
{
    for (const QWidget *w = window; w; w = w->parentWidget()) {
        if (w == keyboardWidget)
            return true;
        for (const QPointer<QWidget> &own : ownWindows) {
            if (own.data() == w)
                return true;
        }
    }
    return false;
}

bool TapomatAutoShow::serves(const QWidget *widget) const
{
    const bool inScope = !hasTarget || widget == targetWidget
        || (targetWidget && targetWidget->isAncestorOf(widget)) || widget->window()->isModal();
    return inScope && acceptsText(widget);
}

void TapomatAutoShow::enterField(QWidget *widget)
{
    // The same field again (back from the keyboard window or one of its dialogs, or from
    // another application): what the user did with the keyboard meanwhile stays.
    if (widget == field)
        return;
    setField(widget);
    place();
    // A dialog that opened meanwhile may cover a keyboard still shown.
    if (keyboardWidget->isVisible())
        keyboardWidget->raise();
    else
        keyboardWidget->show();
}

void TapomatAutoShow::leaveField()
{
    setField(nullptr);
    if (keyboardWidget && keyboardWidget->isVisible())
        keyboardWidget->hide();
}

void TapomatAutoShow::setField(QWidget *widget)
{
    QWidget *window = widget ? widget->window() : nullptr;
    if (fieldWindow != window) {
        if (fieldWindow)
            fieldWindow->removeEventFilter(this);
        fieldWindow = window;
        if (window)
            window->installEventFilter(this);
    }
    if (field != widget) {
        if (field) {
            field->removeEventFilter(this);
            disconnect(field, &QObject::destroyed, this, nullptr);
        }
        // Also when the keyboard window has the focus: the field then goes without a focus
        // change.
        if (widget) {
            widget->installEventFilter(this);
            connect(widget, &QObject::destroyed, this,
                    [this] { QTimer::singleShot(0, this, &TapomatAutoShow::checkField); });
        }
    }
    field = widget;
    serving = widget != nullptr;
}

void TapomatAutoShow::place()
{
    if (!field || !keyboardWidget->isWindow())
        return;
    const QRect fieldRect = visibleRect(field);
    const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QRect globalCursor
        = QRect(field->mapToGlobal(cursor.topLeft()), cursor.size()) & fieldRect;
    QScreen *screen = QGuiApplication::screenAt(fieldRect.center());
    if (!screen)
        screen = field->screen();
    if (!screen)
        return;
    const QSize frame = keyboardFrameSize();
    const QRect rect = placement(fieldRect, globalCursor, frame, screen->availableGeometry());
    placedFor = field;
    placedAt = rect.topLeft();
    placedFrame = frame;
    keyboardWidget->move(rect.topLeft());
}

void TapomatAutoShow::keepPlaced()
{
    // A window manager frames the keyboard once it first shows, around the window where it
    // was put rather than the frame, and the keypad changes its size: placed again then,
    // unless the user has moved it.
    if (!field || placedFor != field || !keyboardWidget->isVisible())
        return;
    const QRect frame = keyboardWidget->frameGeometry();
    if ((frame.topLeft() == placedAt && frame.size() != placedFrame)
        || (frame.topLeft() != placedAt && keyboardWidget->geometry().topLeft() == placedAt))
        place();
}

QSize TapomatAutoShow::keyboardFrameSize()
{
    // Before its first show, the keyboard's layout has not yet raised it to its minimum size,
    // and the window manager's frame is known only once it has been shown.
    const QSize size = keyboardWidget->isVisible()
        ? keyboardWidget->size()
        : keyboardWidget->size().expandedTo(keyboardWidget->minimumSizeHint());
    const QSize margins = keyboardWidget->frameGeometry().size() - keyboardWidget->size();
    if (margins.width() > 0 || margins.height() > 0)
        frameMargins = margins;
    return size + frameMargins;
}
