// SPDX-License-Identifier: BSD-3-Clause
// An application that knows nothing of Tapomat (it does not link libTapomat), driven by
// plugin-e2e.sh on an X display and by wayland-plugin-e2e.sh under a Wayland compositor, with
// QT_IM_MODULE=tapomat. It reads one command a line on stdin and answers on stdout, each answer
// ending with "end":
//   field NAME   "at X Y": the global centre of the field NAME; "rect NAME X Y W H" and
//                "cursor NAME X Y W H": the field and its text cursor in its window's
//                coordinates
//   keys         "key NAME X Y" for every key the keyboard shows, and "keyboard X Y W H": its
//                geometry; the keyboard is found as any program could find it, the top-level
//                widget named "Tapomat"
//   paint        gives the keyboard a magenta background, for a script to find it on the screen
//   window normal|maximized|fullscreen
//   dialog       opens a modal dialog (QDialog::exec()) with the field "dialogField"; accept
//                closes it
//   state        "state NAME VALUE" lines: the fields, the saves, the active window, the focus
//                widget, whether the keyboard is shown, how often QInputMethod::visibleChanged
//                came, the open popup, and the window ids
//   quit
// Ctrl+S counts a save through a QAction. "other" completes apple, apricot and banana; the
// combo box "combo" offers alpha and beta; "button" is a push button.
#include "commandloop.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QFormLayout>
#include <QInputMethod>
#include <QLineEdit>
#include <QPushButton>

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
    other->setCompleter(
        new QCompleter(QStringList { QStringLiteral("apple"), QStringLiteral("apricot"),
                                     QStringLiteral("banana") },
                       other));
    auto *combo = new QComboBox;
    combo->setObjectName(QStringLiteral("combo"));
    combo->addItems({ QStringLiteral("alpha"), QStringLiteral("beta") });
    auto *button = new QPushButton(QStringLiteral("Button"));
    button->setObjectName(QStringLiteral("button"));
    // The keyboard goes below the field it types into: the other field stays reachable above.
    form->addRow(QStringLiteral("Button"), button);
    form->addRow(QStringLiteral("Other"), other);
    form->addRow(QStringLiteral("Name"), name);
    form->addRow(QStringLiteral("Combo"), combo);
    int saves = 0;
    // What the application hears of the input panel's visibility.
    int panelChanges = 0;
    QObject::connect(QGuiApplication::inputMethod(), &QInputMethod::visibleChanged,
                     [&panelChanges] { ++panelChanges; });
    auto *save = new QAction(&window);
    save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    QObject::connect(save, &QAction::triggered, [&] { ++saves; });
    window.addAction(save);
    window.setGeometry(40, 40, 320, 140);
    window.show();
    QDialog *dialog = nullptr;

    auto command = [&](const QString &line) {
        if (line.startsWith(QLatin1String("field "))) {
            const QString fieldName = line.section(QLatin1Char(' '), 1);
            const QWidget *field = window.findChild<QWidget *>(fieldName);
            if (!field && dialog)
                field = dialog->findChild<QWidget *>(fieldName);
            if (field) {
                const QPoint centre = field->mapToGlobal(field->rect().center());
                say(QStringLiteral("at %1 %2").arg(centre.x()).arg(centre.y()));
                sayFieldRects(field);
            }
        } else if (line == QLatin1String("keys")) {
            if (const QWidget *kb = keyboard()) {
                sayKeys(*kb);
                say(QStringLiteral("keyboard %1 %2 %3 %4")
                        .arg(kb->x())
                        .arg(kb->y())
                        .arg(kb->width())
                        .arg(kb->height()));
            }
        } else if (line == QLatin1String("paint")) {
            if (QWidget *kb = keyboard())
                paint(kb, Qt::magenta);
        } else if (line.startsWith(QLatin1String("window "))) {
            showAs(&window, line.section(QLatin1Char(' '), 1));
        } else if (line == QLatin1String("dialog")) {
            openDialog(&window, QStringLiteral("Plain Dialog"), &dialog);
        } else if (line == QLatin1String("accept")) {
            if (dialog)
                dialog->accept();
        } else if (line == QLatin1String("state")) {
            QCoreApplication::processEvents();
            const QWidget *kb = keyboard();
            const auto *dialogField
                = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("dialogField")) : nullptr;
            const QStringList lines {
                QStringLiteral("active %1").arg(nameOf(QApplication::activeWindow())),
                QStringLiteral("focus %1").arg(nameOf(QApplication::focusWidget())),
                QStringLiteral("name %1").arg(name->text()),
                QStringLiteral("other %1").arg(other->text()),
                QStringLiteral("combo %1").arg(combo->currentText()),
                QStringLiteral("dialogField %1").arg(dialogField ? dialogField->text() : "-"),
                QStringLiteral("saves %1").arg(saves),
                QStringLiteral("panelchanges %1").arg(panelChanges),
                QStringLiteral("keyboard %1")
                    .arg(kb && kb->isVisible() ? QStringLiteral("shown")
                                               : QStringLiteral("hidden")),
                QStringLiteral("popup %1").arg(nameOf(QApplication::activePopupWidget())),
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
