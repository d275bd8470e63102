// SPDX-License-Identifier: BSD-3-Clause
#include "tapomatinputcontext.h"

#include "layoutlocale.h"

#include <tapomat.h>
#include <tapomatautoshow.h>
#include <tapomathardwarekeyboard.h>
#include <tapomatplacer.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QLocale>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

// Qt deletes the context only after QApplication is gone, too late for a widget; a post
// routine runs while the application still stands, before it destroys the windows.
static QPointer<Tapomat> keyboardAtExit;

static void deleteKeyboardAtExit()
{
    delete keyboardAtExit.data();
}

static const Qt::InputMethodHints keypadHints
    = Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly | Qt::ImhDialableCharactersOnly;
// A picture of such a field on a storage card would give its text away.
static const Qt::InputMethodHints secretHints = Qt::ImhHiddenText | Qt::ImhSensitiveData;

TapomatInputContext::TapomatInputContext()
{
    turnEnd.setSingleShot(true);
    turnEnd.setInterval(0);
    connect(&turnEnd, &QTimer::timeout, this, &TapomatInputContext::endTurn);
}

TapomatInputContext::~TapomatInputContext()
{
    dropKeyboard();
}

bool TapomatInputContext::isValid() const
{
    return true;
}

bool TapomatInputContext::hasCapability(Capability capability) const
{
    Q_UNUSED(capability);
    return true;
}

void TapomatInputContext::showInputPanel()
{
    // Qt asks at every key release in a line edit, the keyboard's own taps included: only the
    // field that has the focus counts, and not when the user hid the keyboard for it.
    if (turn.released) {
        const auto *widget = qobject_cast<const QWidget *>(turn.released.data());
        if (turn.released != QGuiApplication::focusObject() || (widget && !widget->isVisible())
            || turn.released == userHidFor)
            return;
    }
    turn.hide = Hide::No;
    if (!ensureKeyboard())
        return;
    if (!field && takesText(QGuiApplication::focusObject()))
        setField(QGuiApplication::focusObject());
    // Hardware keyboard: none shows while one is attached.
    if (hardwareKeyboard && hardwareKeyboard->isAttached())
        return;
    applyHints();
    // Placed again unless the user has moved it since it was last placed for this field.
    const bool newField = field && placedFor != fieldId;
    updatePlacer();
    // Host code inside the move may have deleted the keyboard.
    if (!placer->place() || !keyboard)
        return;
    if (!keyboard->isVisible())
        keyboard->show();
    else if (newField)
        keyboard->raise(); // a dialog that opened meanwhile may cover it
}

void TapomatInputContext::hideInputPanel()
{
    if (!turn.inFocusOut)
        requestHide(Hide::UnlessAFieldTakesTheFocus);
}

bool TapomatInputContext::isInputPanelVisible() const
{
    return keyboard && keyboard->isVisible();
}

QRectF TapomatInputContext::keyboardRect() const
{
    if (!isInputPanelVisible())
        return QRectF();
    return QRectF(keyboard->frameGeometry());
}

QLocale TapomatInputContext::locale() const
{
    return layoutLocale(keyboard ? keyboard->currentLayout() : QStringLiteral("us"));
}

void TapomatInputContext::setFocusObject(QObject *object)
{
    if (!object) {
        // The focus goes nowhere while the application is inactive and while a window closes;
        // only a field that went away takes the keyboard with it.
        turn.checkField = true;
        endTurnLater();
        return;
    }
    // The keyboard takes the focus only where a platform activates every window it shows (the
    // offscreen one) or the application activates it; the keys still go to the field.
    const auto *widget = qobject_cast<const QWidget *>(object);
    if (keyboard && widget && widget->window() == keyboard) {
        // Qt asked to hide the panel as the field lost the focus to the keyboard.
        if (turn.hide == Hide::UnlessAFieldTakesTheFocus)
            turn.hide = Hide::No;
        return;
    }
    if (!takesText(object)) {
        setField(nullptr);
        applyHints();
        requestHide(Hide::UnlessAFieldTakesTheFocus);
        return;
    }
    if (turn.hide == Hide::UnlessAFieldTakesTheFocus)
        turn.hide = Hide::No;
    if (object == field)
        return;
    setField(object);
    applyHints();
    // The field's place reaches the input method once the field has handled its focus event.
    if (isInputPanelVisible()) {
        turn.place = true;
        endTurnLater();
    }
}

void TapomatInputContext::update(Qt::InputMethodQueries queries)
{
    if (queries & Qt::ImHints)
        applyHints();
}

bool TapomatInputContext::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusOut:
        // Losing the focus to another field; the field left hears of it after the new one.
        if (watched == turn.leaving && field)
            turn.inFocusOut = true;
        break;
    case QEvent::FocusIn:
        if (watched == field)
            turn.inFocusOut = false;
        break;
    case QEvent::KeyRelease:
        if (watched == field || watched == turn.leaving) {
            turn.released = watched;
            endTurnLater();
        }
        break;
    case QEvent::Hide:
        // The field itself, or its window, hidden or closed.
        if (watched == field)
            fieldGone();
        break;
    default:
        break;
    }
    // The keyboard being destroyed is no Tapomat any more, and is not looked at.
    const auto *tapomat = qobject_cast<const Tapomat *>(watched);
    // On Wayland a move makes the keyboard's popup anew: no change for Qt or the user.
    if (tapomat && tapomat == keyboard && event->type() == QEvent::Hide
        && tapomat->property("_tapomat_showing_again").toBool())
        return QPlatformInputContext::eventFilter(watched, event);
    if (tapomat && tapomat == keyboard) {
        switch (event->type()) {
        case QEvent::Show:
            userHidFor = nullptr;
            reportGeometry();
            break;
        case QEvent::Hide:
            // Not by Qt's request: by the user (a window manager's close button).
            if (!hidingItself)
                userHidFor = field;
            reportGeometry();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            reportGeometry();
            break;
        default:
            break;
        }
    }
    return QPlatformInputContext::eventFilter(watched, event);
}

bool TapomatInputContext::ensureKeyboard()
{
    if (keyboard)
        return true;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        if (!warned)
            qCWarning(lcInputContext,
                      "tapomat: this program has no QApplication (Qt Widgets), so the on-screen "
                      "keyboard stays off");
        warned = true;
        return false;
    }
    if (QCoreApplication::closingDown())
        return false;
    settings = PluginSettings::fromEnvironment();
    keyboard = new Tapomat(nullptr);
    keyboard->setFollowsFocus(true);
    if (!settings.soundFile.isEmpty())
        keyboard->setSoundEnabled(settings.soundFile);
    keyboard->setScreenshotDirectory(settings.screenshotDir);
    keyboard->setLayouts(settings.layouts);
    keyboard->setAlternatesEnabled(settings.alternates);
    // The slider counts transparency: 20 is opaque, 100 is opacity 0.2.
    keyboard->setOpacity(120 - settings.opacityPercent);
    if (settings.keypadShown)
        keyboard->setKeypadShown(true);
    keyboard->installEventFilter(this);
    // A keyboard made again after the application deleted it gets a placer of its own.
    delete placer.data();
    placer = new TapomatPlacer(keyboard, this);
    connect(placer, &TapomatPlacer::aboutToPlace, this, &TapomatInputContext::updatePlacer);
    connect(keyboard->btnCaps, &QAbstractButton::toggled, this,
            &QPlatformInputContext::emitLocaleChanged);
    keyboardAtExit = keyboard;
    qAddPostRoutine(deleteKeyboardAtExit);
    // Hardware keyboard: out of the way while one is attached.
    if (settings.hideForHardwareKeyboard) {
        hardwareKeyboard = new TapomatHardwareKeyboard(keyboard);
        connect(hardwareKeyboard, &TapomatHardwareKeyboard::attachedChanged, this,
                &TapomatInputContext::hardwareKeyboardChanged);
    }
    return true;
}

void TapomatInputContext::dropKeyboard()
{
    if (!keyboard)
        return;
    qRemovePostRoutine(deleteKeyboardAtExit);
    keyboard->removeEventFilter(this);
    delete keyboard.data();
}

bool TapomatInputContext::takesText(QObject *object) const
{
    if (!object || !inputMethodAccepted())
        return false;
    // Qt 6 accepts input methods in read-only editors, which take no text.
    const auto *widget = qobject_cast<const QWidget *>(object);
    return !widget || TapomatAutoShow::acceptsText(widget);
}

void TapomatInputContext::setField(QObject *object)
{
    if (object == field)
        return;
    // The field left stays watched until the end of the turn, for its FocusOut and for a key
    // release that still reaches it.
    if (field) {
        if (turn.leaving && turn.leaving != object)
            turn.leaving->removeEventFilter(this);
        turn.leaving = field;
        endTurnLater();
    }
    ++fieldId;
    field = object;
    serving = object != nullptr;
    if (object)
        object->installEventFilter(this);
}

void TapomatInputContext::fieldGone()
{
    setField(nullptr);
    applyHints();
    requestHide(Hide::UnlessShown);
}

void TapomatInputContext::requestHide(Hide hide)
{
    if (!keyboard)
        return;
    turn.hide = qMax(turn.hide, hide);
    endTurnLater();
}

void TapomatInputContext::endTurnLater()
{
    if (!turnEnd.isActive())
        turnEnd.start();
}

void TapomatInputContext::endTurn()
{
    // Taken as it stands: what follows may start the next turn.
    const Turn done = turn;
    turn = Turn();
    if (done.leaving && done.leaving != field)
        done.leaving->removeEventFilter(this);
    Hide hide = done.hide;
    if (done.checkField && serving) {
        const auto *widget = qobject_cast<const QWidget *>(field.data());
        if (!field || (widget && !widget->isVisible())) {
            setField(nullptr);
            applyHints();
            hide = Hide::UnlessShown;
        }
    }
    if (hide != Hide::No) {
        if (keyboard && keyboard->isVisible()) {
            hidingItself = true;
            keyboard->hide();
            hidingItself = false;
        }
    } else if (done.place && isInputPanelVisible()) {
        updatePlacer();
        placer->place();
    }
}

void TapomatInputContext::applyHints()
{
    if (!keyboard)
        return;
    Qt::InputMethodHints hints;
    if (field) {
        QInputMethodQueryEvent query(Qt::ImHints);
        QCoreApplication::sendEvent(field, &query);
        hints = Qt::InputMethodHints(query.value(Qt::ImHints).toInt());
    }

    const bool keypad = hints & keypadHints;
    if (keypad && !ownKeypad) {
        ownKeypad = keyboard->keypadShown();
        keyboard->setKeypadShown(true);
    } else if (!keypad && ownKeypad) {
        keyboard->setKeypadShown(*ownKeypad);
        ownKeypad.reset();
    }

    keyboard->setScreenshotDirectory(hints & secretHints ? QString() : settings.screenshotDir);

    const bool upper = hints & Qt::ImhUppercaseOnly;
    const bool lower = hints & Qt::ImhLowercaseOnly;
    if (upper || lower) {
        if (!ownCaps)
            ownCaps = keyboard->capsLock();
        keyboard->setCapsLock(upper);
    } else if (ownCaps) {
        keyboard->setCapsLock(*ownCaps);
        ownCaps.reset();
    }
}

void TapomatInputContext::updatePlacer()
{
    if (!placer)
        return;
    // The input item's place is given in the coordinates of the field's top-level window.
    const auto *widget = qobject_cast<const QWidget *>(field.data());
    QWindow *window = widget ? widget->window()->windowHandle() : QGuiApplication::focusWindow();
    if (!field || !window) {
        placer->clearField();
        return;
    }
    const QInputMethod *method = QGuiApplication::inputMethod();
    QRectF item = method->inputItemClipRectangle();
    if (item.isEmpty())
        item = method->inputItemTransform().mapRect(method->inputItemRectangle());
    placer->setField(fieldId, item.toRect(), method->cursorRectangle().toRect(), window);
    placedFor = fieldId;
}

// Hardware keyboard: hidden as one comes, as at Qt's request; shown again as the last one
// goes, when a text field has the focus.
void TapomatInputContext::hardwareKeyboardChanged(bool attached)
{
    if (!keyboard)
        return;
    if (attached) {
        turn.hide = Hide::No;
        hidingItself = true;
        keyboard->hide();
        hidingItself = false;
    } else if (field && takesText(field)) {
        showInputPanel();
    }
}

void TapomatInputContext::reportGeometry()
{
    const bool visible = isInputPanelVisible();
    const QRect rect = keyboardRect().toRect();
    if (visible != reportedVisible) {
        reportedVisible = visible;
        emitInputPanelVisibleChanged();
    }
    if (rect != reportedRect) {
        reportedRect = rect;
        emitKeyboardRectChanged();
    }
}
