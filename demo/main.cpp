// SPDX-License-Identifier: BSD-3-Clause
#include "usekeyboarddialog.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Declared after app, so it is destroyed while app still exists.
    UseKeyBoardDialog dialog;
    dialog.show();
    return app.exec();
}
