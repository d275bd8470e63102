// SPDX-License-Identifier: BSD-3-Clause
// An application that knows nothing of Tapomat (it does not link libTapomat), driven by
// plugin-e2e.sh on an X display with QT_IM_MODULE=tapomat. It reads one command a line on
// stdin and answers on stdout, each answer ending with "end":
//   field NAME   "at X Y": the global centre of the field NAME
//   keys         "key NAME X Y" for every key the keyboard shows; the keyboard is found as any
//                program could find it, the top-level widget named "Tapomat"
//   state        "state NAME VALUE" lines: the fields, the saves, the active window, whether
//                the keyboard is shown, and the window ids
//   quit
// Ctrl+S counts a save through a QAction.
#include "commandloop.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>

static QWidget *keyboard()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("Tapomat"))
            return window;
    }
    return nullptr;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("main"));
    window.setWindowTitle(QStringLiteral("Plain Application"));
    auto *form = new QFormLayout(&window);
    auto *name = new QLineEdit;
    name->setObjectName(QStringLiteral("name"));
    auto *other = new QLineEdit;
    other->setObjectName(QStringLiteral("other"));
    // The keyboard goes below the field it types into: the other field stays reachable above.
    form->addRow(QStringLiteral("Other"), other);
    form->addRow(QStringLiteral("Name"), name);
    int saves = 0;
    auto *save = new QAction(&window);
    save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    QObject::connect(save, &QAction::triggered, [&] { ++saves; });
    window.addAction(save);
    window.setGeometry(40, 40, 320, 80);
    window.show();

    auto command = [&](const QString &line) {
        if (line.startsWith(QLatin1String("field "))) {
            if (const QWidget *field
                = window.findChild<QWidget *>(line.section(QLatin1Char(' '), 1))) {
                const QPoint centre = field->mapToGlobal(field->rect().center());
                say(QStringLiteral("at %1 %2").arg(centre.x()).arg(centre.y()));
            }
        } else if (line == QLatin1String("keys")) {
            if (const QWidget *kb = keyboard())
                sayKeys(*kb);
        } else if (line == QLatin1String("state")) {
            QCoreApplication::processEvents();
            const QWidget *kb = keyboard();
            const QStringList lines {
                QStringLiteral("active %1").arg(nameOf(QApplication::activeWindow())),
                QStringLiteral("focus %1").arg(nameOf(QApplication::focusWidget())),
                QStringLiteral("name %1").arg(name->text()),
                QStringLiteral("other %1").arg(other->text()),
                QStringLiteral("saves %1").arg(saves),
                QStringLiteral("keyboard %1")
                    .arg(kb && kb->isVisible() ? QStringLiteral("shown")
                                               : QStringLiteral("hidden")),
                QStringLiteral("window %1").arg(window.winId()),
            };
            for (const QString &l : lines)
                say(QStringLiteral("state ") + l);
        } else if (line == QLatin1String("quit")) {
            QCoreApplication::exit(0);
        }
    };

    CommandLoop loop(command);
    loop.start();
    return app.exec();
}
