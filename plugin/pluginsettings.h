// SPDX-License-Identifier: BSD-3-Clause
#ifndef PLUGINSETTINGS_H
#define PLUGINSETTINGS_H

#include <QString>

// What the environment may set of the keyboard that the input context shows. Each variable is
// checked once; a bad value is reported with one warning and its default is kept.
//   TAPOMAT_CLICK_SOUND     absolute path of a WAV file clicked on every tap; default: silent
//   TAPOMAT_SCREENSHOT_DIR  absolute directory for the Print key's shots, empty for none;
//                           default: /mnt/sd
//   TAPOMAT_OPACITY         opacity in percent, 20 to 100; default: 100 (opaque)
//   TAPOMAT_KEYPAD          1 or 0 (also on/off, yes/no, true/false): keypad shown at the
//                           start; default: 0
//   TAPOMAT_HARDWARE_KEYBOARD  auto: the keyboard stays away while a hardware keyboard is
//                           attached; ignore: it shows all the same; default: auto
class PluginSettings
{
public:
    // The defaults, with whatever the environment sets validly in their place.
    static PluginSettings fromEnvironment();

    QString soundFile;
    QString screenshotDir = QStringLiteral("/mnt/sd");
    int opacityPercent = 100;
    bool keypadShown = false;
    bool hideForHardwareKeyboard = true;
};

#endif // PLUGINSETTINGS_H
