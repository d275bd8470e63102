// SPDX-License-Identifier: BSD-3-Clause
#ifndef USEKEYBOARDDIALOG_H
#define USEKEYBOARDDIALOG_H

#include "ui_usekeyboarddialog.h"

#include <QDialog>

class Tapomat;

// A dialog with three text fields that the on-screen keyboard types into: "Open VK" shows the
// keyboard and focuses the first field, "Hide VK" hides it and silences its clicks.
class UseKeyBoardDialog : public QDialog, public Ui::UseKeyBoardDialog
{
    Q_OBJECT
public:
    explicit UseKeyBoardDialog(QWidget *parent = nullptr);
    // Leaves the keyboard alone: it lives until the process ends.
    ~UseKeyBoardDialog() override;

private slots:
    void on_btnShow_clicked();
    void on_btnHide_clicked();

private:
    Tapomat *keyboard;
};

#endif // USEKEYBOARDDIALOG_H
