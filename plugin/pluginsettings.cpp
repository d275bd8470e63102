// SPDX-License-Identifier: BSD-3-Clause
#include "pluginsettings.h"

#include <tapomat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

// Its debug messages only when a rule asks for them.
Q_LOGGING_CATEGORY(lcInputContext, "tapomat.inputcontext", QtInfoMsg)

static void reject(const char *name, const QString &value, const char *why, const char *kept)
{
    // Only the message is made here: the caller must leave its setting untouched, and kept must
    // match the default in PluginSettings, as nothing ties the two together.
    qCWarning(lcInputContext, "tapomat: ignoring %s=\"%s\": %s; keeping %s", name,
              qPrintable(value), why, kept);
}

// A switch: 1 or 0, on or off, yes or no, true or false; a bad value keeps value as it is.
static void readSwitch(const char *name, bool *value, const char *kept)
{
    const QString text = qEnvironmentVariable(name);
    // Matching uses this trimmed, lower-case copy, so " Yes " counts as yes, while a warning
    // quotes the text as it was given.
    const QString word = text.trimmed().toLower();
    static const QStringList on = { QStringLiteral("1"), QStringLiteral("on"),
                                    QStringLiteral("yes"), QStringLiteral("true") };
    static const QStringList off = { QStringLiteral("0"), QStringLiteral("off"),
                                     QStringLiteral("no"), QStringLiteral("false") };
    // A variable that is set but empty is in neither list, so it is reported like any other bad
    // value.
    if (on.contains(word))
        *value = true;
    else if (off.contains(word))
        *value = false;
    else
        reject(name, text, "not 1 or 0", kept);
}

// Whether path starts as a WAV file does: a RIFF header of the WAVE form. Whether the samples
// are whole and playable the keyboard's click finds out itself, silently.
static bool looksLikeWave(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The form's name stands in bytes 8 to 11, after "RIFF" and a four-byte length that is not
    // checked. A shorter file yields fewer than 12 bytes and fails the size test.
    const QByteArray header = file.read(12);
    return header.size() == 12 && header.startsWith("RIFF") && header.mid(8) == "WAVE";
}

// Starts from the member defaults; each block overwrites only its own member and only after its
// checks pass, so one bad variable does not affect the others.
PluginSettings PluginSettings::fromEnvironment()
{
    PluginSettings settings;

    if (qEnvironmentVariableIsSet("TAPOMAT_CLICK_SOUND")) {
        const QString value = qEnvironmentVariable("TAPOMAT_CLICK_SOUND");
        // The order of the checks matters: only a regular file gets as far as being opened, since
        // opening a named pipe for reading could block the application.
        const QFileInfo file(value);
        // A relative path would name another file whenever the application changes directory.
        if (!file.isAbsolute())
            reject("TAPOMAT_CLICK_SOUND", value, "not an absolute path", "the keys silent");
        else if (!file.isFile() || !file.isReadable())
            reject("TAPOMAT_CLICK_SOUND", value, "not a readable file", "the keys silent");
        else if (!looksLikeWave(value))
            reject("TAPOMAT_CLICK_SOUND", value, "not a WAV file", "the keys silent");
        else
            settings.soundFile = QDir::cleanPath(file.absoluteFilePath());
    }

    if (qEnvironmentVariableIsSet("TAPOMAT_SCREENSHOT_DIR")) {
        const QString value = qEnvironmentVariable("TAPOMAT_SCREENSHOT_DIR");
        const QFileInfo dir(value);
        const char *kept = "/mnt/sd";
        // Empty is tested first because it is a valid choice here, and the absolute-path check
        // would reject it. A directory that does not exist yet is accepted; only an existing path
        // of another kind is refused.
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
        // ok turns false for empty text, "80%", "0.8" or a number too large for int. The range
        // matters to the input context, which passes 120 minus this value to the keyboard: 100
        // becomes 20, and 20 becomes 100.
        const int percent = value.trimmed().toInt(&ok);
        if (!ok || percent < 20 || percent > 100)
            reject("TAPOMAT_OPACITY", value, "not a whole number from 20 to 100", "100");
        else
            settings.opacityPercent = percent;
    }

    if (qEnvironmentVariableIsSet("TAPOMAT_KEYPAD"))
        readSwitch("TAPOMAT_KEYPAD", &settings.keypadShown, "the keypad hidden");

    if (qEnvironmentVariableIsSet("TAPOMAT_LAYOUTS")) {
        const QString value = qEnvironmentVariable("TAPOMAT_LAYOUTS");
        // Empty parts are kept, so "us,,ru" gives three names, the middle one empty, and the check
        // below sees all of them.
        QStringList layouts = value.split(QLatin1Char(','));
        for (QString &layout : layouts)
            layout = layout.trimmed();
        // An empty reason means the list is accepted. It is taken whole or not at all: one refused
        // name keeps both default layouts.
        const QString why = Tapomat::checkLayouts(layouts);
        if (!why.isEmpty())
            reject("TAPOMAT_LAYOUTS", value, qPrintable(why), "us,ru");
        else
            settings.layouts = layouts;
    }

    if (qEnvironmentVariableIsSet("TAPOMAT_ALTERNATES"))
        readSwitch("TAPOMAT_ALTERNATES", &settings.alternates, "no alternates");

    if (qEnvironmentVariableIsSet("TAPOMAT_HARDWARE_KEYBOARD")) {
        const QString value = qEnvironmentVariable("TAPOMAT_HARDWARE_KEYBOARD");
        // "auto" is already the default, so it needs no assignment and is only kept from being
        // reported.
        const QString word = value.trimmed().toLower();
        if (word == QLatin1String("ignore"))
            settings.hideForHardwareKeyboard = false;
        else if (word != QLatin1String("auto"))
            reject("TAPOMAT_HARDWARE_KEYBOARD", value, "not auto or ignore", "auto");
    }
    return settings;
}
