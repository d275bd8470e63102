// SPDX-License-Identifier: BSD-3-Clause
#include "tapomat.h"

#include "keyboardcore.h"
#include "labelsets.h"

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QClipboard>
#include <QSignalMapper>
#include <QToolButton>

using namespace TapomatInternal;

// What every file that includes this build's tapomat.h refers to, so that this file is linked
// whenever the build is used, and the check below runs.
extern "C" const char tapomat_demo_build = 1;
// Defined by libTapomat; present only when a program links it too.
extern "C" __attribute__((weak)) const char tapomat_library_build[];

// libTapomat defines a class Tapomat of its own, with other members: a program that has both
// would call one class's code on the other's objects. It stops before anything runs.
[[maybe_unused]] static const bool oneBuild = [] {
    if (!tapomat_library_build)
        return true;
    std::fputs("This program links both libTapomat and the demo's own keyboard build, which "
               "define different classes named Tapomat; link one of them.\n",
               stderr);
    std::_Exit(EXIT_FAILURE);
}();

// A static library's resources are only linked in when something refers to them.
static int registerResources()
{
    Q_INIT_RESOURCE(Tapomat);
    return 1;
}

Tapomat::Tapomat(QWidget *target)
    : QWidget()
    , mapper(nullptr)
{
    static const int resources = registerResources();
    Q_UNUSED(resources);
    setupUi(this);
    resize(0, 0);
    core.reset(new KeyboardCore(this, target, KeyboardCore::LatinOnly));
    targetWidget = target;
    capsOn = shiftOn = ctrlOn = altOn = insertOn = false;
    changeTextCaps(false);
    mapper = core->mapKeys();
    sliderOpacity->setRange(20, 100);
    buttons = core->keys();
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

void Tapomat::on_btn_clicked(int btn)
{
    core->tap(btn, targetWidget, soundFile, { ctrlOn, shiftOn, altOn, insertOn });
}

void Tapomat::on_btnCaps_toggled(bool checked)
{
    changeTextCaps(checked);
    capsOn = checked;
}

void Tapomat::on_btnShiftLeft_toggled(bool checked)
{
    shiftOn = checked;
    changeTextShift(checked);
    if (!capsOn)
        changeTextCaps(checked);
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

void Tapomat::on_btnPrint_clicked()
{
    QApplication::clipboard()->setPixmap(KeyTap::grabScreen(this), QClipboard::Clipboard);
}

void Tapomat::on_sliderOpacity_valueChanged(int value)
{
    opacity = core->applyOpacity(value);
}

void Tapomat::changeTextShift(bool isShift)
{
    changeTextCaps(!isShift);
    core->labels().setSymbols(isShift);
    core->labels().setDualPunctuation(isShift);
}

void Tapomat::changeTextCaps(bool isCaps)
{
    core->labels().setLetters(false, isCaps);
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
