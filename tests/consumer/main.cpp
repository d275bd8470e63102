// SPDX-License-Identifier: BSD-3-Clause
// A host built against an installed Tapomat: one tap on the A key must reach its line edit.
// Exits 0 only when the line edit then holds "a".
#include "tapomat.h"

#include <cstdio>

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

// A host whose Qt differs from the library's would mix two Qt majors in one process.
#if defined(TAPOMAT_QT_MAJOR) && QT_VERSION_MAJOR != TAPOMAT_QT_MAJOR
#error "the installed Tapomat brought in another Qt major than the host asked for"
#endif

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    QWidget window;
    auto *edit = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    window.show();
    edit->setFocus();
    if (window.focusWidget() != edit) {
        std::fprintf(stderr, "the line edit did not get the focus\n");
        return 2;
    }

    Tapomat keyboard(&window);
    keyboard.show();
    keyboard.btnA->click();

    const QString text = edit->text();
    if (text != QLatin1String("a")) {
        std::fprintf(stderr, "the line edit holds \"%s\", expected \"a\"\n", qPrintable(text));
        return 1;
    }
    std::printf("tapped \"a\" into the host's line edit\n");
    return 0;
}
