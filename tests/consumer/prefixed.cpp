// SPDX-License-Identifier: BSD-3-Clause
// The public headers by the directory they are installed in, as a host may include them;
// main.cpp includes them by name, as existing hosts do.
#include <Tapomat/buttonnumber.h>
#include <Tapomat/tapomat.h>
#include <Tapomat/tapomatautoshow.h>
#include <Tapomat/tapomatbuttons.h>
#include <Tapomat/tapomatplacement.h>

const char *keyboardClassName()
{
    return Tapomat::staticMetaObject.className();
}
