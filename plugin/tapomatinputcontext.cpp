// SPDX-License-Identifier: BSD-3-Clause
#include "tapomatinputcontext.h"

#include <tapomat.h>
#include <tapomatautoshow.h>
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
    : warned(false)
    , hideFromLeaving(false)
    , hiding(false)
    , showByKey(false)
    , serving(false)
    , keypadForced(false)
    , keypadWasShown(false)
    , capsForced(false)
    , userCaps(false)
    , fieldId(0)
    , placedFor(0)
    , reportedVisible(false)
{
    // Qt hides the panel whenever a field loses the focus, before or after it tells of the next
    // focus object: a hide waits for the end of the focus change, and one that a field losing
    // the focus to another asks for is dropped, so that the keyboard stays up from field to field.
    pendingHide.setSingleShot(true);
    pendingHide.setInterval(0);
    connect(&pendingHide, &QTimer::timeout, this, [this] {
        if (!keyboard)
            return;
        hiding = true;
        keyboard->hide();
        hiding = false;
    });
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
    pendingHide.stop();
    if (!ensureKeyboard())
        return;
    if (!field && inputMethodAccepted())
        setField(QGuiApplication::focusObject());
    // Hidden by the user, it stays hidden for this field while the user types on; a tap into
    // the field brings it back.
    const bool byKey = showByKey;
    showByKey = false;
    if (byKey && field && userHidFor == field)
        return;
    applyHints();
    // Placed again unless the user has moved it since it was last placed for this field. Qt
    // asks again at every key release in a line edit, the keyboard's own taps included.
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
    if (hideFromLeaving) {
        hideFromLeaving = false;
        return;
    }
    if (keyboard)
        pendingHide.start();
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
    if (keyboard && keyboard->russianLayout())
        return QLocale(QLocale::Russian, QLocale::Russia);
    const QLocale application;
    if (application.language() != QLocale::C && application.script() == QLocale::LatinScript)
        return application;
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

void TapomatInputContext::setFocusObject(QObject *object)
{
    if (!object) {
        // The focus goes nowhere while the application is inactive and while a window closes;
        // only a field that went away takes the keyboard with it.
        QTimer::singleShot(0, this, &TapomatInputContext::checkField);
        return;
    }
    // The keyboard takes the focus only where a platform activates every window it shows (the
    // offscreen one) or the application activates it; the keys still go to the field.
    const auto *widget = qobject_cast<const QWidget *>(object);
    if (keyboard && widget && widget->window() == keyboard) {
        // Qt hid the panel as the field lost the focus to the keyboard.
        pendingHide.stop();
        return;
    }
    if (!inputMethodAccepted()) {
        setField(nullptr);
        applyHints();
        hideInputPanel();
        return;
    }
    pendingHide.stop();
    if (object == field)
        return;
    // The field that loses the focus hears of it after Qt has told of the new one.
    if (field && field != leaving) {
        leaving = field;
        leaving->installEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            if (leaving && leaving != field)
                leaving->removeEventFilter(this);
            leaving = nullptr;
            hideFromLeaving = false;
        });
    }
    setField(object);
    applyHints();
    // The field's place reaches the input method once the field has handled its focus event.
    if (isInputPanelVisible())
        QTimer::singleShot(0, this, [this] {
            if (isInputPanelVisible()) {
                updatePlacer();
                placer->place();
            }
        });
}

void TapomatInputContext::update(Qt::InputMethodQueries queries)
{
    if (queries & Qt::ImHints)
        applyHints();
}

bool TapomatInputContext::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == leaving && event->type() == QEvent::FocusOut)
        hideFromLeaving = true;
    // Qt asks for the panel at every key release in a line edit.
    if (watched == field && event->type() == QEvent::KeyRelease && userHidFor == field) {
        showByKey = true;
        QTimer::singleShot(0, this, [this] { showByKey = false; });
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
            if (!hiding)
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

void TapomatInputContext::setField(QObject *object)
{
    if (field && field != object && field != leaving)
        field->removeEventFilter(this);
    if (object != field)
        ++fieldId;
    field = object;
    serving = object != nullptr;
    if (object)
        object->installEventFilter(this);
}

void TapomatInputContext::checkField()
{
    const auto *widget = qobject_cast<const QWidget *>(field.data());
    if (!serving || (field && (!widget || widget->isVisible())))
        return;
    setField(nullptr);
    applyHints();
    hideInputPanel();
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
    if (keypad != keypadForced) {
        if (keypad)
            keypadWasShown = keyboard->keypadShown();
        keyboard->setKeypadShown(keypad || keypadWasShown);
        keypadForced = keypad;
    }

    keyboard->setScreenshotDirectory(hints & secretHints ? QString() : settings.screenshotDir);

    const bool upper = hints & Qt::ImhUppercaseOnly;
    const bool lower = hints & Qt::ImhLowercaseOnly;
    if (upper || lower) {
        if (!capsForced)
            userCaps = keyboard->capsLock();
        capsForced = true;
        keyboard->setCapsLock(upper);
    } else if (capsForced) {
        capsForced = false;
        keyboard->setCapsLock(userCaps);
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
