// SPDX-License-Identifier: BSD-3-Clause
#include "usekeyboarddialog.h"

#include "tapomat.h"

UseKeyBoardDialog::UseKeyBoardDialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
    keyboard = new Tapomat(this);
    // Resolved against the current directory at each click; a missing file is silent.
    keyboard->setSoundEnabled(QStringLiteral("Windows XP Balloon.wav"));
}

UseKeyBoardDialog::~UseKeyBoardDialog() = default;

void UseKeyBoardDialog::on_btnShow_clicked()
{
    keyboard->show();
    lineEdit_2->setFocus(Qt::OtherFocusReason);
}

void UseKeyBoardDialog::on_btnHide_clicked()
{
    keyboard->hide();
    keyboard->setSoundDisabled();
}
