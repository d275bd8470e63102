// SPDX-License-Identifier: BSD-3-Clause
#include "tapomatinputcontext.h"

#include <tapomat.h>
#include <tapomatautoshow.h>
#include <tapomathardwarekeyboard.h>

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QLocale>
#include <QScreen>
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
    , screenCheckPending(false)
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
    // Hardware keyboard: none shows while one is attached.
    if (hardwareKeyboard && hardwareKeyboard->isAttached())
        return;
    applyHints();
    // Placed again unless the user has moved it since it was last placed for this field. Qt
    // asks again at every key release in a line edit, the keyboard's own taps included.
    const bool newField = field && placedFor != fieldId;
    place();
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
            if (isInputPanelVisible())
                place();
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
    if (tapomat && tapomat == keyboard) {
        switch (event->type()) {
        case QEvent::Show:
            userHidFor = nullptr;
            // Its window exists from the first show on, and is exposed once framed.
            if (keyboardHandle != keyboard->windowHandle()) {
                keyboardHandle = keyboard->windowHandle();
                if (keyboardHandle)
                    keyboardHandle->installEventFilter(this);
            }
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
            // A window manager frames the keyboard once it first shows, and the keypad
            // changes its size: placed again then, unless the user has moved it.
            if (keyboard->isVisible())
                place(true);
            reportGeometry();
            break;
        default:
            break;
        }
    }
    // A window manager's frame may come late, around the window rather than where the frame
    // was put: placed again before the user reaches for a key.
    if (watched == keyboardHandle && event->type() == QEvent::Expose && keyboard
        && keyboard->isVisible())
        place(true);
    return QPlatformInputContext::eventFilter(watched, event);
}

bool TapomatInputContext::ensureKeyboard()
{
    if (keyboard)
        return true;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        if (!warned)
            qWarning("tapomat: this program has no QApplication (Qt Widgets), so the on-screen "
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
    if (settings.keypadShown) {
        keyboard->checkBoxShowNumPad->setChecked(true);
        keyboard->frameNumPad->setVisible(true);
    }
    keyboard->installEventFilter(this);
    // A shown keyboard follows its field's screen when screens go, come or change.
    for (QScreen *screen : QGuiApplication::screens())
        watchScreen(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, &TapomatInputContext::watchScreen);
    connect(qApp, &QGuiApplication::screenRemoved, this, &TapomatInputContext::screensChanged);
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
            keypadWasShown = keyboard->frameNumPad->isVisibleTo(keyboard);
        const bool shown = keypad || keypadWasShown;
        // The keyboard's own start state: the box ticked, whether the frame shows or not.
        keyboard->checkBoxShowNumPad->setChecked(true);
        keyboard->frameNumPad->setVisible(shown);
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

void TapomatInputContext::place(bool changed)
{
    QWindow *window = QGuiApplication::focusWindow();
    if (!keyboard || !field || !window)
        return;
    const QInputMethod *method = QGuiApplication::inputMethod();
    QRectF item = method->inputItemClipRectangle();
    if (item.isEmpty())
        item = method->inputItemRectangle();
    const QRect fieldRect(window->mapToGlobal(item.toRect().topLeft()), item.toRect().size());
    const QRect cursor = method->cursorRectangle().toRect();
    const QRect globalCursor
        = QRect(window->mapToGlobal(cursor.topLeft()), cursor.size()) & fieldRect;
    // A field on no screen (its screen went away) takes its window's, else the primary one.
    QScreen *screen = QGuiApplication::screenAt(fieldRect.center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Before its first show the layout has not yet raised the keyboard to its minimum size.
    const QSize size = keyboard->isVisible()
        ? keyboard->size()
        : keyboard->size().expandedTo(keyboard->minimumSizeHint());
    const QRect frame = keyboard->frameGeometry();
    const QRect shown(keyboard->geometry().topLeft(), size);
    const QRect shownFrame(frame.topLeft(), size + frame.size() - keyboard->size());
    const QRect available = screen->availableGeometry();
    const QRect to = changed
        ? placement.keyboardChanged(fieldId, fieldRect, globalCursor, shown, shownFrame, available)
        : placement.place(fieldId, fieldRect, globalCursor, shown, shownFrame, available);
    placedFor = fieldId;
    // Only a window that moves for real: a user dragging the keyboard gets no move back.
    if (to.topLeft() != frame.topLeft() || !keyboard->isVisible())
        keyboard->move(to.topLeft());
}

void TapomatInputContext::watchScreen(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this, &TapomatInputContext::screensChanged);
    connect(screen, &QScreen::availableGeometryChanged, this, &TapomatInputContext::screensChanged);
}

void TapomatInputContext::screensChanged()
{
    // Qt hands the windows of a screen that goes away to another only after it has said so.
    if (screenCheckPending)
        return;
    screenCheckPending = true;
    QTimer::singleShot(0, this, [this] {
        screenCheckPending = false;
        placement.screenChanged();
        if (isInputPanelVisible())
            place();
    });
}

// Hardware keyboard: hidden as one comes, as at Qt's request; shown again as the last one
// goes, when a text field has the focus.
void TapomatInputContext::hardwareKeyboardChanged(bool attached)
{
    if (!keyboard)
        return;
    if (attached) {
        pendingHide.stop();
        hiding = true;
        keyboard->hide();
        hiding = false;
    } else if (field && inputMethodAccepted()) {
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
