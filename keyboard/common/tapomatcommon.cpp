// The members that every build of the keyboard has in common. Each build compiles this file
// against its own class: "tapomat.h" is found on the build's include path, not beside it.
#include "tapomat.h"

#include "clicksound.h"
#include "keytap.h"
#include "labelsets.h"

#include <QPointer>
#include <QSignalMapper>
#include <QToolButton>

Tapomat::~Tapomat()
{
    if (tapsInProgress > 0) {
        // A receiver deletes the keyboard while handling its key: the mapper is still inside
        // the emission that brought the tap, so it must outlive this destructor.
        mapper->setParent(nullptr);
        mapper->deleteLater();
    } else {
        delete mapper;
    }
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
    click->play(soundFile);
    const QPointer<Tapomat> alive(this);
    ++tapsInProgress;
    KeyTap::tap(buttons.at(btn), targetWidget, { ctrlOn, shiftOn, altOn, insertOn },
                { btnShiftLeft, btnShiftRight, btnCtrlLeft, btnAltLeft });
    if (alive)
        --tapsInProgress;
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

void Tapomat::on_sliderOpacity_valueChanged(int value)
{
    opacity = float(120.0 - double(value)) / 100;
    setWindowOpacity(opacity);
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
