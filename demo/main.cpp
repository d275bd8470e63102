#include <QApplication>

#include "usekeyboarddialog.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    UseKeyBoardDialog dialog;
    dialog.show();
    return app.exec();
}
