// SPDX-License-Identifier: BSD-3-Clause
// A host dialog with libTapomat's keyboard, driven by realhost-e2e.sh on an X display. It reads
// one command a line on stdin and answers on stdout, each answer ending with "end":
//   geometry       "key NAME X Y" (global centre of every key shown) and "window NAME ID" lines
//   reset          puts every field, count and the focus back as at the start
//   focus NAME     gives NAME the focus; for "table", opens the editor of the first cell
//   opensoon MS    MS milliseconds later opens a window-modal dialog on the host (QDialog::open())
//                  with a line edit that has the focus; reset closes it
//   state          "state NAME VALUE" lines: the fields, the counts, the active window, the
//                  modal dialog and whether the keyboard overlaps it, the open popup
//   quit
// Ctrl+S counts a save, Alt+O clicks "&OK", the default button; F2 asks for a name with
// QInputDialog::getText, its dialog laid right over the keyboard. The menu bar's File menu has
// &Save (Ctrl+S) and &Export; the field "completer" completes apple, apricot and banana; the
// button "menuButton" has a menu (&First, &Second: what "picked" says); F3 opens a context menu
// on lineEdit in a loop of its own (&Upper, &Lower: the case of its text).
#include "commandloop.h"
#include "tapomat.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

// Counts what would close a real dialog (Escape) and stays open.
class HostDialog : public QDialog
{
public:
    int closeRequests = 0;

    void done(int result) override
    {
        Q_UNUSED(result);
        ++closeRequests;
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    HostDialog host;
    host.setObjectName(QStringLiteral("host"));
    host.setWindowTitle(QStringLiteral("Real Host"));
    Tapomat keyboard(&host);
    auto *form = new QFormLayout(&host);
    auto *lineEdit = new QLineEdit;
    auto *completer = new QLineEdit;
    auto *table = new QTableWidget(2, 2);
    auto *dateTime = new QDateTimeEdit;
    auto *combo = new QComboBox;
    auto *okButton = new QPushButton(QStringLiteral("&OK"));
    auto *spaceButton = new QPushButton(QStringLiteral("Press"));
    auto *menuButton = new QPushButton(QStringLiteral("Menu"));
    const struct
    {
        QWidget *widget;
        const char *name;
    } fields[] = {
        { lineEdit, "lineEdit" },       { completer, "completer" },   { table, "table" },
        { dateTime, "dateTime" },       { combo, "combo" },           { okButton, "okButton" },
        { spaceButton, "spaceButton" }, { menuButton, "menuButton" },
    };
    for (const auto &field : fields) {
        field.widget->setObjectName(QString::fromLatin1(field.name));
        form->addRow(QString::fromLatin1(field.name), field.widget);
    }
    table->setMinimumHeight(110);
    dateTime->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    combo->setEditable(true);
    okButton->setDefault(true);
    completer->setCompleter(new QCompleter(
        { QStringLiteral("apple"), QStringLiteral("apricot"), QStringLiteral("banana") },
        completer));
    auto *menuBar = new QMenuBar;
    form->setMenuBar(menuBar);
    QMenu *fileMenu = menuBar->addMenu(QStringLiteral("&File"));

    int saves = 0, exports = 0, okClicks = 0, spaceClicks = 0;
    QString asked = QStringLiteral("-");
    QObject::connect(okButton, &QPushButton::clicked, [&] { ++okClicks; });
    QObject::connect(spaceButton, &QPushButton::clicked, [&] { ++spaceClicks; });
    QString picked = QStringLiteral("-");
    auto *buttonMenu = new QMenu(menuButton);
    for (const char *name : { "&First", "&Second" }) {
        QAction *action = buttonMenu->addAction(QLatin1String(name));
        QObject::connect(action, &QAction::triggered,
                         [&picked, action] { picked = action->text().remove(QLatin1Char('&')); });
    }
    menuButton->setMenu(buttonMenu);
    auto *save = new QAction(&host);
    save->setText(QStringLiteral("&Save"));
    save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    QObject::connect(save, &QAction::triggered, [&] { ++saves; });
    fileMenu->addAction(save);
    QObject::connect(fileMenu->addAction(QStringLiteral("&Export")), &QAction::triggered,
                     [&] { ++exports; });
    auto *context = new QAction(&host);
    context->setShortcut(QKeySequence(Qt::Key_F3));
    QObject::connect(context, &QAction::triggered, [&] {
        QMenu menu(lineEdit);
        QObject::connect(menu.addAction(QStringLiteral("&Upper")), &QAction::triggered,
                         [&] { lineEdit->setText(lineEdit->text().toUpper()); });
        QObject::connect(menu.addAction(QStringLiteral("&Lower")), &QAction::triggered,
                         [&] { lineEdit->setText(lineEdit->text().toLower()); });
        menu.exec(lineEdit->mapToGlobal(QPoint(0, lineEdit->height())));
    });
    auto *ask = new QAction(&host);
    ask->setShortcut(QKeySequence(Qt::Key_F2));
    QObject::connect(ask, &QAction::triggered, [&] {
        // The dialog goes right over the keyboard, which must stay above it.
        QTimer::singleShot(0, &host, [&] {
            if (QWidget *dialog = QApplication::activeModalWidget())
                dialog->setGeometry(keyboard.geometry());
        });
        bool ok = false;
        const QString text
            = QInputDialog::getText(&host, QStringLiteral("Ask"), QStringLiteral("Name"),
                                    QLineEdit::Normal, QString(), &ok);
        asked = (ok ? QStringLiteral("accepted:") : QStringLiteral("rejected:")) + text;
        // Without a window manager nothing else gives the activation back.
        host.activateWindow();
    });
    host.addActions({ save, ask, context });

    QDialog later(&host);
    auto *laterEdit = new QLineEdit(&later);
    (new QFormLayout(&later))->addRow(QStringLiteral("later"), laterEdit);

    auto reset = [&] {
        later.hide();
        laterEdit->clear();
        for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i)
            QApplication::activePopupWidget()->close();
        lineEdit->clear();
        completer->clear();
        table->setRowCount(0);
        table->setRowCount(2);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column)
                table->setItem(
                    row, column,
                    new QTableWidgetItem(
                        QStringLiteral("%1%2").arg(QChar(QLatin1Char('a' + column))).arg(row + 1)));
        dateTime->setDateTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4)));
        combo->clear();
        combo->addItems({ QStringLiteral("alpha"), QStringLiteral("beta") });
        saves = exports = okClicks = spaceClicks = host.closeRequests = 0;
        asked = picked = QStringLiteral("-");
        lineEdit->setFocus();
        host.activateWindow();
    };
    reset();

    host.move(10, 10);
    host.show();
    host.activateWindow();
    // Over the middle of the host, where its dialogs show: it has to stay above them.
    keyboard.move(0, 110);
    keyboard.show();
    if (!QTest::qWaitForWindowExposed(&host) || !QTest::qWaitForWindowExposed(&keyboard))
        return 1;

    auto state = [&] {
        QCoreApplication::processEvents();
        QStringList cells;
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                cells << table->item(row, column)->text();
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        const QWidget *editor = table->findChild<QLineEdit *>();
        const QWidget *modal = QApplication::activeModalWidget();
        const QStringList lines {
            QStringLiteral("active %1").arg(nameOf(QApplication::activeWindow())),
            QStringLiteral("modal %1").arg(nameOf(modal)),
            QStringLiteral("focus %1").arg(nameOf(QApplication::focusWidget())),
            QStringLiteral("underKeyboard %1")
                .arg(nameOf(modal && modal->frameGeometry().intersects(keyboard.frameGeometry())
                                ? modal
                                : nullptr)),
            QStringLiteral("popup %1").arg(nameOf(QApplication::activePopupWidget())),
            QStringLiteral("lineEdit %1|%2").arg(lineEdit->text()).arg(lineEdit->cursorPosition()),
            QStringLiteral("completer %1|%2")
                .arg(completer->text())
                .arg(completer->cursorPosition()),
            QStringLiteral("table %1 editing=%2")
                .arg(cells.join(QLatin1Char('|')))
                .arg(editor && editor->isVisible() ? 1 : 0),
            QStringLiteral("dateTime %1").arg(dateTime->text()),
            QStringLiteral("combo %1 items=%2")
                .arg(combo->currentText(), items.join(QLatin1Char('|'))),
            QStringLiteral("saves %1").arg(saves),
            QStringLiteral("exports %1").arg(exports),
            QStringLiteral("picked %1").arg(picked),
            QStringLiteral("okClicks %1").arg(okClicks),
            QStringLiteral("spaceClicks %1").arg(spaceClicks),
            QStringLiteral("done %1").arg(host.closeRequests),
            QStringLiteral("asked %1").arg(asked),
            QStringLiteral("later %1 shown=%2").arg(laterEdit->text()).arg(later.isVisible()),
        };
        for (const QString &line : lines)
            say(QStringLiteral("state ") + line);
    };

    auto command = [&](const QString &line) {
        const QString name = line.section(QLatin1Char(' '), 1);
        if (line == QLatin1String("geometry")) {
            sayKeys(keyboard);
            say(QStringLiteral("window host %1").arg(host.winId()));
            say(QStringLiteral("window keyboard %1").arg(keyboard.winId()));
        } else if (line == QLatin1String("reset")) {
            reset();
        } else if (line.startsWith(QLatin1String("focus "))) {
            if (name == QLatin1String("table")) {
                table->setFocus();
                table->setCurrentCell(0, 0);
                table->editItem(table->item(0, 0));
            } else if (QWidget *widget = host.findChild<QWidget *>(name)) {
                widget->setFocus(Qt::OtherFocusReason);
                // What a Tab into them would select.
                if (widget == dateTime)
                    dateTime->setSelectedSection(QDateTimeEdit::YearSection);
                if (widget == combo)
                    combo->lineEdit()->selectAll();
            }
        } else if (line.startsWith(QLatin1String("opensoon "))) {
            QTimer::singleShot(name.toInt(), &later, [&] {
                later.open();
                laterEdit->setFocus();
            });
        } else if (line == QLatin1String("state")) {
            state();
        } else if (line == QLatin1String("quit")) {
            QCoreApplication::exit(0);
        }
    };

    CommandLoop commands(command);
    commands.start();
    return app.exec();
}
