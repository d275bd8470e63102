// SPDX-License-Identifier: BSD-3-Clause
// A full-screen host, as applications run on a handheld: three text fields at the top, in the
// middle and at the bottom of the screen, libTapomat's keyboard and TapomatAutoShow, which shows
// and places the keyboard for the field that has the focus. Driven by fullscreen-e2e.sh on an X
// display through commandloop.h:
//   geometry   "key NAME X Y" (global centre of every key shown), "field NAME X Y" (of each
//              field) and "window NAME ID" lines
//   reset      clears the fields and takes the focus off them, which hides the keyboard
//   state      "state NAME VALUE" lines: the active window, the focus widget, the fields with
//              their cursor positions, whether the keyboard shows and whether it covers the
//              cursor of the focus widget
//   quit
#include "commandloop.h"
#include "tapomat.h"
#include "tapomatautoshow.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QVariant>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget host;
    host.setObjectName(QStringLiteral("host"));
    host.setWindowTitle(QStringLiteral("Full-Screen Host"));
    auto *layout = new QVBoxLayout(&host);
    QList<QLineEdit *> fields;
    for (const char *name : { "top", "middle", "bottom" }) {
        if (!fields.isEmpty())
            layout->addStretch();
        auto *field = new QLineEdit(&host);
        field->setObjectName(QLatin1String(name));
        layout->addWidget(field);
        fields << field;
    }
    Tapomat keyboard(&host);
    TapomatAutoShow autoShow(&keyboard, &host);
    // Without a window manager nothing acts on the full-screen state: the host covers the
    // screen itself, as such hosts do.
    host.setGeometry(QGuiApplication::primaryScreen()->geometry());
    host.showFullScreen();

    auto command = [&](const QString &line) {
        if (line == QLatin1String("geometry")) {
            sayKeys(keyboard);
            // Where the user would click: the middle of the field, or of its end that the
            // keyboard leaves uncovered.
            const QRect covered = keyboard.isVisible() ? keyboard.frameGeometry() : QRect();
            for (const QLineEdit *field : qAsConst(fields)) {
                const QRect rect = field->rect();
                QPoint at = field->mapToGlobal(rect.center());
                for (const int x : { rect.center().x(), rect.right() - 10, rect.left() + 10 }) {
                    at = field->mapToGlobal(QPoint(x, rect.center().y()));
                    if (!covered.contains(at))
                        break;
                }
                say(QStringLiteral("field %1 %2 %3")
                        .arg(field->objectName())
                        .arg(at.x())
                        .arg(at.y()));
            }
            say(QStringLiteral("keyboard %1 %2 %3 %4")
                    .arg(covered.x())
                    .arg(covered.y())
                    .arg(covered.width())
                    .arg(covered.height()));
            say(QStringLiteral("window host %1").arg(host.winId()));
            say(QStringLiteral("window keyboard %1").arg(keyboard.winId()));
        } else if (line == QLatin1String("reset")) {
            for (QLineEdit *field : qAsConst(fields))
                field->clear();
            host.setFocus();
            host.activateWindow();
        } else if (line == QLatin1String("state")) {
            QCoreApplication::processEvents();
            QWidget *focus = QApplication::focusWidget();
            QString covered = QStringLiteral("-");
            if (focus && keyboard.isVisible()) {
                const QRect cursor
                    = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect().adjusted(0, 0, 1, 1);
                if (keyboard.frameGeometry().intersects(
                        QRect(focus->mapToGlobal(cursor.topLeft()), cursor.size())))
                    covered = nameOf(focus);
            }
            say(QStringLiteral("state active %1").arg(nameOf(QApplication::activeWindow())));
            say(QStringLiteral("state focus %1").arg(nameOf(focus)));
            for (const QLineEdit *field : qAsConst(fields))
                say(QStringLiteral("state field %1 %2|%3")
                        .arg(field->objectName(), field->text())
                        .arg(field->cursorPosition()));
            say(QStringLiteral("state keyboard %1").arg(keyboard.isVisible() ? "shown" : "hidden"));
            say(QStringLiteral("state covered %1").arg(covered));
        } else if (line == QLatin1String("quit")) {
            QCoreApplication::exit(0);
        }
    };
    CommandLoop commands(command);
    commands.start();
    return app.exec();
}
