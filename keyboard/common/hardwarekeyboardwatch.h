// SPDX-License-Identifier: BSD-3-Clause
#ifndef HARDWAREKEYBOARDWATCH_H
#define HARDWAREKEYBOARDWATCH_H

#include <vector>

#include <QByteArray>
#include <QObject>

class QSocketNotifier;
struct udev;
struct udev_device;
struct udev_monitor;

namespace TapomatInternal {

// Whether an input device's key capabilities, as the kernel writes them to its sysfs
// attribute capabilities/key (hexadecimal words of the machine's long, most significant first,
// separated by spaces), hold the keys of a typing keyboard: Q, A, Z, Space and Enter. False
// for anything that does not read as such a bitmap.
bool hasTypingKeys(const QByteArray &capabilities);

// The input devices udev knows of, and whether one of them is a hardware keyboard. One for
// the whole process, shared by every TapomatHardwareKeyboard: the first one makes it, and it
// goes with the last one. It lives on the thread that made it.
class HardwareKeyboardWatch : public QObject
{
    Q_OBJECT
public:
    static HardwareKeyboardWatch *acquire();
    static void release(HardwareKeyboardWatch *watch);

    bool attached() const
    {
        return isAttached;
    }
    // Whether devices plugged in or removed are seen: false where no udev monitor could be made.
    bool watching() const
    {
        return notifier != nullptr;
    }

    // The device numbers of the nodes TapomatButtons has open in this process: the device's
    // own buttons, never a hardware keyboard, whatever their keys. Counted, since two objects
    // may read one device.
    static void holdDevice(quint64 number);
    static void releaseDevice(quint64 number);

signals:
    void attachedChanged(bool attached);

private:
    HardwareKeyboardWatch();
    ~HardwareKeyboardWatch() override;

    void start();
    bool enumerate();
    void receive();
    void consider(udev_device *device);
    void forget(const QByteArray &syspath, bool withChildren = true);
    bool anyKeyboard() const;
    void update();
    void updateLater();

    udev *context = nullptr;
    udev_monitor *monitor = nullptr;
    QSocketNotifier *notifier = nullptr;
    // The event nodes of the devices with a typing keyboard's keys.
    struct Keyboard
    {
        QByteArray syspath;
        quint64 number;
    };
    std::vector<Keyboard> keyboards;
    bool isAttached = false;
    bool updatePending = false;
    // While the watch reports (a receiver may let go of the last user meanwhile).
    int reporting = 0;
    int users = 0;
};

} // namespace TapomatInternal

#endif // HARDWAREKEYBOARDWATCH_H
