// SPDX-License-Identifier: BSD-3-Clause
// A host window with libTapomat's keyboard that only calls show() and hide() (with --autoshow:
// that TapomatAutoShow shows, places and hides), driven by wayland-e2e.sh and
// wayland-autoshow-e2e.sh under a Wayland compositor through commandloop.h. The compositor
// tells no client where its windows are, so the script finds them on a screenshot: the host is
// green, its modal dialog blue and the keyboard's own background magenta.
//   window normal|maximized|fullscreen   shows the host so
//   keyboard show|hide|toggle  toggle is the hardware button (joyevent)
//   keyboard at X Y            moves it to X,Y of the window it stands above
//   keyboard bottom            moves it to the bottom left corner of a window that covers the
//                              screen
//   dialog         opens a modal dialog (QDialog::exec()) with the field "dialogField"
//   accept         closes it
//   clear          empties the fields
//   geometry       "key NAME X Y" lines: the centre of every key shown, from the keyboard's
//                  top left corner; "field NAME X Y": the centre of each field, from its
//                  window's, and "rect NAME X Y W H" its rectangle and "cursor NAME X Y W H"
//                  its text cursor's there; "size W H": the keyboard's
//   state          "state NAME VALUE" lines: the active window, the focus widget, the fields'
//                  text, the saves (Ctrl+S), whether the keyboard shows, the open popup
//   quit
// The host's fields: "field", "completer" (completes apple, apricot, banana) and the combo box
// "combo" (alpha, beta) at the top, "low" at the bottom, and the push button "button" beside
// it, which has the focus at the start.
#include "commandloop.h"
#include "tapomat.h"
#include "tapomatautoshow.h"

#include <memory>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget host;
    host.setObjectName(QStringLiteral("host"));
    host.setWindowTitle(QStringLiteral("Wayland Host"));
    paint(&host, Qt::green);
    auto *layout = new QVBoxLayout(&host);
    auto *field = new QLineEdit(&host);
    field->setObjectName(QStringLiteral("field"));
    auto *completer = new QLineEdit(&host);
    completer->setObjectName(QStringLiteral("completer"));
    completer->setCompleter(
        new QCompleter(QStringList { QStringLiteral("apple"), QStringLiteral("apricot"),
                                     QStringLiteral("banana") },
                       completer));
    auto *combo = new QComboBox(&host);
    combo->setObjectName(QStringLiteral("combo"));
    combo->addItems({ QStringLiteral("alpha"), QStringLiteral("beta") });
    for (QWidget *widget : std::initializer_list<QWidget *> { field, completer, combo })
        layout->addWidget(widget);
    layout->addStretch();
    auto *low = new QLineEdit(&host);
    low->setObjectName(QStringLiteral("low"));
    auto *button = new QPushButton(QStringLiteral("Button"), &host);
    button->setObjectName(QStringLiteral("button"));
    auto *bottomRow = new QHBoxLayout;
    bottomRow->addWidget(low);
    bottomRow->addWidget(button);
    layout->addLayout(bottomRow);
    button->setFocus();
    int saves = 0;
    auto *save = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), &host);
    QObject::connect(save, &QShortcut::activated, [&saves] { ++saves; });

    Tapomat keyboard(&host);
    paint(&keyboard, Qt::magenta);
    std::unique_ptr<TapomatAutoShow> autoShow;
    if (app.arguments().contains(QStringLiteral("--autoshow")))
        autoShow.reset(new TapomatAutoShow(&keyboard, &host));
    QDialog *dialog = nullptr;

    auto command = [&](const QString &line) {
        const QStringList words = line.split(QLatin1Char(' '));
        const QString what = words.value(1);
        if (words[0] == QLatin1String("window")) {
            showAs(&host, what);
        } else if (words[0] == QLatin1String("keyboard")) {
            if (what == QLatin1String("toggle"))
                QMetaObject::invokeMethod(&keyboard, "joyevent",
                                          Q_ARG(ButtonNumber, ButtonKeyboard), Q_ARG(bool, true));
            else if (what == QLatin1String("at"))
                keyboard.move(words.value(2).toInt(), words.value(3).toInt());
            else if (what == QLatin1String("bottom"))
                keyboard.move(
                    0,
                    host.screen()->geometry().height()
                        - keyboard.size().expandedTo(keyboard.minimumSizeHint()).height());
            else
                keyboard.setVisible(what == QLatin1String("show"));
        } else if (line == QLatin1String("dialog")) {
            openDialog(&host, QStringLiteral("Wayland Dialog"), &dialog, Qt::blue);
        } else if (line == QLatin1String("accept")) {
            if (dialog)
                dialog->accept();
        } else if (line == QLatin1String("geometry")) {
            const QList<QToolButton *> keys = keyboard.findChildren<QToolButton *>();
            for (const QToolButton *key : keys) {
                if (!key->isVisibleTo(&keyboard))
                    continue;
                const QPoint centre = key->mapTo(&keyboard, key->rect().center());
                say(QStringLiteral("key %1 %2 %3")
                        .arg(key->objectName())
                        .arg(centre.x())
                        .arg(centre.y()));
            }
            QList<QWidget *> fields { field, completer, combo, low, button };
            if (dialog)
                fields << dialog->findChild<QLineEdit *>();
            for (const QWidget *widget : qAsConst(fields)) {
                const QPoint centre = widget->mapTo(widget->window(), widget->rect().center());
                say(QStringLiteral("field %1 %2 %3")
                        .arg(widget->objectName())
                        .arg(centre.x())
                        .arg(centre.y()));
                sayFieldRects(widget);
            }
            say(QStringLiteral("size %1 %2").arg(keyboard.width()).arg(keyboard.height()));
        } else if (line == QLatin1String("clear")) {
            field->clear();
            completer->clear();
            low->clear();
        } else if (line == QLatin1String("state")) {
            QCoreApplication::processEvents();
            say(QStringLiteral("state active %1").arg(nameOf(QApplication::activeWindow())));
            say(QStringLiteral("state focus %1").arg(nameOf(QApplication::focusWidget())));
            QList<QLineEdit *> fields { field, completer, low };
            if (dialog)
                fields << dialog->findChild<QLineEdit *>();
            for (const QLineEdit *edit : qAsConst(fields))
                say(QStringLiteral("state field %1 %2").arg(edit->objectName(), edit->text()));
            say(QStringLiteral("state combo %1").arg(combo->currentText()));
            say(QStringLiteral("state saves %1").arg(saves));
            say(QStringLiteral("state keyboard %1").arg(keyboard.isVisible() ? "shown" : "hidden"));
            say(QStringLiteral("state popup %1").arg(nameOf(QApplication::activePopupWidget())));
        } else if (line == QLatin1String("quit")) {
            QCoreApplication::exit(0);
        }
    };
    CommandLoop commands(command);
    commands.start();
    return app.exec();
}
