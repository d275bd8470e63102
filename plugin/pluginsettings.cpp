// SPDX-License-Identifier: BSD-3-Clause
#include "pluginsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

static void reject(const char *name, const QString &value, const char *why, const char *kept)
{
    qWarning("tapomat: ignoring %s=\"%s\": %s; keeping %s", name, qPrintable(value), why, kept);
}

PluginSettings PluginSettings::fromEnvironment()
{
    PluginSettings settings;

    if (qEnvironmentVariableIsSet("TAPOMAT_CLICK_SOUND")) {
        const QString value = qEnvironmentVariable("TAPOMAT_CLICK_SOUND");
        const QFileInfo file(value);
        // A relative path would name another file whenever the application changes directory.
        if (!file.isAbsolute())
            reject("TAPOMAT_CLICK_SOUND", value, "not an absolute path", "the keys silent");
        else if (!file.isFile() || !file.isReadable())
            reject("TAPOMAT_CLICK_SOUND", value, "not a readable file", "the keys silent");
        else
            settings.soundFile = QDir::cleanPath(file.absoluteFilePath());
    }

    if (qEnvironmentVariableIsSet("TAPOMAT_SCREENSHOT_DIR")) {
        const QString value = qEnvironmentVariable("TAPOMAT_SCREENSHOT_DIR");
        const QFileInfo dir(value);
        const char *kept = "/mnt/sd";
        if (value.isEmpty())
            settings.screenshotDir.clear();
        else if (!dir.isAbsolute())
            reject("TAPOMAT_SCREENSHOT_DIR", value, "not an absolute path", kept);
        else if (dir.exists() && !dir.isDir())
            reject("TAPOMAT_SCREENSHOT_DIR", value, "not a directory", kept);
        else
            settings.screenshotDir = QDir::cleanPath(value);
    }

    if (qEnvironmentVariableIsSet("TAPOMAT_OPACITY")) {
        const QString value = qEnvironmentVariable("TAPOMAT_OPACITY");
        bool ok = false;
        const int percent = value.trimmed().toInt(&ok);
        if (!ok || percent < 20 || percent > 100)
            reject("TAPOMAT_OPACITY", value, "not a whole number from 20 to 100", "100");
        else
            settings.opacityPercent = percent;
    }

    if (qEnvironmentVariableIsSet("TAPOMAT_KEYPAD")) {
        const QString value = qEnvironmentVariable("TAPOMAT_KEYPAD");
        const QString word = value.trimmed().toLower();
        static const QStringList on = { QStringLiteral("1"), QStringLiteral("on"),
                                        QStringLiteral("yes"), QStringLiteral("true") };
        static const QStringList off = { QStringLiteral("0"), QStringLiteral("off"),
                                         QStringLiteral("no"), QStringLiteral("false") };
        if (on.contains(word))
            settings.keypadShown = true;
        else if (!off.contains(word))
            reject("TAPOMAT_KEYPAD", value, "not 1 or 0", "the keypad hidden");
    }

    if (qEnvironmentVariableIsSet("TAPOMAT_HARDWARE_KEYBOARD")) {
        const QString value = qEnvironmentVariable("TAPOMAT_HARDWARE_KEYBOARD");
        const QString word = value.trimmed().toLower();
        if (word == QLatin1String("ignore"))
            settings.hideForHardwareKeyboard = false;
        else if (word != QLatin1String("auto"))
            reject("TAPOMAT_HARDWARE_KEYBOARD", value, "not auto or ignore", "auto");
    }
    return settings;
}
