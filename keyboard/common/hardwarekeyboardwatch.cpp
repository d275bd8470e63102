// SPDX-License-Identifier: BSD-3-Clause
#include "hardwarekeyboardwatch.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <libudev.h>
#include <linux/input-event-codes.h>
#include <utility>

#include <QCoreApplication>
#include <QList>
#include <QLoggingCategory>
#include <QMutex>
#include <QSocketNotifier>

namespace {

const int typingKeys[] = { KEY_Q, KEY_A, KEY_Z, KEY_SPACE, KEY_ENTER };
constexpr int wordBits = int(sizeof(unsigned long) * CHAR_BIT);
// Devices taken per wake-up: a monitor that never runs dry cannot hold up the event loop,
// whose notifier comes back for the rest.
constexpr int devicesPerWakeUp = 64;

// The watch and the held devices are reached from every thread a TapomatButtons reads on.
QMutex &lock()
{
    static QMutex mutex;
    return mutex;
}

QHash<quint64, int> &heldDevices()
{
    static QHash<quint64, int> held;
    return held;
}

TapomatInternal::HardwareKeyboardWatch *shared = nullptr;

bool isHexWord(const QByteArray &word)
{
    if (word.isEmpty() || word.size() > wordBits / 4)
        return false;
    for (const char c : word) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

} // namespace

namespace TapomatInternal {

Q_LOGGING_CATEGORY(keyboardLog, "tapomat.keyboard")

bool hasTypingKeys(const QByteArray &capabilities)
{
    const QList<QByteArray> words = capabilities.simplified().split(' ');
    for (const QByteArray &word : words) {
        if (!isHexWord(word))
            return false;
    }
    for (const int key : typingKeys) {
        const int index = int(words.size()) - 1 - key / wordBits;
        if (index < 0 || !(words.at(index).toULongLong(nullptr, 16) >> (key % wordBits) & 1))
            return false;
    }
    return true;
}

HardwareKeyboardWatch *HardwareKeyboardWatch::acquire()
{
    HardwareKeyboardWatch *watch;
    {
        const QMutexLocker locker(&lock());
        if (!shared)
            shared = new HardwareKeyboardWatch;
        watch = shared;
        if (watch->users++ > 0)
            return watch;
    }
    watch->start();
    return watch;
}

void HardwareKeyboardWatch::release(HardwareKeyboardWatch *watch)
{
    {
        const QMutexLocker locker(&lock());
        if (--watch->users > 0)
            return;
        if (shared == watch)
            shared = nullptr;
    }
    // Still reporting: it goes once its report is over.
    if (watch->reporting == 0)
        delete watch;
}

void HardwareKeyboardWatch::holdDevice(quint64 number)
{
    if (number == 0)
        return;
    const QMutexLocker locker(&lock());
    ++heldDevices()[number];
    if (shared)
        shared->updateLater();
}

void HardwareKeyboardWatch::releaseDevice(quint64 number)
{
    const QMutexLocker locker(&lock());
    const auto held = heldDevices().find(number);
    if (held == heldDevices().end())
        return;
    if (--held.value() == 0)
        heldDevices().erase(held);
    if (shared)
        shared->updateLater();
}

HardwareKeyboardWatch::HardwareKeyboardWatch() = default;

HardwareKeyboardWatch::~HardwareKeyboardWatch()
{
    // Off before the monitor closes its socket.
    delete notifier;
    if (monitor)
        udev_monitor_unref(monitor);
    if (context)
        udev_unref(context);
}

void HardwareKeyboardWatch::start()
{
    context = udev_new();
    if (context && QCoreApplication::instance()) {
        // Watching before listing: a device plugged in meanwhile is not missed.
        monitor = udev_monitor_new_from_netlink(context, "udev");
        if (monitor
            && (udev_monitor_filter_add_match_subsystem_devtype(monitor, "input", nullptr) < 0
                || udev_monitor_enable_receiving(monitor) < 0)) {
            udev_monitor_unref(monitor);
            monitor = nullptr;
        }
    }
    const bool listed = context && enumerate();
    if (monitor) {
        notifier = new QSocketNotifier(udev_monitor_get_fd(monitor), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] { receive(); });
    }
    // Once per process each: a program that makes and drops its helpers is told once.
    static bool said[3] = {};
    static const char *const why[3] = {
        "tapomat: udev cannot tell of the input devices; hardware keyboards are not looked for, "
        "the on-screen keyboard shows as without one",
        "tapomat: no udev monitor; hardware keyboards were looked for once, now, and one plugged "
        "in or removed later is not seen",
        "tapomat: udev cannot list the input devices; only hardware keyboards plugged in from "
        "now on are seen",
    };
    const int trouble = !listed && !monitor ? 0 : !monitor ? 1 : !listed ? 2 : -1;
    if (trouble >= 0 && !std::exchange(said[trouble], true))
        qCWarning(keyboardLog, "%s", why[trouble]);
    const QMutexLocker locker(&lock());
    for (auto it = keyboards.cbegin(); it != keyboards.cend() && !isAttached; ++it)
        isAttached = !heldDevices().contains(it.value());
}

bool HardwareKeyboardWatch::enumerate()
{
    udev_enumerate *list = udev_enumerate_new(context);
    if (!list)
        return false;
    const bool listed = udev_enumerate_add_match_subsystem(list, "input") >= 0
        && udev_enumerate_add_match_sysname(list, "event*") >= 0
        && udev_enumerate_scan_devices(list) >= 0;
    if (listed) {
        udev_list_entry *entry;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(list))
        {
            udev_device *device
                = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
            if (device) {
                consider(device);
                udev_device_unref(device);
            }
        }
    }
    udev_enumerate_unref(list);
    return listed;
}

void HardwareKeyboardWatch::receive()
{
    for (int i = 0; i < devicesPerWakeUp; ++i) {
        udev_device *device = udev_monitor_receive_device(monitor);
        if (!device)
            break;
        const char *action = udev_device_get_action(device);
        if (action && std::strcmp(action, "remove") == 0)
            forget(udev_device_get_syspath(device));
        else
            consider(device);
        udev_device_unref(device);
    }
    update();
}

void HardwareKeyboardWatch::consider(udev_device *device)
{
    const char *syspath = udev_device_get_syspath(device);
    const char *name = udev_device_get_sysname(device);
    if (!syspath || !name || std::strncmp(name, "event", 5) != 0)
        return;
    // The keys are the input device's, the event node's parent; the node's number is what
    // TapomatButtons knows it by.
    udev_device *input = udev_device_get_parent_with_subsystem_devtype(device, "input", nullptr);
    const char *keys = input ? udev_device_get_sysattr_value(input, "capabilities/key") : nullptr;
    if (keys && hasTypingKeys(QByteArray(keys)))
        keyboards.insert(syspath, quint64(udev_device_get_devnum(device)));
    else
        keyboards.remove(syspath);
}

void HardwareKeyboardWatch::forget(const QByteArray &syspath)
{
    // A device removed with its children may tell of itself alone.
    const QByteArray below = syspath + '/';
    for (auto it = keyboards.begin(); it != keyboards.end();) {
        if (it.key() == syspath || it.key().startsWith(below))
            it = keyboards.erase(it);
        else
            ++it;
    }
}

void HardwareKeyboardWatch::update()
{
    bool now = false;
    {
        const QMutexLocker locker(&lock());
        updatePending = false;
        for (auto it = keyboards.cbegin(); it != keyboards.cend() && !now; ++it)
            now = !heldDevices().contains(it.value());
    }
    if (now == isAttached)
        return;
    isAttached = now;
    ++reporting;
    emit attachedChanged(now);
    // A receiver may have let go of the last user: the watch goes now, and nothing of it is
    // touched after this.
    if (--reporting == 0 && users == 0)
        delete this;
}

// Called with the lock held.
void HardwareKeyboardWatch::updateLater()
{
    if (updatePending)
        return;
    updatePending = true;
    QMetaObject::invokeMethod(
        this, [this] { update(); }, Qt::QueuedConnection);
}

} // namespace TapomatInternal
