// SPDX-License-Identifier: BSD-3-Clause
#include "tapomatautoshow.h"

#include "tapomathardwarekeyboard.h"
#include "tapomatplacement.h"
#include "tapomatplacer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

// Names the helper that drives a keyboard, on the keyboard itself: helpers of one keyboard
// need not know each other.
static const char ownerProperty[] = "_tapomat_autoshow";

bool TapomatAutoShow::acceptsText(const QWidget *widget)
{
    if (!widget)
        return false;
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

// The part of widget that its ancestors do not clip away (a field in a scroll area), in the
// coordinates of its window; the whole widget when none of it shows.
static QRect visibleRect(const QWidget *widget)
{
    QRect rect = widget->rect();
    const QWidget *w = widget;
    for (; !w->isWindow() && w->parentWidget(); w = w->parentWidget())
        rect = rect.translated(w->pos()) & w->parentWidget()->rect();
    if (rect.isEmpty())
        return QRect(widget->mapTo(w, QPoint(0, 0)), widget->size());
    return rect;
}

// Showing, hiding, placing or raising the keyboard, asking a field, and setting a property send
// events that host code may see, and host code may run a modal loop that deletes the helper:
// after each such call the helper checks that it is still alive (a QPointer to q) before it
// touches anything of its own, and returns at once when it is not.
class TAPOMAT_NO_EXPORT TapomatAutoShow::Private
{
public:
    Private(TapomatAutoShow *q, QWidget *keyboard, QWidget *target)
        : q(q)
        , keyboardWidget(keyboard)
        , targetWidget(target)
        , hasTarget(target != nullptr)
    { }

    void start();
    bool claim();
    void takeOver();
    void stop();
    void filter(QObject *watched, QEvent *event);
    void focusChanged(QWidget *now);
    void checkField();
    void checkFieldLater();
    void keyboardButtonReleased();
    void endButtonWatch();
    bool isKeyboardWindow(const QWidget *window) const;
    bool serves(const QWidget *widget) const;
    void enterField(QWidget *widget);
    void showForField();
    void leaveField();
    void setField(QWidget *widget);
    bool updatePlacer();

    TapomatAutoShow *const q;
    QPointer<QWidget> keyboardWidget;
    QPointer<QWidget> targetWidget;
    const bool hasTarget;
    bool active = false;
    QPointer<QObject> earlierHelper;
    // The field the keyboard serves; serving stays true when that field is destroyed, so that
    // the keyboard can hide then.
    QPointer<QWidget> field;
    QPointer<QWidget> fieldWindow;
    bool serving = false;
    // Counts the fields served, so that the placer knows each field by a number no later
    // field has, even one made where a deleted one was.
    quintptr fieldId = 0;
    // Made when the helper starts to drive the keyboard.
    TapomatPlacer *placer = nullptr;
    // Windows the keyboard opened from its own buttons (its font dialog, "Key Not Found").
    QList<QPointer<QWidget>> ownWindows;
    bool watchingButton = false;
    bool keySentByButton = false;
    // Hardware keyboard: set while the host asks the helper to keep out of its way.
    std::unique_ptr<TapomatHardwareKeyboard> hardwareKeyboard;
    void hardwareKeyboardChanged(bool attached);
};

void TapomatAutoShow::Private::start()
{
    if (!keyboardWidget || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QObject::connect(keyboardWidget, &QObject::destroyed, q, [this] { stop(); });
    // The target's fields are gone with it; the keyboard goes with them.
    if (targetWidget) {
        QObject::connect(targetWidget, &QObject::destroyed, q, [this] {
            const QPointer<TapomatAutoShow> alive(q);
            checkField();
            if (alive)
                stop();
        });
    }
    if (!claim())
        return;
    if (QWidget *now = QApplication::focusWidget())
        focusChanged(now);
}

// False once the helper is gone.
bool TapomatAutoShow::Private::claim()
{
    if (active || !keyboardWidget || (hasTarget && !targetWidget))
        return true;
    QObject *owner = keyboardWidget->property(ownerProperty).value<QObject *>();
    if (owner && owner != q) {
        if (earlierHelper != owner) {
            earlierHelper = owner;
            QObject::connect(owner, &QObject::destroyed, q, [this] { takeOver(); });
        }
        return true;
    }
    active = true;
    QObject::connect(qApp, &QApplication::focusChanged, q,
                     [this](QWidget *, QWidget *now) { focusChanged(now); });
    placer = new TapomatPlacer(keyboardWidget, q);
    QObject::connect(placer, &TapomatPlacer::aboutToPlace, q, [this] { updatePlacer(); });
    for (QAbstractButton *button : keyboardWidget->findChildren<QAbstractButton *>())
        QObject::connect(button, &QAbstractButton::released, q,
                         [this] { keyboardButtonReleased(); });
    // Last: a new property is an event for the keyboard, which a host's filter sees too.
    const QPointer<TapomatAutoShow> alive(q);
    keyboardWidget->setProperty(ownerProperty, QVariant::fromValue<QObject *>(q));
    return alive;
}

void TapomatAutoShow::Private::takeOver()
{
    if (!claim() || !active)
        return;
    // Takes the focus as it finds it, keeping the keyboard where and as it is.
    QWidget *now = QApplication::focusWidget();
    if (!now || isKeyboardWindow(now->window()))
        return;
    const QPointer<TapomatAutoShow> alive(q);
    const QPointer<QWidget> widget(now);
    const bool isField = serves(now);
    if (!alive || !active || !widget || !isField)
        return;
    setField(now);
    if (updatePlacer() && active && field == widget)
        placer->takeCurrentPlace();
}

void TapomatAutoShow::Private::stop()
{
    if (earlierHelper)
        QObject::disconnect(earlierHelper, nullptr, q, nullptr);
    earlierHelper = nullptr;
    if (!active)
        return;
    active = false;
    endButtonWatch();
    QObject::disconnect(qApp, nullptr, q, nullptr);
    setField(nullptr);
    // Not deleted here: stop() may run inside one of the placer's moves.
    placer->deleteLater();
    placer = nullptr;
    if (keyboardWidget) {
        for (QAbstractButton *button : keyboardWidget->findChildren<QAbstractButton *>())
            QObject::disconnect(button, nullptr, q, nullptr);
        if (keyboardWidget->property(ownerProperty).value<QObject *>() == q)
            keyboardWidget->setProperty(ownerProperty, QVariant());
    }
}

void TapomatAutoShow::Private::filter(QObject *watched, QEvent *event)
{
    // The events of the field and of the field's window come here, and while a keyboard
    // button is being handled (watchingButton) those of the whole application.
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watchingButton && watched->isWidgetType()
            && !isKeyboardWindow(static_cast<QWidget *>(watched)->window()))
            keySentByButton = true;
        break;
    case QEvent::Show:
        if (watched != keyboardWidget && watchingButton && !keySentByButton
            && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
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
            checkFieldLater();
        break;
    default:
        break;
    }
}

void TapomatAutoShow::Private::focusChanged(QWidget *now)
{
    if (!active)
        return;
    if (!now) {
        // Focus goes nowhere when the application loses the activation, when the keyboard
        // window takes it, and when the field or its window goes away; only the last hides
        // the keyboard.
        checkFieldLater();
        return;
    }
    const QWidget *window = now->window();
    if (isKeyboardWindow(window) || window->windowType() == Qt::Popup)
        return;
    const QPointer<TapomatAutoShow> alive(q);
    const QPointer<QWidget> widget(now);
    const bool isField = serves(now);
    if (!alive || !active || !widget)
        return;
    if (isField)
        enterField(now);
    else
        leaveField();
}

void TapomatAutoShow::Private::checkField()
{
    if (active && serving && (!field || !field->isVisible()))
        leaveField();
}

void TapomatAutoShow::Private::checkFieldLater()
{
    QTimer::singleShot(0, q, [this] { checkField(); });
}

void TapomatAutoShow::Private::keyboardButtonReleased()
{
    // The button's clicked() runs right after, and a dialog it opens shows before its own
    // event loop could run the timer.
    if (watchingButton)
        return;
    watchingButton = true;
    keySentByButton = false;
    qApp->installEventFilter(q);
    QTimer::singleShot(0, q, [this] { endButtonWatch(); });
}

void TapomatAutoShow::Private::endButtonWatch()
{
    if (!watchingButton)
        return;
    watchingButton = false;
    qApp->removeEventFilter(q);
}

bool TapomatAutoShow::Private::isKeyboardWindow(const QWidget *window) const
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

bool TapomatAutoShow::Private::serves(const QWidget *widget) const
{
    // A window activated after it has gone (a window system's late activation) gives the focus
    // to a field that is not on the screen.
    if (!widget->isVisible())
        return false;
    const bool inScope = !hasTarget || widget == targetWidget
        || (targetWidget && targetWidget->isAncestorOf(widget)) || widget->window()->isModal();
    return inScope && TapomatAutoShow::acceptsText(widget);
}

void TapomatAutoShow::Private::enterField(QWidget *widget)
{
    // The same field again (back from the keyboard window or one of its dialogs, or from
    // another application): what the user did with the keyboard meanwhile stays.
    if (widget == field)
        return;
    setField(widget);
    // Hardware keyboard: the field is served, the keyboard stays away.
    if (hardwareKeyboard && hardwareKeyboard->isAttached())
        return;
    showForField();
}

void TapomatAutoShow::Private::showForField()
{
    const QPointer<QWidget> widget(field);
    // A host's modal loop inside the move may have served another field meanwhile.
    if (!widget || !updatePlacer() || !active || field != widget || !placer->place() || !active
        || field != widget)
        return;
    // A dialog that opened meanwhile may cover a keyboard still shown.
    if (keyboardWidget->isVisible())
        keyboardWidget->raise();
    else
        keyboardWidget->show();
}

void TapomatAutoShow::Private::hardwareKeyboardChanged(bool attached)
{
    if (!active || !keyboardWidget)
        return;
    if (attached) {
        if (keyboardWidget->isVisible())
            keyboardWidget->hide();
    } else if (field && field->isVisible()) {
        showForField();
    }
}

void TapomatAutoShow::Private::leaveField()
{
    setField(nullptr);
    if (keyboardWidget && keyboardWidget->isVisible())
        keyboardWidget->hide();
}

void TapomatAutoShow::Private::setField(QWidget *widget)
{
    QWidget *window = widget ? widget->window() : nullptr;
    if (fieldWindow != window) {
        if (fieldWindow)
            fieldWindow->removeEventFilter(q);
        fieldWindow = window;
        if (window)
            window->installEventFilter(q);
    }
    if (field != widget) {
        if (field) {
            field->removeEventFilter(q);
            QObject::disconnect(field, &QObject::destroyed, q, nullptr);
        }
        // Also when the keyboard window has the focus: the field then goes without a focus
        // change.
        if (widget) {
            widget->installEventFilter(q);
            QObject::connect(widget, &QObject::destroyed, q, [this] { checkFieldLater(); });
            ++fieldId;
        }
    }
    field = widget;
    serving = widget != nullptr;
    if (!widget && placer)
        placer->clearField();
}

// Tells the placer where the field and its cursor are now; false once the helper is gone.
bool TapomatAutoShow::Private::updatePlacer()
{
    if (!placer)
        return true;
    if (!field) {
        placer->clearField();
        return true;
    }
    const QPointer<TapomatAutoShow> alive(q);
    const QPointer<QWidget> widget(field);
    const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (!alive)
        return false;
    if (!active || field != widget || !field)
        return true;
    const QWidget *window = field->window();
    placer->setField(fieldId, visibleRect(field),
                     QRect(field->mapTo(window, cursor.topLeft()), cursor.size()),
                     window->windowHandle());
    return true;
}

TapomatAutoShow::TapomatAutoShow(QWidget *keyboard, QWidget *target, QObject *parent)
    : QObject(parent)
    , d(new Private(this, keyboard, target))
{
    d->start();
}

TapomatAutoShow::~TapomatAutoShow()
{
    d->stop();
}

QWidget *TapomatAutoShow::keyboard() const
{
    return d->keyboardWidget;
}

QWidget *TapomatAutoShow::target() const
{
    return d->targetWidget;
}

bool TapomatAutoShow::isActive() const
{
    return d->active;
}

void TapomatAutoShow::setHideForHardwareKeyboard(bool hide)
{
    if (hide == bool(d->hardwareKeyboard))
        return;
    if (!hide) {
        const bool wasAttached = d->hardwareKeyboard->isAttached();
        d->hardwareKeyboard.reset();
        if (wasAttached)
            d->hardwareKeyboardChanged(false);
        return;
    }
    d->hardwareKeyboard.reset(new TapomatHardwareKeyboard);
    connect(d->hardwareKeyboard.get(), &TapomatHardwareKeyboard::attachedChanged, this,
            [this](bool attached) { d->hardwareKeyboardChanged(attached); });
    if (d->hardwareKeyboard->isAttached())
        d->hardwareKeyboardChanged(true);
}

bool TapomatAutoShow::hideForHardwareKeyboard() const
{
    return bool(d->hardwareKeyboard);
}

QRect TapomatAutoShow::placement(const QRect &field, const QRect &cursor,
                                 const QSize &keyboardFrame, const QRect &available)
{
    return TapomatPlacement::placement(field, cursor, keyboardFrame, available);
}

bool TapomatAutoShow::eventFilter(QObject *watched, QEvent *event)
{
    // Nothing of the helper after this call: it may be gone.
    d->filter(watched, event);
    return false;
}
