// SPDX-License-Identifier: BSD-3-Clause
#include "keyboardcore.h"

#include "clicksound.h"
#include "focustracker.h"
#include "keyiconengine.h"
#include "keytouch.h"
#include "keywindow.h"
#include "labelsets.h"
#include "screenfit.h"
#include "waylandparent.h"

#include <QCheckBox>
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

KeyboardCore::KeyboardCore(QWidget *keyboard, QWidget *target, Layouts layouts)
    : screenshotDir(QStringLiteral("/mnt/sd"))
    , keyboard(keyboard)
    , keyList(keyboard->findChildren<QToolButton *>())
    , labelSets(new LabelSets(keyList))
    , layouts(layouts)
{
    KeyIconEngine::setArrowIcons(keyList);
    window = new KeyWindow(keyboard, target);
    new KeyTouch(keyboard);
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
    if (!fit)
        fit = new ScreenFit(keyboard, labelSets.get(), layouts == LatinAndRussian, keypad);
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
    // Qt's Wayland platform has no window opacity: it would only warn at every call.
    if (!WaylandParent::isWayland())
        keyboard->setWindowOpacity(opacity);
    return opacity;
}

} // namespace TapomatInternal
