// SPDX-License-Identifier: BSD-3-Clause
#include "screenfit.h"

#include "labelsets.h"

#include <cmath>

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QToolButton>
#include <QWidget>

namespace TapomatInternal {

namespace {

    // Steps of 5 %.
    constexpr int stepsPerUnit = 20;

    qreal factorOf(int step)
    {
        return 1 - qreal(step) / stepsPerUnit;
    }

    // No smaller than the smallest size, and no font that is already smaller shrinks at all.
    qreal shrunkSize(qreal size, qreal factor, qreal smallest)
    {
        return qMax(size * factor, qMin(size, smallest));
    }

    QFont scaled(QFont font, qreal factor)
    {
        if (font.pointSizeF() > 0) {
            font.setPointSizeF(shrunkSize(font.pointSizeF(), factor, ScreenFit::smallestPointSize));
        } else if (font.pixelSize() > 0) {
            const qreal pixels = ScreenFit::smallestPointSize * 96 / 72;
            font.setPixelSize(qRound(shrunkSize(font.pixelSize(), factor, pixels)));
        }
        return font;
    }

} // namespace

ScreenFit::ScreenFit(QWidget *keyboard, LabelSets *labels, QWidget *keypad)
    : QObject(keyboard)
    , keyboard(keyboard)
    , labels(labels)
    , keypad(keypad)
    , keypadHidden(false)
    , fittedDpi(0)
    , step(0)
    , fitting(false)
    , applied(0)
{
    if (keypad) {
        keypad->installEventFilter(this);
        keypadHidden = keypad->isHidden();
    }
    follow(keyboard->screen());
    fittedDpi = keyboard->logicalDpiY();
    // Laid out now rather than on the first show, which then finds the layout done: a keyboard
    // that fits its screen pays nothing for the check.
    if (QLayout *layout = keyboard->layout())
        layout->activate();
    laidOut = keyboard->size();
    fittedRoom = room();
    if (!fits(fittedRoom, keyboard->minimumSizeHint()))
        refit();
}

ScreenFit::~ScreenFit() = default;

ScreenFit *ScreenFit::of(const QWidget *keyboard)
{
    return keyboard ? keyboard->findChild<ScreenFit *>(QString(), Qt::FindDirectChildrenOnly)
                    : nullptr;
}

qreal ScreenFit::scale() const
{
    return factorOf(step);
}

bool ScreenFit::smallest() const
{
    return step >= lastStep();
}

int ScreenFit::lastStep() const
{
    // Past the step at which every font has reached its smallest size, nothing changes.
    qreal largest = 0;
    for (const Shrunk &entry : shrunk) {
        if (entry.widget) {
            const QFont &font = entry.natural;
            largest = qMax(
                largest, font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96);
        }
    }
    const int last = qRound((1 - smallestFactor) * stepsPerUnit);
    if (largest <= 0)
        return last;
    return qMin(last, int(std::ceil((1 - smallestPointSize / largest) * stepsPerUnit - 1e-6)));
}

QFont ScreenFit::naturalFont(const QWidget *widget) const
{
    for (const Shrunk &entry : shrunk) {
        if (entry.widget == widget && widget->font() == entry.given)
            return entry.natural;
    }
    return widget ? widget->font() : QFont();
}

QSize ScreenFit::room() const
{
    if (!screen)
        return QSize();
    // The window manager's frame is known once the keyboard has been shown.
    const QSize frame = keyboard->frameGeometry().size() - keyboard->size();
    return screen->availableGeometry().size() - frame.expandedTo(QSize(0, 0));
}

bool ScreenFit::fits(const QSize &space, const QSize &need)
{
    return !space.isValid() || (need.width() <= space.width() && need.height() <= space.height());
}

QSize ScreenFit::need() const
{
    // New fonts reach the layouts on their next pass, which a hidden keyboard never has, and
    // the nested layouts and the keypad frame keep their old sizes until then.
    const QList<QLayout *> layouts = keyboard->findChildren<QLayout *>();
    for (QLayout *layout : layouts) {
        layout->invalidate();
        QWidget *owner = qobject_cast<QWidget *>(layout->parent());
        if (owner && owner != keyboard)
            owner->updateGeometry();
    }
    return keyboard->minimumSizeHint();
}

void ScreenFit::follow(QScreen *now)
{
    if (now == screen)
        return;
    if (screen)
        disconnect(screen, nullptr, this, nullptr);
    screen = now;
    if (screen)
        connect(screen, &QScreen::availableGeometryChanged, this, [this] { fit(false); });
}

void ScreenFit::record()
{
    if (!shrunk.isEmpty())
        return;
    const QList<QWidget *> widgets = keyboard->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!qobject_cast<QToolButton *>(widget) && !qobject_cast<QCheckBox *>(widget))
            continue;
        const auto *button = static_cast<QAbstractButton *>(widget);
        const bool icon = !button->icon().isNull();
        shrunk.append({ widget, widget->font(), widget->font(),
                        widget->testAttribute(Qt::WA_SetFont),
                        icon ? button->iconSize() : QSize() });
    }
}

void ScreenFit::apply(int to, bool again)
{
    if (to == step && !again)
        return;
    ++applied;
    record();
    const qreal factor = factorOf(to);
    for (Shrunk &entry : shrunk) {
        if (!entry.widget)
            continue;
        if (to == 0) {
            entry.widget->setFont(entry.ownFont ? entry.natural : QFont());
        } else {
            entry.given = scaled(entry.natural, factor);
            entry.widget->setFont(entry.given);
        }
        // The icons shrink too, but the library's arrow pictures, 8 pixels, stay whole.
        if (entry.naturalIcon.isValid()) {
            const QSize icon = to == 0
                ? entry.naturalIcon
                : (entry.naturalIcon * factor).expandedTo(QSize(8, 8)).boundedTo(entry.naturalIcon);
            static_cast<QAbstractButton *>(entry.widget.data())->setIconSize(icon);
        }
    }
    if (to == 0)
        shrunk.clear();
    step = to;
    labels->fitKeySizes();
}

void ScreenFit::refit()
{
    fit(true);
}

void ScreenFit::fit(bool own)
{
    if (fitting)
        return;
    fitting = true;
    const int before = step;
    const int appliedBefore = applied;
    // Fonts given by someone else since the last fit are the widgets' own sizes now, and take
    // the current scale too.
    bool adopted = false;
    for (Shrunk &entry : shrunk) {
        if (entry.widget && entry.widget->font() != entry.given) {
            entry.natural = entry.widget->font();
            entry.ownFont = true;
            adopted = true;
        }
    }
    if (adopted && step > 0)
        apply(step, true);
    const QSize space = room();
    fittedRoom = space;
    if (space.isValid()) {
        // Text takes most of the room and shrinks with the fonts: a first guess from the
        // share that fits, then step by step to the largest size that fits.
        const QSize size = need();
        const qreal share = qMin(qreal(space.width()) / qMax(1, size.width()),
                                 qreal(space.height()) / qMax(1, size.height()));
        const qreal guess = factorOf(step) * share;
        record();
        const int last = lastStep();
        apply(qBound(0, int(std::ceil((1 - guess) * stepsPerUnit - 1e-6)), last));
        if (fits(space, need())) {
            while (step > 0) {
                apply(step - 1);
                if (!fits(space, need())) {
                    apply(step + 1);
                    break;
                }
            }
        } else {
            while (step < last) {
                apply(step + 1);
                if (fits(space, need()))
                    break;
            }
        }
    }
    if (step == 0)
        shrunk.clear();
    // The keyboard opens at its smallest size, and keeps it at every scale, with its keypad
    // shown or hidden and after a new font; a size the host gave it stays while it fits.
    const bool resize = step != before || own || !fits(space, keyboard->size());
    if (applied != appliedBefore || resize) {
        // The nested layouts remember the last size tried until their next pass.
        const QSize smallest = need();
        if (QLayout *layout = keyboard->layout())
            layout->activate();
        if (resize)
            keyboard->resize(smallest);
        if (!laidOut.isEmpty())
            laidOut = keyboard->size();
    }
    fitting = false;
}

void ScreenFit::check()
{
    // Moved while hidden, the keyboard has no window to report a new screen. A shown
    // keyboard's layout is up to date, so the check costs nothing.
    follow(keyboard->screen());
    const QSize space = room();
    if (!fits(space, keyboard->minimumSizeHint()) || (space != fittedRoom && step > 0))
        fit(false);
    else
        fittedRoom = space;
}

void ScreenFit::screenChanged()
{
    // The character keys' sizes are pixels of the resolution they were measured at.
    const int dpi = keyboard->logicalDpiY();
    const bool resolution = dpi != fittedDpi;
    fittedDpi = dpi;
    if (resolution)
        labels->fitKeySizes();
    if (resolution || keyboard->screen() != screen) {
        follow(keyboard->screen());
        fit(false);
    }
}

void ScreenFit::keyboardShown()
{
    // Laid out early, a keyboard whose keys took less room before its first show still opens at
    // its smallest size, unless the host has sized it.
    if (!laidOut.isEmpty() && keyboard->size() == laidOut && keyboard->minimumSizeHint() != laidOut)
        keyboard->resize(keyboard->minimumSizeHint());
    laidOut = QSize();
    check();
}

void ScreenFit::keyboardMoved()
{
    check();
}

void ScreenFit::keyboardChangedScreen()
{
    // The keys take the new screen's resolution once the event has gone through.
    QMetaObject::invokeMethod(this, &ScreenFit::screenChanged, Qt::QueuedConnection);
}

bool ScreenFit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == keypad
        && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        && keypad->isHidden() != keypadHidden) {
        // A frame never hidden is shown along with the keyboard, which changes nothing.
        keypadHidden = keypad->isHidden();
        refit();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace TapomatInternal
