// SPDX-License-Identifier: BSD-3-Clause
#ifndef LAYOUTLOCALE_H
#define LAYOUTLOCALE_H

#include <QLocale>
#include <QString>

// The locale of a keyboard layout, by its XKB name: "ru" ru_RU, "de" de_DE, "ua" uk_UA, "fr"
// fr_FR. The Latin "us", and a layout whose language is not known, give the application's locale
// where that is written in Latin script, else en_US.
QLocale layoutLocale(const QString &layout);

#endif // LAYOUTLOCALE_H
