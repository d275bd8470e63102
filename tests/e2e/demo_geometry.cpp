// SPDX-License-Identifier: BSD-3-Clause
// Prints where the demo's controls sit inside their windows, so that a script can press them
// with real pointer events in a running tapomat-demo on the same display. The demo's windows
// have fixed layouts: the same code, style and fonts give the same positions.
#include "tapomat.h"
#include "usekeyboarddialog.h"

#include <QApplication>
#include <QTest>
#include <QTextStream>
#include <QToolButton>

static void print(QTextStream &out, const QWidget *w)
{
    const QPoint centre = w->mapTo(w->window(), w->rect().center());
    out << w->window()->windowTitle() << '\t' << w->objectName() << '\t' << centre.x() << '\t'
        << centre.y() << '\n';
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    UseKeyBoardDialog dialog;
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return 1;
    dialog.btnShow->click();
    Tapomat *keyboard = dialog.findChild<Tapomat *>();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!keyboard)
            keyboard = qobject_cast<Tapomat *>(w);
    if (!keyboard || !QTest::qWaitForWindowExposed(keyboard))
        return 1;

    QTextStream out(stdout);
    print(out, dialog.btnShow);
    print(out, dialog.btnHide);
    for (const QToolButton *key : keyboard->findChildren<QToolButton *>())
        print(out, key);
    return 0;
}
