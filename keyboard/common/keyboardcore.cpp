// SPDX-License-Identifier: BSD-3-Clause
#include "keyboardcore.h"

#include "clicksound.h"
#include "focustracker.h"
#include "holdwatch.h"
#include "keyiconengine.h"
#include "keytouch.h"
#include "keywindow.h"
#include "labelsets.h"
#include "popuptaps.h"
#include "screenfit.h"

#include <QEvent>
#include <QSignalMapper>
#include <QToolButton>
#include <QWidget>

namespace TapomatInternal {

// The mapper outlives every tap it is still dispatching: QSignalMapper::map() reads the mapper
// again after its mappedInt() emission, inside which a receiver may have deleted the keyboard
// (from a dialog's event loop, where a deferred delete would run too early as well).
class KeyMapper : public QSignalMapper
{
public:
    explicit KeyMapper(QObject *parent)
        : QSignalMapper(parent)
    { }

    void dispatch(QObject *key)
    {
        ++running;
        map(key);
        if (--running == 0 && orphaned)
            delete this;
    }

    // Deletes the mapper now, or once the outermost dispatch returns.
    void dispose()
    {
        if (running == 0) {
            delete this;
            return;
        }
        setParent(nullptr);
        orphaned = true;
    }

private:
    int running = 0;
    bool orphaned = false;
};

// The one filter on the keyboard itself: what its Show, Hide, WindowBlocked, screen change and
// move set off, in this order. Any step may reach a host that deletes the keyboard, which ends
// the rest.
// - Show: the screen fit, so that the keyboard maps at its size for the screen it opens on;
//   the touch engine and the popup taps, which watch the keyboard's window, new after a change
//   of window flags; last the window behaviour, which makes the keyboard transient for the
//   window it stays above before the window system maps it.
// - Hide: the fingers let go of their keys without a click, then every key still down.
// - WindowBlocked: the same, then the keyboard's window is lent to the topmost modal window.
// - The screen changes: the screen fit, once the keys have the new screen's resolution.
// - Move: the screen fit, only once the platform has reported the move (a window resized
//   before that goes back to where it was); a hidden keyboard is checked when it shows.
// The helpers filter what else they watch themselves: the window and the application (popup
// taps, touch, held keys), the windows the keyboard stays above, the keypad frame.
class KeyboardEvents : public QObject
{
public:
    KeyboardEvents(QWidget *keyboard, KeyWindow *window, PopupTaps *popupTaps, KeyTouch *touch)
        : QObject(keyboard)
        , keyboard(keyboard)
        , window(window)
        , popupTaps(popupTaps)
        , touch(touch)
    {
        keyboard->installEventFilter(this);
    }

    QPointer<ScreenFit> fit;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != keyboard)
            return false;
        const QPointer<QObject> alive(this);
        switch (event->type()) {
        case QEvent::Show:
            if (fit)
                fit->keyboardShown();
            if (alive && touch)
                touch->shown();
            if (alive && popupTaps)
                popupTaps->shown();
            if (alive && window)
                window->shown();
            break;
        case QEvent::Hide:
        case QEvent::WindowBlocked:
            if (touch)
                touch->letGoAll();
            if (alive && window) {
                if (event->type() == QEvent::Hide)
                    window->hidden();
                else
                    window->blocked();
            }
            break;
        case QEvent::ScreenChangeInternal:
            if (fit)
                fit->keyboardChangedScreen();
            break;
        case QEvent::Move:
            if (fit && event->spontaneous())
                fit->keyboardMoved();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *keyboard;
    QPointer<KeyWindow> window;
    QPointer<PopupTaps> popupTaps;
    QPointer<KeyTouch> touch;
};

KeyboardCore::KeyboardCore(QWidget *keyboard, QWidget *target, Layouts layouts)
    : screenshotDir(QStringLiteral("/mnt/sd"))
    , keyboard(keyboard)
    , keyList(keyboard->findChildren<QToolButton *>())
    , labelSets(new LabelSets(keyList))
    , layouts(layouts)
{
    KeyIconEngine::setArrowIcons(keyList);
    // The window flags first: they make the window anew. Then what watches the keyboard's input
    // (see KeyboardEvents for the order its own events reach them in); the screen fit comes
    // with fitScreen(), once the keyboard is complete.
    window = new KeyWindow(keyboard, target);
    auto *popupTaps = new PopupTaps(keyboard);
    new HoldWatch(keyboard);
    auto *touch = new KeyTouch(keyboard);
    events = new KeyboardEvents(keyboard, window, popupTaps, touch);
    // The latch keys every tap lets go of, in this order.
    for (const char *name : { "btnShiftLeft", "btnShiftRight", "btnCtrlLeft", "btnAltLeft" })
        releaseKeys.append(keyboard->findChild<QToolButton *>(QLatin1String(name)));
    click = new ClickSound(keyboard);
}

KeyboardCore::~KeyboardCore()
{
    if (mapper)
        mapper->dispose();
    // It sizes the keys through the label sets, which go with this core.
    delete fit.data();
}

const QList<QToolButton *> &KeyboardCore::keys() const
{
    return keyList;
}

LabelSets &KeyboardCore::labels()
{
    return *labelSets;
}

QSignalMapper *KeyboardCore::mapKeys()
{
    labelSets->fitKeySizes(layouts == LatinAndRussian);
    mapper = new KeyMapper(keyboard);
    KeyMapper *const dispatcher = mapper;
    for (int i = 0; i < keyList.size(); ++i) {
        QToolButton *key = keyList.at(i);
        // map(key), not map(): map() asks sender(), which walks the mapper's list of all
        // connected keys on every tap.
        QObject::connect(key, &QAbstractButton::clicked, dispatcher,
                         [dispatcher, key] { dispatcher->dispatch(key); });
        mapper->setMapping(key, i);
    }
    QObject::connect(mapper, SIGNAL(mappedInt(int)), keyboard, SLOT(on_btn_clicked(int)));
    return mapper;
}

void KeyboardCore::fitScreen(QWidget *keypad)
{
    if (!fit) {
        fit = new ScreenFit(keyboard, labelSets.get(), layouts == LatinAndRussian, keypad);
        events->fit = fit;
    }
}

ScreenFit *KeyboardCore::screenFit() const
{
    return fit;
}

void KeyboardCore::tap(int index, QWidget *target, const QString &soundFile,
                       KeyTap::Latches latches)
{
    if (index < 0 || index >= keyList.size())
        return;
    QToolButton *key = keyList.at(index);
    // A held key repeats from inside the modal loop its last tap started (a receiver asking
    // a question): stop it there, as the user cannot let go of a key they cannot reach.
    if (tapsInProgress > 0 && key->isDown()) {
        key->setDown(false);
        return;
    }
    click->play(soundFile);
    // Once a receiver has deleted the keyboard, this core is gone with it.
    const QPointer<QWidget> alive(keyboard);
    ++tapsInProgress;
    KeyTap::tap(key, focusTracker ? focusTracker->window() : target, latches, releaseKeys);
    if (alive)
        --tapsInProgress;
}

void KeyboardCore::setFollowsFocus(bool follow)
{
    if (follow == followsFocus())
        return;
    if (follow) {
        focusTracker = new FocusTracker(keyboard);
    } else {
        delete focusTracker;
        focusTracker = nullptr;
    }
    window->followFocus(focusTracker);
}

bool KeyboardCore::followsFocus() const
{
    return focusTracker != nullptr;
}

float KeyboardCore::applyOpacity(int sliderValue)
{
    const float opacity = float(120.0 - double(sliderValue)) / 100;
    keyboard->setWindowOpacity(opacity);
    return opacity;
}

} // namespace TapomatInternal
