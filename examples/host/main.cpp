// A minimal host: one line edit that libTapomat's keyboard types into, with the keypad shown.
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

#include "tapomat.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Tapomat host"));
    auto *edit = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    window.show();
    edit->setFocus();

    // The keyboard is a top-level tool window of its own; window only receives its keys.
    Tapomat keyboard(&window);
    keyboard.frameNumPad->show(); // the keypad starts hidden; its form members are public
    keyboard.show();

    return app.exec();
}
