// SPDX-License-Identifier: BSD-3-Clause
// A minimal host: one line edit that libTapomat's keyboard types into, with the keypad shown.
// TapomatAutoShow shows the keyboard while the line edit has the focus (a tap into it brings
// it up) and places it so that it covers neither the line edit nor its cursor, with or
// without a window manager. --buttons /dev/input/eventN shows and hides the keyboard with
// that device's buttons; --layouts de,us gives it those keyboard layouts, --alternates the
// AltGr characters on a long press.
//
// Built with the tree, then run from there:
//   cmake --build build/qt6 --target tapomat-host
//   build/qt6/examples/host/tapomat-host
// Or on its own, against an installed Tapomat (-DCMAKE_PREFIX_PATH=<prefix> for one that CMake
// does not search by itself):
//   cmake -S examples/host -B build/host && cmake --build build/host
//   build/host/tapomat-host
#include "tapomat.h"
#include "tapomatautoshow.h"
#include "tapomatbuttons.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLineEdit>
#include <QVBoxLayout>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption buttonsOption(
        QStringLiteral("buttons"),
        QStringLiteral("Toggle the keyboard with the buttons of input <device>."),
        QStringLiteral("device"));
    parser.addOption(buttonsOption);
    const QCommandLineOption layoutsOption(
        QStringLiteral("layouts"),
        QStringLiteral("The keyboard's layouts, XKB names separated by commas (default: us,ru)."),
        QStringLiteral("names"));
    parser.addOption(layoutsOption);
    const QCommandLineOption alternatesOption(
        QStringLiteral("alternates"),
        QStringLiteral("A long press offers a key's AltGr characters."));
    parser.addOption(alternatesOption);
    parser.process(app);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Tapomat host"));
    auto *edit = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    window.show();
    edit->setFocus();

    // The keyboard is a top-level tool window of its own; window only receives its keys.
    Tapomat keyboard(&window);
    keyboard.setKeypadShown(true); // the keypad starts hidden
    if (parser.isSet(layoutsOption))
        keyboard.setLayouts(parser.value(layoutsOption).split(QLatin1Char(',')));
    keyboard.setAlternatesEnabled(parser.isSet(alternatesOption));
    TapomatAutoShow autoShow(&keyboard, &window);

    TapomatButtons buttons;
    QObject::connect(&buttons, SIGNAL(buttonEvent(ButtonNumber, bool)), &keyboard,
                     SLOT(joyevent(ButtonNumber, bool)));
    QObject::connect(&buttons, &TapomatButtons::error,
                     [](const QString &message) { qWarning("%s", qPrintable(message)); });
    if (parser.isSet(buttonsOption) && !buttons.open(parser.value(buttonsOption)))
        qWarning("%s; going on without buttons", qPrintable(buttons.errorString()));

    return app.exec();
}
