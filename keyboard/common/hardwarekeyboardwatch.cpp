// SPDX-License-Identifier: BSD-3-Clause
#include "hardwarekeyboardwatch.h"

#include "keyboardlog.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <libudev.h>
#include <linux/input-event-codes.h>
#include <utility>
#include <vector>

#include <QCoreApplication>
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

// One entry for each object that holds the device.
struct HeldDevice
{
    quint64 number;
    bool operator==(const HeldDevice &other) const
    {
        return number == other.number;
    }
};

std::vector<HeldDevice> &heldDevices()
{
    static std::vector<HeldDevice> held;
    return held;
}

bool isHeld(quint64 number)
{
    const std::vector<HeldDevice> &held = heldDevices();
    return std::find(held.begin(), held.end(), HeldDevice { number }) != held.end();
}

TapomatInternal::HardwareKeyboardWatch *shared = nullptr;

int hexDigit(char c)
{
    if (!std::isxdigit(static_cast<unsigned char>(c)))
        return -1;
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

} // namespace

namespace TapomatInternal {

bool hasTypingKeys(const QByteArray &capabilities)
{
    // The words as written, most significant first; the kernel has no more keys than these.
    unsigned long words[KEY_CNT / wordBits + 1];
    int count = 0;
    const char *at = capabilities.constData();
    const char *const end = at + capabilities.size();
    while (at < end) {
        if (std::isspace(static_cast<unsigned char>(*at))) {
            ++at;
            continue;
        }
        unsigned long word = 0;
        for (const char *start = at; at < end && !std::isspace(static_cast<unsigned char>(*at));
             ++at) {
            const int digit = hexDigit(*at);
            if (digit < 0 || at - start >= wordBits / 4 || count == int(std::size(words)))
                return false;
            word = word << 4 | unsigned(digit);
        }
        words[count++] = word;
    }
    for (const int key : typingKeys) {
        const int index = count - 1 - key / wordBits;
        if (index < 0 || !(words[index] >> (key % wordBits) & 1))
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
    heldDevices().push_back({ number });
    if (shared)
        shared->updateLater();
}

void HardwareKeyboardWatch::releaseDevice(quint64 number)
{
    const QMutexLocker locker(&lock());
    std::vector<HeldDevice> &held = heldDevices();
    const auto entry = std::find(held.begin(), held.end(), HeldDevice { number });
    if (entry == held.end())
        return;
    held.erase(entry);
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
    isAttached = anyKeyboard();
}

// Called with the lock held.
bool HardwareKeyboardWatch::anyKeyboard() const
{
    return std::any_of(keyboards.begin(), keyboards.end(),
                       [](const Keyboard &keyboard) { return !isHeld(keyboard.number); });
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
    forget(syspath, false);
    if (keys && hasTypingKeys(QByteArray(keys)))
        keyboards.push_back({ syspath, quint64(udev_device_get_devnum(device)) });
}

void HardwareKeyboardWatch::forget(const QByteArray &syspath, bool withChildren)
{
    // A device removed with its children may tell of itself alone.
    const QByteArray below = syspath + '/';
    keyboards.erase(std::remove_if(keyboards.begin(), keyboards.end(),
                                   [&](const Keyboard &keyboard) {
                                       return keyboard.syspath == syspath
                                           || (withChildren && keyboard.syspath.startsWith(below));
                                   }),
                    keyboards.end());
}

void HardwareKeyboardWatch::update()
{
    bool now = false;
    {
        const QMutexLocker locker(&lock());
        updatePending = false;
        now = anyKeyboard();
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
