// SPDX-License-Identifier: BSD-3-Clause
#include "tapomat.h"

#include "clicksound.h"
#include "keytap.h"
#include "keywindow.h"
#include "labelsets.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalMapper>
#include <QToolButton>

// A static library's resources are only linked in when something refers to them.
static int registerResources()
{
    Q_INIT_RESOURCE(Tapomat);
    return 1;
}

Tapomat::Tapomat(QWidget *target)
    : QWidget()
    , mapper(nullptr)
    , click(nullptr)
    , tapsInProgress(0)
{
    static const int resources = registerResources();
    Q_UNUSED(resources);
    setupUi(this);
    resize(0, 0);
    new KeyWindow(this);
    targetWidget = target;
    capsOn = shiftOn = ctrlOn = altOn = insertOn = false;
    const QList<QToolButton *> keys = findChildren<QToolButton *>();
    labels.reset(new LabelSets(keys));
    changeTextCaps(false);
    labels->fitKeySizes(false);
    mapper = new QSignalMapper(this);
    sliderOpacity->setRange(20, 100);
    buttons = keys;
    releaseKeys = { btnShiftLeft, btnShiftRight, btnCtrlLeft, btnAltLeft };
    KeyTap::mapKeys(buttons, mapper, this);
    click = new ClickSound(this);
}

Tapomat::~Tapomat()
{
    KeyTap::disposeMapper(mapper, tapsInProgress > 0);
}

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
    if (btn < 0 || btn >= buttons.size())
        return;
    KeyTap::run(this, tapsInProgress, click, soundFile, buttons.at(btn), targetWidget,
                { ctrlOn, shiftOn, altOn, insertOn }, releaseKeys);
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
    opacity = float(120.0 - double(value)) / 100;
    setWindowOpacity(opacity);
}

void Tapomat::changeTextShift(bool isShift)
{
    changeTextCaps(!isShift);
    labels->setSymbols(isShift);
    labels->setDualPunctuation(isShift);
}

void Tapomat::changeTextCaps(bool isCaps)
{
    labels->setLetters(false, isCaps);
}

bool Tapomat::checkNotTextKey(int keyId)
{
    return KeyTap::isNotTextKey(keyId);
}

void Tapomat::on_checkBoxShowNumPad_stateChanged(int state)
{
    frameNumPad->setVisible(state == Qt::Checked);
    update();
}
