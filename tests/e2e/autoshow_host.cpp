// SPDX-License-Identifier: BSD-3-Clause
// A host for the end-to-end test of TapomatAutoShow: a window over the whole screen with text
// fields at its top, middle and bottom and a push button, libTapomat's keyboard (with its
// keypad shown, given --keypad) and its helper. Each line "state" on standard input prints,
// tab-separated, in global coordinates:
//   screen    x y width height             (the free area of the window's screen)
//   display   x y width height             (the free area of each screen)
//   field     name x y width height focus text cursor-x cursor-y cursor-width cursor-height
//   button    x y width height
//   keyboard  visible x y width height     (the frame)
//   key       objectName centre-x centre-y (every key of the keyboard)
//   end
// "window x y width height" moves and resizes the host's window; "ready" comes once the window
// shows; "quit", or the end of input, ends the program.
#include "tapomat.h"
#include "tapomatautoshow.h"

#include <cstdio>
#include <unistd.h>

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

static void printRect(QTextStream &out, const QRect &rect)
{
    out << rect.x() << '\t' << rect.y() << '\t' << rect.width() << '\t' << rect.height();
}

static QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Autoshow host"));
    auto *layout = new QGridLayout(&window);
    QList<QLineEdit *> fields;
    for (const char *name : { "top", "middle", "bottom" }) {
        auto *field = new QLineEdit(&window);
        field->setObjectName(QLatin1String(name));
        field->setPlaceholderText(QLatin1String(name));
        field->setMinimumWidth(260);
        fields.append(field);
    }
    auto *button = new QPushButton(QStringLiteral("Button"), &window);
    layout->addWidget(fields.at(0), 0, 0);
    layout->addWidget(button, 0, 2);
    layout->setRowStretch(1, 1);
    layout->addWidget(fields.at(1), 2, 0);
    layout->setRowStretch(3, 1);
    layout->addWidget(fields.at(2), 4, 0);
    layout->setColumnStretch(1, 1);
    // The button keeps the focus at first, so that the keyboard starts hidden.
    button->setFocus();
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.show();

    Tapomat keyboard(&window);
    if (app.arguments().contains(QLatin1String("--keypad")))
        keyboard.setKeypadShown(true);
    TapomatAutoShow autoShow(&keyboard, &window);

    QTextStream out(stdout);
    auto printState = [&] {
        out << "screen\t";
        printRect(out, window.screen()->availableGeometry());
        out << '\n';
        for (const QScreen *screen : QGuiApplication::screens()) {
            out << "display\t";
            printRect(out, screen->availableGeometry());
            out << '\n';
        }
        for (const QLineEdit *field : qAsConst(fields)) {
            out << "field\t" << field->objectName() << '\t';
            printRect(out, globalRect(field));
            out << '\t' << (field->hasFocus() ? 1 : 0) << '\t' << field->text() << '\t';
            const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            printRect(out, QRect(field->mapToGlobal(cursor.topLeft()), cursor.size()));
            out << '\n';
        }
        out << "button\t";
        printRect(out, globalRect(button));
        out << "\nkeyboard\t" << (keyboard.isVisible() ? 1 : 0) << '\t';
        printRect(out, keyboard.frameGeometry());
        out << '\n';
        for (const QToolButton *key : keyboard.findChildren<QToolButton *>()) {
            const QPoint centre = key->mapToGlobal(key->rect().center());
            out << "key\t" << key->objectName() << '\t' << centre.x() << '\t' << centre.y() << '\n';
        }
        out << "end" << Qt::endl;
    };

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char chunk[256];
        const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            input.setEnabled(false);
            app.quit();
            return;
        }
        pending.append(chunk, int(n));
        int newline;
        while ((newline = pending.indexOf('\n')) >= 0) {
            const QByteArray command = pending.left(newline).trimmed();
            pending.remove(0, newline + 1);
            const QList<QByteArray> words = command.split(' ');
            if (command == "state")
                printState();
            else if (words.size() == 5 && words.at(0) == "window")
                window.setGeometry(words.at(1).toInt(), words.at(2).toInt(), words.at(3).toInt(),
                                   words.at(4).toInt());
            else if (command == "quit")
                app.quit();
        }
    });
    QTimer exposed;
    QObject::connect(&exposed, &QTimer::timeout, &app, [&] {
        if (window.windowHandle() && window.windowHandle()->isExposed()) {
            exposed.stop();
            out << "ready" << Qt::endl;
        }
    });
    exposed.start(50);
    return app.exec();
}
