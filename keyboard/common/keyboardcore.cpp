// SPDX-License-Identifier: BSD-3-Clause
#include "keyboardcore.h"

#include "clicksound.h"
#include "composer.h"
#include "focustracker.h"
#include "holdwatch.h"
#include "keyalternates.h"
#include "keyiconengine.h"
#include "keysyms.h"
#include "keytouch.h"
#include "keywindow.h"
#include "labelsets.h"
#include "popuptaps.h"
#include "screenfit.h"
#include "waylandparent.h"

#include <QCheckBox>
#include <QEvent>
#include <QSignalBlocker>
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
// taps, touch, held keys), the windows the keyboard stays above, the keypad frame. On Wayland
// the keyboard's popup (WaylandParent) hears of the keyboard's Show, Move, Close and Hide
// through a filter of its own, after all of the above: it was installed before this one.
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

KeyboardCore::KeyboardCore(QWidget *keyboard, QWidget *target, Layouts initial)
    : screenshotDir(QStringLiteral("/mnt/sd"))
    , keyboard(keyboard)
    , keyList(keyboard->findChildren<QToolButton *>())
    , labelSets(new LabelSets(keyList, initial == LatinAndRussian))
    , composer(new Composer)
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
    // They read the label sets, which go with this core.
    delete fit.data();
    delete alternates;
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
    labelSets->fitKeySizes();
    mapper = new KeyMapper(keyboard);
    for (int i = 0; i < keyList.size(); ++i)
        mapKey(keyList.at(i), i);
    QObject::connect(mapper, SIGNAL(mappedInt(int)), keyboard, SLOT(on_btn_clicked(int)));
    return mapper;
}

void KeyboardCore::mapKey(QAbstractButton *key, int number)
{
    KeyMapper *const dispatcher = mapper;
    // map(key), not map(): map() asks sender(), which walks the mapper's list of all connected
    // keys on every tap.
    QObject::connect(key, &QAbstractButton::clicked, dispatcher,
                     [dispatcher, key] { dispatcher->dispatch(key); });
    mapper->setMapping(key, number);
}

void KeyboardCore::fitScreen(QWidget *keypad)
{
    if (!fit) {
        fit = new ScreenFit(keyboard, labelSets.get(), keypad);
        events->fit = fit;
    }
}

ScreenFit *KeyboardCore::screenFit() const
{
    return fit;
}

void KeyboardCore::setKeypadShown(QWidget *keyboard, QCheckBox *box, QWidget *keypad, bool shown)
{
    // A box already in that state sends nothing (the library's start state: ticked, with the
    // frame hidden), so the frame is set here too; a host connected to the box may delete the
    // keyboard meanwhile.
    const QPointer<QWidget> alive(keyboard);
    box->setChecked(shown);
    if (!alive)
        return;
    keypad->setVisible(shown);
    keyboard->update();
}

void KeyboardCore::tap(int index, QWidget *target, const QString &soundFile,
                       KeyTap::Latches latches)
{
    // Past the keys come the cells of the alternates row.
    QAbstractButton *key = index >= 0 && index < keyList.size() ? keyList.at(index)
        : alternates && index >= keyList.size() ? alternates->cell(index - keyList.size())
                                                : nullptr;
    if (!key)
        return;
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
    KeyTap::Strokes strokes;
    const bool typed = typing(key, latches, &strokes);
    KeyTap::tap(key, focusTracker ? focusTracker->window() : target, latches, releaseKeys,
                typed ? &strokes : nullptr);
    if (alive) {
        --tapsInProgress;
        showPending();
    }
}

bool KeyboardCore::typing(QAbstractButton *key, KeyTap::Latches latches, KeyTap::Strokes *strokes)
{
    // The built-in layouts' keys type their labels, as the key table has it.
    if (!labelSets->layouts().at(labelSets->current()).xkb && !composer->pending()
        && (!alternates || alternates->numberOf(key) < 0))
        return false;
    const QString name = key->accessibleName();
    bool ok = false;
    const int code = name.toInt(&ok, 16);
    // The keys that send nothing leave a dead key waiting.
    if (name.isEmpty() || !ok || code == Qt::Key_Shift || code == Qt::Key_Control
        || code == Qt::Key_Alt || code == Qt::Key_Print
        || (code == Qt::Key_Insert && !latches.shift))
        return false;
    QAbstractButton *origin = key;
    const XkbLayouts::Symbol *symbol = nullptr;
    const int cell = alternates ? alternates->numberOf(key) : -1;
    if (cell >= 0) {
        symbol = alternates->symbol(cell);
        origin = alternates->origin();
        // Closed before anything is typed: a receiver may open a dialog over it.
        alternates->close();
        if (!symbol)
            return true;
    } else {
        symbol = labelSets->typed(key);
    }
    if (symbol) {
        if (symbol->isEmpty()) {
            composer->cancel();
            return true;
        }
        // A copy: closing the row forgets what it offered.
        XkbLayouts::Symbol typed = *symbol;
        // Shortcuts take Latin letters, as Qt's own key mapping gives them with Ctrl.
        if (latches.ctrl && cell < 0 && !typed.dead && !KeySyms::isLatin1(typed.keysym))
            typed.code = labelSets->latinCode(key, code);
        *strokes = composer->type(typed);
        deadKey = composer->pending() ? origin : nullptr;
        return true;
    }
    if (!composer->pending())
        return false;
    const KeyTap::Stroke own = KeyTap::ownStroke(key, code);
    if (own.text.isEmpty() || KeyTap::isNotTextKey(code) || code >= Qt::Key_Escape) {
        composer->cancel();
        return false;
    }
    *strokes = composer->type(Composer::symbolFor(own.code, own.text));
    return true;
}

void KeyboardCore::showPending()
{
    if (!composer->pending())
        deadKey = nullptr;
    if (shownDead == deadKey)
        return;
    // Shown pressed as a latched key is, without becoming one: no signal tells of it.
    if (shownDead) {
        const QSignalBlocker quiet(shownDead.data());
        shownDead->setChecked(false);
        shownDead->setCheckable(false);
    }
    shownDead = deadKey;
    if (shownDead) {
        const QSignalBlocker quiet(shownDead.data());
        shownDead->setCheckable(true);
        shownDead->setChecked(true);
    }
}

QString KeyboardCore::checkLayouts(const QStringList &names)
{
    if (names.isEmpty())
        return QStringLiteral("no layout given");
    for (int i = 0; i < names.size(); ++i) {
        QString why;
        if (!LabelSets::find(names.at(i), nullptr, &why))
            return why;
        if (names.indexOf(names.at(i)) < i)
            return QStringLiteral("\"%1\" is given twice").arg(names.at(i));
    }
    return QString();
}

void KeyboardCore::setLayouts(const QStringList &names)
{
    QVector<LabelSets::Layout> found;
    for (const QString &name : names) {
        LabelSets::Layout layout;
        if (!LabelSets::find(name, &layout))
            return;
        found.append(layout);
    }
    composer->cancel();
    showPending();
    labelSets->setLayouts(found);
    if (alternates)
        alternates->layoutChanged();
}

QStringList KeyboardCore::layouts() const
{
    QStringList names;
    for (const LabelSets::Layout &layout : labelSets->layouts())
        names << layout.name;
    return names;
}

QString KeyboardCore::currentLayout() const
{
    return labelSets->layouts().at(labelSets->current()).name;
}

int KeyboardCore::currentLayoutIndex() const
{
    return labelSets->current();
}

void KeyboardCore::nextLayout()
{
    composer->cancel();
    showPending();
    labelSets->setCurrent((labelSets->current() + 1) % labelSets->layouts().size());
    if (alternates)
        alternates->layoutChanged();
}

void KeyboardCore::setAlternatesEnabled(bool on)
{
    if (!alternates && on) {
        alternates = new KeyAlternates(keyboard, labelSets.get(), [this](QToolButton *cell, int i) {
            mapKey(cell, keyList.size() + i);
        });
    }
    if (alternates)
        alternates->setEnabled(on);
}

bool KeyboardCore::alternatesEnabled() const
{
    return alternates && alternates->isEnabled();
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
    // Qt's Wayland platform has no window opacity: it would only warn at every call.
    if (!WaylandParent::isWayland())
        keyboard->setWindowOpacity(opacity);
    return opacity;
}

} // namespace TapomatInternal
