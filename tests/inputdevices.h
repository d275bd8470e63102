// SPDX-License-Identifier: BSD-3-Clause
#ifndef INPUTDEVICES_H
#define INPUTDEVICES_H

#include <linux/input-event-codes.h>
// GLib's headers name a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <umockdev.h>
#pragma pop_macro("signals")

#include <climits>
#include <initializer_list>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QString>

// Input devices plugged in and removed through umockdev's test bed, which fakes sysfs, udev's
// properties and its uevents for this process and its children (the test runs under
// umockdev-wrapper); these machines have no real ones. Each device is an input device with
// its name and key capabilities, and its event node /dev/input/eventN beneath it, as the
// kernel makes them.

// A key capability bitmap as the kernel writes it: hexadecimal words of the machine's long,
// most significant first, without the leading words that are zero.
inline QByteArray keyBits(std::initializer_list<std::pair<int, int>> ranges)
{
    constexpr int wordBits = int(sizeof(unsigned long) * CHAR_BIT);
    std::vector<unsigned long> words;
    for (const auto &range : ranges) {
        for (int key = range.first; key <= range.second; ++key) {
            if (int(words.size()) <= key / wordBits)
                words.resize(size_t(key / wordBits + 1));
            words[size_t(key / wordBits)] |= 1UL << (key % wordBits);
        }
    }
    QByteArrayList text;
    for (int i = int(words.size()) - 1; i >= 0; --i)
        text << QByteArray::number(qulonglong(words[size_t(i)]), 16);
    return text.join(' ');
}

// Single keys, for keyBits.
inline std::pair<int, int> keys(int key)
{
    return { key, key };
}

struct InputDeviceKind
{
    QString row;
    QByteArray name;
    QByteArray keys;
    // udev's properties beyond ID_INPUT=1, as "NAME=value".
    QByteArrayList properties;
    // Whether it counts as a hardware keyboard.
    bool keyboard;
};

// A USB keyboard as a 64-bit kernel describes a PC keyboard's keys.
inline InputDeviceKind usbKeyboard()
{
    static_assert(sizeof(unsigned long) == 8, "the recorded bitmap is a 64-bit kernel's");
    return { QStringLiteral("USB keyboard"),
             "Logitech USB Keyboard",
             "402000000 3803078f800d001 feffffdfffefffff fffffffffffffffe",
             { "ID_BUS=usb", "ID_INPUT_KEY=1", "ID_INPUT_KEYBOARD=1" },
             true };
}

inline InputDeviceKind bluetoothKeyboard()
{
    return { QStringLiteral("Bluetooth keyboard"),
             "K380 Keyboard",
             keyBits({ { KEY_ESC, KEY_KPDOT }, { KEY_F11, KEY_F12 }, { KEY_UP, KEY_DELETE } }),
             { "ID_BUS=bluetooth", "ID_INPUT_KEY=1", "ID_INPUT_KEYBOARD=1" },
             true };
}

// Every kind the rule must tell apart, hardware keyboards and the devices that are none.
inline QList<InputDeviceKind> inputDeviceKinds()
{
    return {
        usbKeyboard(),
        bluetoothKeyboard(),
        { QStringLiteral("gpio-keys"),
          "gpio-keys",
          keyBits({ { KEY_VOLUMEDOWN, KEY_POWER } }),
          { "ID_PATH=platform-gpio-keys", "ID_INPUT_KEY=1" },
          false },
        { QStringLiteral("numeric keypad"),
          "USB Keypad",
          keyBits({ keys(KEY_BACKSPACE),
                    keys(KEY_TAB),
                    keys(KEY_KPASTERISK),
                    { KEY_NUMLOCK, KEY_KPDOT },
                    keys(KEY_KPENTER),
                    keys(KEY_KPSLASH) }),
          { "ID_BUS=usb", "ID_INPUT_KEY=1", "ID_INPUT_KEYBOARD=1" },
          false },
        { QStringLiteral("game pad"),
          "Wireless Controller",
          keyBits({ { BTN_SOUTH, BTN_THUMBR }, { BTN_DPAD_UP, BTN_DPAD_RIGHT } }),
          { "ID_BUS=usb", "ID_INPUT_JOYSTICK=1" },
          false },
        { QStringLiteral("Enter-only remote"),
          "Media Remote",
          keyBits({ keys(KEY_ENTER),
                    keys(KEY_UP),
                    keys(KEY_LEFT),
                    keys(KEY_RIGHT),
                    keys(KEY_DOWN),
                    { KEY_VOLUMEDOWN, KEY_VOLUMEUP },
                    keys(KEY_BACK),
                    keys(KEY_HOMEPAGE) }),
          { "ID_BUS=usb", "ID_INPUT_KEY=1" },
          false },
        { QStringLiteral("labelled keyboard without letters"),
          "Number Pad",
          keyBits({ { KEY_ESC, KEY_BACKSPACE }, keys(KEY_ENTER), keys(KEY_SPACE) }),
          { "ID_INPUT_KEY=1", "ID_INPUT_KEYBOARD=1" },
          false },
        { QStringLiteral("letters without Enter"),
          "Letter Pad",
          keyBits({ { KEY_Q, KEY_P }, { KEY_A, KEY_L }, { KEY_Z, KEY_M }, keys(KEY_SPACE) }),
          { "ID_INPUT_KEY=1", "ID_INPUT_KEYBOARD=1" },
          false },
        { QStringLiteral("unreadable capabilities"),
          "Odd Device",
          "fffffffffffffffe-not-hex",
          { "ID_INPUT_KEY=1", "ID_INPUT_KEYBOARD=1" },
          false },
    };
}

// The kind of the given row name.
inline InputDeviceKind inputDeviceKind(const QString &row)
{
    for (const InputDeviceKind &kind : inputDeviceKinds()) {
        if (kind.row == row)
            return kind;
    }
    qFatal("no input device kind %s", qPrintable(row));
}

class InputDevices
{
public:
    InputDevices()
        : bed(umockdev_testbed_new())
    { }
    ~InputDevices()
    {
        unplugAll();
        g_object_unref(bed);
    }
    InputDevices(const InputDevices &) = delete;
    InputDevices &operator=(const InputDevices &) = delete;

    // False when the process does not run under umockdev's preload.
    static bool available()
    {
        return qgetenv("LD_PRELOAD").contains("libumockdev-preload");
    }

    struct Device
    {
        QByteArray syspath; // the input device's
        QString node; // its event node
    };

    // Plugs a device in, with its add uevents, the input device's first. Its event node's
    // device number is 13:N (evdev's), or major:minor when given.
    Device plug(const InputDeviceKind &kind, int major = 13, int minor = -1)
    {
        const int number = next++;
        const QByteArray input = "input" + QByteArray::number(number);
        const QByteArray event = "event" + QByteArray::number(number);
        const QByteArray majorText = QByteArray::number(major);
        const QByteArray minorText = QByteArray::number(minor < 0 ? 64 + number : minor);
        const QByteArray ev = "120013";
        const char *attributes[] = { "name",
                                     kind.name.constData(),
                                     "capabilities/key",
                                     kind.keys.constData(),
                                     "capabilities/ev",
                                     ev.constData(),
                                     nullptr };
        QList<QByteArray> pairs { "ID_INPUT", "1" };
        for (const QByteArray &property : kind.properties) {
            const int equals = int(property.indexOf('='));
            pairs << property.left(equals) << property.mid(equals + 1);
        }
        std::vector<const char *> properties;
        for (const QByteArray &item : std::as_const(pairs))
            properties.push_back(item.constData());
        properties.push_back(nullptr);
        char *syspath = umockdev_testbed_add_devicev(bed, "input", input.constData(), nullptr,
                                                     const_cast<gchar **>(attributes),
                                                     const_cast<gchar **>(properties.data()));
        Device device { syspath, QStringLiteral("/dev/input/") + QLatin1String(event) };
        g_free(syspath);
        // The event node, a terminal underneath, so that it can be opened and read.
        QByteArray description = "P: " + device.syspath.mid(4) + '/' + event + "\nN: input/" + event
            + "\nE: DEVNAME=/dev/input/" + event + "\nE: SUBSYSTEM=input\nE: MAJOR=" + majorText
            + "\nE: MINOR=" + minorText + "\nE: ID_INPUT=1\nA: dev=" + majorText + ':' + minorText
            + '\n';
        for (const QByteArray &property : kind.properties)
            description += "E: " + property + '\n';
        GError *error = nullptr;
        if (!umockdev_testbed_add_from_string(bed, description.constData(), &error)) {
            qWarning("umockdev: %s", error->message);
            g_error_free(error);
        }
        plugged << device.syspath;
        return device;
    }

    // Removes a device, with its remove uevents, the event node's first.
    void unplug(const Device &device)
    {
        unplug(device.syspath);
    }

    void unplugAll()
    {
        while (!plugged.isEmpty())
            unplug(plugged.last());
    }

private:
    void unplug(const QByteArray syspath)
    {
        if (!plugged.removeOne(syspath))
            return;
        const QByteArray event = syspath + "/event" + syspath.mid(syspath.lastIndexOf("input") + 5);
        umockdev_testbed_uevent(bed, event.constData(), "remove");
        umockdev_testbed_uevent(bed, syspath.constData(), "remove");
        umockdev_testbed_remove_device(bed, syspath.constData());
    }

    UMockdevTestbed *bed;
    QByteArrayList plugged;
    int next = 100;
};

#endif // INPUTDEVICES_H
