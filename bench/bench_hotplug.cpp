// SPDX-License-Identifier: BSD-3-Clause
// What a hardware keyboard plugged in and removed costs: a USB keyboard plugged in and taken
// out again through umockdev's test bed (the executable runs under umockdev-wrapper), until
// TapomatHardwareKeyboard has reported both, and until TapomatAutoShow has hidden and shown its
// keyboard again; each next to its floor, a bare udev monitor that hears the same reports (and
// hides and shows the keyboard by hand). Also the first object of a process, which lists the
// devices, and the memory a thousand cycles leave behind.
#include "harness.h"
#include "inputdevices.h"
#include "tapomat.h"
#include "tapomatautoshow.h"
#include "tapomathardwarekeyboard.h"

#include <cstdio>
#include <functional>
#include <libudev.h>
#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QVBoxLayout>

namespace {

std::unique_ptr<InputDevices> machine;

// Turns the event loop until done() holds; false after five seconds without.
template<class Done> bool processUntil(Done &&done)
{
    const auto deadline = Bench::Clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (Bench::Clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The floor: udev's monitor on the event loop, as the library sets it up, counting the reports
// of input devices and doing nothing else with them.
class BareMonitor
{
public:
    BareMonitor()
        : context(udev_new())
        , monitor(udev_monitor_new_from_netlink(context, "udev"))
    {
        udev_monitor_filter_add_match_subsystem_devtype(monitor, "input", nullptr);
        udev_monitor_enable_receiving(monitor);
        notifier.reset(new QSocketNotifier(udev_monitor_get_fd(monitor), QSocketNotifier::Read));
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] {
            while (udev_device *device = udev_monitor_receive_device(monitor)) {
                ++reports;
                udev_device_unref(device);
            }
        });
    }
    ~BareMonitor()
    {
        notifier.reset();
        udev_monitor_unref(monitor);
        udev_unref(context);
    }

    udev *context;
    udev_monitor *monitor;
    std::unique_ptr<QSocketNotifier> notifier;
    int reports = 0;
};

// A host with a focused field, its keyboard shown by the helper.
class Desk
{
public:
    Desk()
        : field(new QLineEdit)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        window.setGeometry(20, 20, 240, 60);
        window.show();
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(&window);
        QT_WARNING_POP
        keyboard.reset(new Tapomat(&window));
        field->setFocus();
    }
    bool showKeyboard()
    {
        field->setFocus();
        return processUntil([this] { return keyboard->isVisible(); });
    }

    QWidget window;
    QLineEdit *field;
    std::unique_ptr<Tapomat> keyboard;
};

bool cycle(benchmark::State &state, const std::function<bool()> &plugged,
           const std::function<bool()> &removed)
{
    bool seen = false;
    Bench::timeIteration(state, [&] {
        const InputDevices::Device device = machine->plug(usbKeyboard());
        if (processUntil(plugged)) {
            machine->unplug(device);
            seen = processUntil(removed);
        }
    });
    machine->unplugAll();
    if (!seen)
        state.SkipWithError("the keyboard was not seen coming and going");
    return seen;
}

void watchCycle(benchmark::State &state)
{
    TapomatHardwareKeyboard hardware;
    for (auto _ : state) {
        if (!cycle(
                state, [&] { return hardware.isAttached(); },
                [&] { return !hardware.isAttached(); }))
            break;
    }
}

void floorCycle(benchmark::State &state)
{
    BareMonitor bare;
    int before = 0;
    for (auto _ : state) {
        before = bare.reports;
        // The input device and its event node each come and go.
        if (!cycle(
                state, [&] { return bare.reports >= before + 2; },
                [&] { return bare.reports >= before + 4; }))
            break;
    }
}

void autoShowCycle(benchmark::State &state)
{
    Desk desk;
    TapomatAutoShow autoShow(desk.keyboard.get(), &desk.window);
    autoShow.setHideForHardwareKeyboard(true);
    if (!desk.showKeyboard()) {
        state.SkipWithError("no keyboard for the field");
        return;
    }
    for (auto _ : state) {
        if (!cycle(
                state, [&] { return !desk.keyboard->isVisible(); },
                [&] { return desk.keyboard->isVisible(); }))
            break;
    }
}

void floorAutoShowCycle(benchmark::State &state)
{
    Desk desk;
    desk.keyboard->show();
    BareMonitor bare;
    int before = 0;
    for (auto _ : state) {
        before = bare.reports;
        auto plugged = [&] {
            if (bare.reports < before + 2)
                return false;
            desk.keyboard->hide();
            return true;
        };
        auto removed = [&] {
            if (bare.reports < before + 4)
                return false;
            desk.keyboard->show();
            return true;
        };
        if (!cycle(state, plugged, [&] { return removed() && desk.keyboard->isVisible(); }))
            break;
    }
}

// What the first object of a process finds: a keyboard, power buttons and a game pad.
void plugThreeDevices()
{
    for (const char *row : { "USB keyboard", "gpio-keys", "game pad" })
        machine->plug(inputDeviceKind(QLatin1String(row)));
}

// The first object of a process: udev's context and monitor made, the devices listed.
void start(benchmark::State &state)
{
    plugThreeDevices();
    for (auto _ : state) {
        std::unique_ptr<TapomatHardwareKeyboard> hardware;
        Bench::timeIteration(state, [&] { hardware.reset(new TapomatHardwareKeyboard); });
        if (!hardware->isAttached()) {
            state.SkipWithError("the keyboard was not found");
            break;
        }
    }
    machine->unplugAll();
    Bench::settle();
}

// Its floor: the same udev calls, bare: context, monitor, the event nodes listed and their
// input devices' keys read.
void floorStart(benchmark::State &state)
{
    plugThreeDevices();
    for (auto _ : state) {
        std::unique_ptr<BareMonitor> bare;
        int read = 0;
        Bench::timeIteration(state, [&] {
            bare.reset(new BareMonitor);
            udev_enumerate *list = udev_enumerate_new(bare->context);
            udev_enumerate_add_match_subsystem(list, "input");
            udev_enumerate_add_match_sysname(list, "event*");
            udev_enumerate_scan_devices(list);
            udev_list_entry *entry;
            udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(list))
            {
                udev_device *device
                    = udev_device_new_from_syspath(bare->context, udev_list_entry_get_name(entry));
                udev_device *input
                    = udev_device_get_parent_with_subsystem_devtype(device, "input", nullptr);
                if (input && udev_device_get_sysattr_value(input, "capabilities/key"))
                    ++read;
                udev_device_unref(device);
            }
            udev_enumerate_unref(list);
        });
        if (read != 3) {
            state.SkipWithError("the devices were not listed");
            break;
        }
    }
    machine->unplugAll();
    Bench::settle();
}

// Resident memory after a thousand cycles, less before them.
template<class Watcher> void memory(benchmark::State &state)
{
    double grown = 0;
    for (auto _ : state) {
        Watcher watcher;
        for (int i = 0; i < 100; ++i)
            watcher.cycleOnce();
        const double before = Bench::residentKiB();
        for (int i = 0; i < 1000; ++i)
            watcher.cycleOnce();
        grown = Bench::residentKiB() - before;
        state.SetIterationTime(0);
    }
    state.counters["resident_kib"] = grown;
}

struct WatchCycles
{
    TapomatHardwareKeyboard hardware;
    void cycleOnce()
    {
        const InputDevices::Device device = machine->plug(usbKeyboard());
        processUntil([&] { return hardware.isAttached(); });
        machine->unplug(device);
        processUntil([&] { return !hardware.isAttached(); });
    }
};

struct FloorCycles
{
    BareMonitor bare;
    void cycleOnce()
    {
        const int before = bare.reports;
        const InputDevices::Device device = machine->plug(usbKeyboard());
        processUntil([&] { return bare.reports >= before + 2; });
        machine->unplug(device);
        processUntil([&] { return bare.reports >= before + 4; });
    }
};

bool registerBenchmarks()
{
    if (!InputDevices::available()) {
        std::fprintf(stderr,
                     "bench_hotplug runs under umockdev-wrapper, which fakes the "
                     "input devices\n");
        return false;
    }
    machine.reset(new InputDevices);
    using benchmark::RegisterBenchmark;
    auto manual = [](benchmark::internal::Benchmark *benchmark) {
        benchmark->UseManualTime()->Unit(benchmark::kMicrosecond);
    };
    manual(RegisterBenchmark("hotplug/start", start));
    manual(RegisterBenchmark("floor_hotplug/start", floorStart));
    manual(RegisterBenchmark("hotplug/cycle", watchCycle));
    manual(RegisterBenchmark("floor_hotplug/cycle", floorCycle));
    manual(RegisterBenchmark("hotplug/cycle_autoshow", autoShowCycle));
    manual(RegisterBenchmark("floor_hotplug/cycle_autoshow", floorAutoShowCycle));
    RegisterBenchmark("hotplug/memory", memory<WatchCycles>)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(1);
    RegisterBenchmark("floor_hotplug/memory", memory<FloorCycles>)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(1);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const int status = Bench::run(
        argc, argv, [](const QString &) { return Bench::Factory(); }, registerBenchmarks);
    machine.reset();
    return status;
}
