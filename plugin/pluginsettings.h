// SPDX-License-Identifier: BSD-3-Clause
#ifndef PLUGINSETTINGS_H
#define PLUGINSETTINGS_H

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

// The plugin's log, tapomat.inputcontext: its settings' warnings and its own messages, which
// QT_LOGGING_RULES silences or enables ("tapomat.inputcontext.warning=false",
// "tapomat.inputcontext.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcInputContext)

// What the environment may set of the keyboard that the input context shows. Each variable is
// checked once; a bad value is reported with one warning and its default is kept.
//   TAPOMAT_CLICK_SOUND     absolute path of a WAV file clicked on every tap; default: silent
//   TAPOMAT_SCREENSHOT_DIR  absolute directory for the Print key's shots, empty for none;
//                           default: /mnt/sd
//   TAPOMAT_OPACITY         opacity in percent, 20 to 100; default: 100 (opaque)
//   TAPOMAT_KEYPAD          1 or 0 (also on/off, yes/no, true/false): keypad shown at the
//                           start; default: 0
//   TAPOMAT_LAYOUTS         comma-separated XKB layout names the layout key steps through (see
//                           Tapomat::setLayouts); default: us,ru
//   TAPOMAT_ALTERNATES      1 or 0, as TAPOMAT_KEYPAD: a long press offers a key's AltGr
//                           characters; default: 0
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
    QStringList layouts = { QStringLiteral("us"), QStringLiteral("ru") };
    bool alternates = false;
    bool hideForHardwareKeyboard = true;
};

#endif // PLUGINSETTINGS_H
