// SPDX-License-Identifier: BSD-3-Clause
// A host built against an installed Tapomat, with the headers included by name here and by
// their directory in prefixed.cpp: it calls the library's resource functions by name, and one
// tap on the A key must reach its line edit. Exits 0 only when the resource functions act on
// the library's resources and the line edit then holds "a".
#include "tapomat.h"

#include <cstdio>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QVBoxLayout>

// A host whose Qt differs from the library's would mix two Qt majors in one process.
#if defined(TAPOMAT_QT_MAJOR) && QT_VERSION_MAJOR != TAPOMAT_QT_MAJOR
#error "the installed Tapomat brought in another Qt major than the host asked for"
#endif

const char *keyboardClassName(); // prefixed.cpp

int qInitResources_Tapomat();
int qCleanupResources_Tapomat();

// The library registers its resources when it loads; a host may still call the resource
// functions by name, as with any Qt library's resources, and each acts on the library's.
static bool resourceFunctionsWork()
{
    const QString arrow = QStringLiteral(":/myresources/upIcon");
    Q_INIT_RESOURCE(Tapomat);
    if (qCleanupResources_Tapomat() != 1 || QFile::exists(arrow)) {
        std::fprintf(stderr, "qCleanupResources_Tapomat() left the arrows registered\n");
        return false;
    }
    if (qInitResources_Tapomat() != 1 || !QFile::exists(arrow)) {
        std::fprintf(stderr, "qInitResources_Tapomat() did not register the arrows\n");
        return false;
    }
    return true;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (!resourceFunctionsWork())
        return 3;
    if (qstrcmp(keyboardClassName(), "Tapomat") != 0)
        return 4;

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
