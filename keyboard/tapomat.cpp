// SPDX-License-Identifier: BSD-3-Clause
#include "tapomat.h"

#include "keyboardcore.h"
#include "keyboardlog.h"
#include "keywindow.h"
#include "labelsets.h"
#include "screenfit.h"
#include "screenshotfile.h"

#include <QFontDialog>
#include <QSignalBlocker>
#include <QSignalMapper>
#include <QTime>
#include <QToolButton>

using namespace TapomatInternal;

// The layouts that the key table's own labels are written for; with any other list the keys
// follow the current layout's table.
static bool defaultLayouts(const KeyboardCore &core)
{
    static const QStringList usAndRussian { QStringLiteral("us"), QStringLiteral("ru") };
    return core.layouts() == usAndRussian;
}

// What btnCaps shows for the layouts of a list other than the default one.
static QStringList layoutKeyLabels(const KeyboardCore &core)
{
    QStringList labels;
    for (const QString &name : core.layouts())
        labels << QLatin1Char(' ') + name.left(name.indexOf(QLatin1Char('('))).toUpper()
                + QLatin1Char(' ');
    return labels;
}

// The character keys, in the order the font chooser gives them their font.
static QToolButton *Ui_Tapomat::*const fontKeys[] = {
    &Ui_Tapomat::btnTilt,     &Ui_Tapomat::btn1,           &Ui_Tapomat::btn2,
    &Ui_Tapomat::btn3,        &Ui_Tapomat::btn4,           &Ui_Tapomat::btn5,
    &Ui_Tapomat::btn6,        &Ui_Tapomat::btn7,           &Ui_Tapomat::btn8,
    &Ui_Tapomat::btn9,        &Ui_Tapomat::btn0,           &Ui_Tapomat::btnHiphen,
    &Ui_Tapomat::btnAssign,   &Ui_Tapomat::btnStartSquare, &Ui_Tapomat::btnCloseSquare,
    &Ui_Tapomat::btnFwdSlash, &Ui_Tapomat::btnSemiColon,   &Ui_Tapomat::btnSp,
    &Ui_Tapomat::btnComma,    &Ui_Tapomat::btnPeriod,      &Ui_Tapomat::btnBcwdSlash,
    &Ui_Tapomat::btnQ,        &Ui_Tapomat::btnW,           &Ui_Tapomat::btnE,
    &Ui_Tapomat::btnR,        &Ui_Tapomat::btnT,           &Ui_Tapomat::btnY,
    &Ui_Tapomat::btnU,        &Ui_Tapomat::btnI,           &Ui_Tapomat::btnO,
    &Ui_Tapomat::btnP,        &Ui_Tapomat::btnA,           &Ui_Tapomat::btnS,
    &Ui_Tapomat::btnD,        &Ui_Tapomat::btnF,           &Ui_Tapomat::btnG,
    &Ui_Tapomat::btnH,        &Ui_Tapomat::btnJ,           &Ui_Tapomat::btnK,
    &Ui_Tapomat::btnL,        &Ui_Tapomat::btnZ,           &Ui_Tapomat::btnX,
    &Ui_Tapomat::btnC,        &Ui_Tapomat::btnV,           &Ui_Tapomat::btnB,
    &Ui_Tapomat::btnN,        &Ui_Tapomat::btnM,
};

// Tells the demo's own keyboard build that this one is in the process too: both define the
// class Tapomat, and a program that links both would mix them.
extern "C" TAPOMAT_EXPORT const char tapomat_library_build[] = "libTapomat";

Tapomat::Tapomat(QWidget *target)
    : QWidget()
    , mapper(nullptr)
{
    setupUi(this);
    // The top-level layout raises this to the smallest size the form allows.
    resize(0, 0);
    core.reset(new KeyboardCore(this, target, KeyboardCore::LatinAndRussian));
    targetWidget = target;
    capsOn = shiftOn = rusOn = ctrlOn = altOn = insertOn = false;
    changeTextCaps(false, false);
    mapper = core->mapKeys();
    // Raises the slider from 0 to 20, which applies full opacity through the slot.
    sliderOpacity->setRange(20, 100);
    buttons = core->keys();
    frameNumPad->setVisible(false);
    core->fitScreen(frameNumPad);
}

Tapomat::~Tapomat() = default;

void Tapomat::setSoundEnabled(QString file)
{
    soundFile = file;
}

void Tapomat::setSoundDisabled()
{
    soundFile = QStringLiteral("");
}

int Tapomat::getOpacity()
{
    return sliderOpacity->value();
}

void Tapomat::setOpacity(int value)
{
    sliderOpacity->setValue(value);
}

void Tapomat::setScreenshotDirectory(const QString &dir)
{
    core->screenshotDir = dir;
}

QString Tapomat::screenshotDirectory() const
{
    return core->screenshotDir;
}

void Tapomat::setFollowsFocus(bool follow)
{
    core->setFollowsFocus(follow);
}

bool Tapomat::followsFocus() const
{
    return core->followsFocus();
}

void Tapomat::setCapsLock(bool on)
{
    capsOn = on;
    if (!defaultLayouts(*core)) {
        core->labels().show(shiftOn, capsOn);
        return;
    }
    // The letters show upper case when exactly one of caps lock and Shift is on.
    changeTextCaps(capsOn != shiftOn, rusOn);
}

bool Tapomat::capsLock() const
{
    return capsOn;
}

bool Tapomat::russianLayout() const
{
    return rusOn;
}

void Tapomat::setLayouts(const QStringList &layouts)
{
    const QString why = checkLayouts(layouts);
    if (!why.isEmpty()) {
        qCWarning(keyboardLog, "Tapomat::setLayouts: refusing \"%s\": %s; keeping \"%s\"",
                  qPrintable(layouts.join(QLatin1Char(','))), qPrintable(why),
                  qPrintable(this->layouts().join(QLatin1Char(','))));
        return;
    }
    if (layouts == this->layouts())
        return;
    core->setLayouts(layouts);
    rusOn = core->currentLayout() == QLatin1String("ru");
    {
        const QSignalBlocker quiet(btnCaps);
        btnCaps->setChecked(false);
    }
    if (defaultLayouts(*core)) {
        core->labels().setLayoutKeyLabels(btnCaps, QStringList());
        btnCaps->setText(QStringLiteral(" RU "));
    } else {
        const QStringList labels = layoutKeyLabels(*core);
        btnCaps->setText(labels.first());
        core->labels().setLayoutKeyLabels(btnCaps, labels);
    }
    core->labels().show(shiftOn, capsOn);
    if (ScreenFit *fit = core->screenFit())
        fit->refit();
}

QStringList Tapomat::layouts() const
{
    return core->layouts();
}

QString Tapomat::currentLayout() const
{
    return core->currentLayout();
}

QString Tapomat::checkLayouts(const QStringList &layouts)
{
    return KeyboardCore::checkLayouts(layouts);
}

void Tapomat::setAlternatesEnabled(bool on)
{
    core->setAlternatesEnabled(on);
}

bool Tapomat::alternatesEnabled() const
{
    return core->alternatesEnabled();
}

void Tapomat::on_btn_clicked(int btn)
{
    core->tap(btn, targetWidget, soundFile, { ctrlOn, shiftOn, altOn, insertOn });
}

void Tapomat::on_btnCaps_toggled(bool checked)
{
    Q_UNUSED(checked);
    core->nextLayout();
    if (defaultLayouts(*core)) {
        rusOn = !rusOn;
        changeTextCaps(shiftOn, rusOn);
        capsOn = shiftOn;
        return;
    }
    rusOn = core->currentLayout() == QLatin1String("ru");
    capsOn = shiftOn;
    core->labels().show(shiftOn, capsOn);
    btnCaps->setText(layoutKeyLabels(*core).at(core->currentLayoutIndex()));
    // Pressed while the layout is not the first; Qt's own toggle may have gone the other way.
    const bool pressed = core->currentLayoutIndex() != 0;
    if (btnCaps->isChecked() != pressed) {
        const QSignalBlocker quiet(btnCaps);
        btnCaps->setChecked(pressed);
    }
}

void Tapomat::on_btnShiftLeft_toggled(bool checked)
{
    shiftOn = checked;
    changeTextShift(checked);
    if (!capsOn && defaultLayouts(*core))
        changeTextCaps(checked, rusOn);
}

void Tapomat::on_btnShiftRight_toggled(bool checked)
{
    on_btnShiftLeft_toggled(checked);
}

void Tapomat::on_btnCtrlLeft_toggled(bool checked)
{
    ctrlOn = checked;
}

void Tapomat::on_btnAltLeft_toggled(bool checked)
{
    altOn = checked;
}

void Tapomat::on_btnIns_clicked()
{
    insertOn = !insertOn;
}

void Tapomat::on_btnXTKU_clicked()
{
    // The dialog runs a nested event loop, in which the host may delete the keyboard; it
    // reads its initial font again when it closes, so it gets a copy, not btnU's own.
    const QPointer<Tapomat> alive(this);
    // A host may have deleted some of the keys; their members still point at them.
    const QList<QToolButton *> keys = findChildren<QToolButton *>();
    // The font the user chose last, also while the keyboard shows it smaller to fit the screen.
    const QFont initial = keys.contains(btnU) ? core->screenFit()->naturalFont(btnU) : font();
    KeyWindow::stopRepeating(this);
    const QFont chosen = QFontDialog::getFont(nullptr, initial, nullptr);
    if (!alive)
        return;
    const QList<QToolButton *> left = findChildren<QToolButton *>();
    for (QToolButton *Ui_Tapomat::*key : fontKeys) {
        if (left.contains(this->*key))
            (this->*key)->setFont(chosen);
    }
    core->labels().fitKeySizes();
    core->screenFit()->refit();
}

void Tapomat::on_btnPrint_clicked()
{
    screenshot = QPixmap();
    // With the shots off there is nothing to save, and a picture of the screen (a password
    // being typed) is not kept either.
    if (core->screenshotDir.isEmpty())
        return;
    screenshot = KeyTap::grabScreen(this);
    // Failures are silent: without a card, or with a read-only one, the next tap tries again.
    saveScreenshot(screenshot, core->screenshotDir, QTime::currentTime());
}

void Tapomat::joyevent(ButtonNumber button, bool state)
{
    Q_UNUSED(state);
    // Follows the real visibility, so a host's own show() and hide() and other keyboards
    // cannot put the toggle out of step.
    if (button == ButtonKeyboard)
        setVisible(!isVisible());
}

void Tapomat::on_sliderOpacity_valueChanged(int value)
{
    opacity = core->applyOpacity(value);
}

void Tapomat::changeTextShift(bool isShift)
{
    if (!defaultLayouts(*core)) {
        core->labels().show(isShift, capsOn);
        return;
    }
    changeTextCaps(!isShift, rusOn);
    core->labels().setSymbols(isShift);
    if (!rusOn)
        core->labels().setDualPunctuation(isShift);
}

void Tapomat::changeTextCaps(bool isCaps, bool isRus)
{
    if (!defaultLayouts(*core)) {
        // isCaps asks for capitals: caps lock is what gives them under the Shift state shown.
        core->labels().show(shiftOn, isCaps != shiftOn);
        return;
    }
    core->labels().setLetters(isRus, isCaps);
    if (isRus)
        core->labels().setDualLetters(isCaps);
    else
        core->labels().setDualPunctuation(shiftOn);
}

bool Tapomat::checkNotTextKey(int keyId)
{
    return KeyTap::isNotTextKey(keyId);
}

void Tapomat::setKeypadShown(bool shown)
{
    KeyboardCore::setKeypadShown(this, checkBoxShowNumPad, frameNumPad, shown);
}

bool Tapomat::keypadShown() const
{
    return !frameNumPad->isHidden();
}

void Tapomat::on_checkBoxShowNumPad_stateChanged(int state)
{
    frameNumPad->setVisible(state == Qt::Checked);
    update();
}
