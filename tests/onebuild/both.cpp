// SPDX-License-Identifier: BSD-3-Clause
// A program that links both builds of the keyboard: the demo's dialog, which brings the demo's
// own keyboard, and libTapomat, for its hardware buttons. It must never get to run.
#include "tapomatbuttons.h"
#include "usekeyboarddialog.h"

#include <cstdio>

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    UseKeyBoardDialog dialog;
    TapomatButtons buttons;
    std::puts("started with both keyboard builds");
    return 0;
}
