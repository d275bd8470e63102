// SPDX-License-Identifier: BSD-3-Clause
#ifndef COMMANDLOOP_H
#define COMMANDLOOP_H

#include <cstdio>
#include <functional>
#include <unistd.h>
#include <utility>

#include <QByteArray>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

// What the end-to-end hosts share with their scripts: one command a line on standard input,
// each answered by a few lines on standard output and a closing "end".

// One line of an answer.
inline void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
}

// A widget in a state line: its object name, else its class name (an input dialog has no
// name), "-" for none.
inline QString nameOf(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("-");
    if (widget->objectName().isEmpty())
        return QString::fromLatin1(widget->metaObject()->className());
    return widget->objectName();
}

// The "key NAME X Y" lines of geometry: the global centre of every key of keyboard shown.
inline void sayKeys(const QWidget &keyboard)
{
    const QList<QToolButton *> keys = keyboard.findChildren<QToolButton *>();
    for (const QToolButton *key : keys) {
        if (!key->isVisible())
            continue;
        const QPoint centre = key->mapToGlobal(key->rect().center());
        say(QStringLiteral("key %1 %2 %3").arg(key->objectName()).arg(centre.x()).arg(centre.y()));
    }
}

// "rect NAME X Y W H" and "cursor NAME X Y W H": field and its text cursor in the coordinates
// of its window.
inline void sayFieldRects(const QWidget *field)
{
    const QPoint corner = field->mapTo(field->window(), QPoint(0, 0));
    const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    for (const auto &[kind, rect] : { std::make_pair("rect", QRect(corner, field->size())),
                                      std::make_pair("cursor", cursor.translated(corner)) })
        say(QStringLiteral("%1 %2 %3 %4 %5 %6")
                .arg(QLatin1String(kind), field->objectName())
                .arg(rect.x())
                .arg(rect.y())
                .arg(rect.width())
                .arg(rect.height()));
}

// A background of colour, by which a script finds widget on a screenshot.
inline void paint(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// "normal", "maximized" or "fullscreen".
inline void showAs(QWidget *window, const QString &state)
{
    if (state == QLatin1String("maximized"))
        window->showMaximized();
    else if (state == QLatin1String("fullscreen"))
        window->showFullScreen();
    else
        window->showNormal();
}

// Runs a modal dialog of 240x80 over window, titled title, with the line edit "dialogField"
// focused, from the event loop: the command loop goes on inside the dialog's own. *dialog
// points to it while it runs; a valid colour paints it.
inline void openDialog(QWidget *window, const QString &title, QDialog **dialog,
                       const QColor &colour = QColor())
{
    QTimer::singleShot(0, window, [=] {
        QDialog modal(window);
        modal.setObjectName(QStringLiteral("dialog"));
        modal.setWindowTitle(title);
        if (colour.isValid())
            paint(&modal, colour);
        auto *dialogField = new QLineEdit(&modal);
        dialogField->setObjectName(QStringLiteral("dialogField"));
        (new QVBoxLayout(&modal))->addWidget(dialogField);
        modal.resize(240, 80);
        dialogField->setFocus();
        *dialog = &modal;
        modal.exec();
        *dialog = nullptr;
    });
}

// Reads standard input while the event loop runs, a dialog's own loop included, and hands each
// line to handle, then says "end". The end of input ends the program. Says "ready" at start().
class CommandLoop
{
public:
    explicit CommandLoop(std::function<void(const QString &)> handle)
        : input(STDIN_FILENO, QSocketNotifier::Read)
    {
        QObject::connect(&input, &QSocketNotifier::activated, [this, handle] {
            char buffer[4096];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                input.setEnabled(false);
                QCoreApplication::exit(n < 0 ? 1 : 0);
                return;
            }
            pending.append(buffer, int(n));
            int end;
            while ((end = pending.indexOf('\n')) >= 0) {
                const QString line = QString::fromUtf8(pending.left(end)).trimmed();
                pending.remove(0, end + 1);
                handle(line);
                say(QStringLiteral("end"));
                std::fflush(stdout);
            }
        });
    }

    void start()
    {
        say(QStringLiteral("ready"));
        std::fflush(stdout);
    }

private:
    QSocketNotifier input;
    QByteArray pending;
};

#endif // COMMANDLOOP_H
