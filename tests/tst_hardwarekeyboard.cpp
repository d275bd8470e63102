// SPDX-License-Identifier: BSD-3-Clause
// TapomatHardwareKeyboard and TapomatAutoShow's hideForHardwareKeyboard, against input devices
// that umockdev fakes (the test runs under umockdev-wrapper): which devices count, devices
// present at the start, plugged in and removed while a field has the focus, the device's own
// buttons that TapomatButtons reads, and a machine where udev has no monitor or tells nothing.
#include "buttonnumber.h"
#include "inputdevices.h"
#include "rig.h"
#include "tapomat.h"
#include "tapomatautoshow.h"
#include "tapomatbuttons.h"
#include "tapomathardwarekeyboard.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <libudev.h>
#include <memory>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// A machine without udev: the library's calls of these two come here (this executable defines
// them, and the dynamic linker binds the library's references to the executable's own), and
// fail while a test asks for it.
namespace {
bool failContext = false;
bool failMonitor = false;
} // namespace

extern "C" {
struct udev *udev_new(void)
{
    using Real = struct udev *(*)();
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "udev_new"));
    return failContext ? nullptr : real();
}

struct udev_monitor *udev_monitor_new_from_netlink(struct udev *context, const char *name)
{
    using Real = struct udev_monitor *(*)(struct udev *, const char *);
    static const auto real
        = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "udev_monitor_new_from_netlink"));
    return failMonitor ? nullptr : real(context, name);
}
}

namespace {

// The monitor's reports are in its socket once umockdev returns; the first wait of the event
// loop hands them on (a turn that does not wait may leave the notifier for later).
void settle()
{
    QTest::qWait(20);
}

// A host window with a text field and a button, its keyboard, and the helper that shows the
// keyboard for the field, kept out of the way of hardware keyboards unless told otherwise.
class Desk : public Rig
{
public:
    explicit Desk(bool hideForHardwareKeyboard = true)
    {
        build();
        auto *layout = new QVBoxLayout(host.get());
        field = new QLineEdit;
        button = new QPushButton(QStringLiteral("OK"));
        layout->addWidget(field);
        layout->addWidget(button);
        button->setFocus();
        autoShow.reset(new TapomatAutoShow(keyboard.get(), host.get()));
        autoShow->setHideForHardwareKeyboard(hideForHardwareKeyboard);
    }
    ~Desk()
    {
        autoShow.reset();
    }
    bool focus(QWidget *widget)
    {
        if (!makeActive(host.get()))
            return false;
        widget->setFocus(Qt::OtherFocusReason);
        // The offscreen platform activates the keyboard it shows.
        const bool focused = QApplication::focusWidget() == widget;
        settle();
        return focused;
    }
    bool shown() const
    {
        return keyboard->isVisible();
    }

    QLineEdit *field;
    QPushButton *button;
    std::unique_ptr<TapomatAutoShow> autoShow;
};

// The descriptors open in this process.
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// Counts the warnings of the category tapomat.keyboard while it lives.
class KeyboardWarnings
{
public:
    KeyboardWarnings()
    {
        count = 0;
        previous = qInstallMessageHandler(handler);
    }
    ~KeyboardWarnings()
    {
        qInstallMessageHandler(previous);
    }
    static int count;

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtWarningMsg && qstrcmp(context.category, "tapomat.keyboard") == 0)
            ++count;
        previous(type, context, text);
    }
    static QtMessageHandler previous;
};
int KeyboardWarnings::count = 0;
QtMessageHandler KeyboardWarnings::previous = nullptr;

} // namespace

class tst_HardwareKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void devices_data();
    void devices();
    void severalKeyboards();
    void offByDefault();
    void devicesOwnButtons_data();
    void devicesOwnButtons();
    void oneMonitorForAll();
    void deletedByItsOwnSignal();
    void withoutMonitor();
    void withoutUdev();

private:
    std::unique_ptr<InputDevices> machine;
};

void tst_HardwareKeyboard::initTestCase()
{
    if (!InputDevices::available())
        QSKIP("Runs under umockdev-wrapper, which fakes the input devices");
    machine.reset(new InputDevices);
}

void tst_HardwareKeyboard::cleanup()
{
    failContext = false;
    failMonitor = false;
    if (machine)
        machine->unplugAll();
    settle();
}

void tst_HardwareKeyboard::devices_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("occasion");
    const QList<InputDeviceKind> kinds = inputDeviceKinds();
    for (int kind = 0; kind < kinds.size(); ++kind) {
        for (const char *occasion : { "at start", "while shown", "while hidden" })
            QTest::newRow(qPrintable(kinds.at(kind).row + QStringLiteral(", ") + occasion))
                << kind << QString::fromLatin1(occasion);
    }
}

// Each kind of device, present before the helper starts, plugged in while the keyboard is
// shown for a field, or while the field has the focus and the user has hidden the keyboard;
// then removed. A hardware keyboard hides the keyboard and keeps it hidden; once it goes, the
// field that has the focus shows it at once. Other devices change nothing.
void tst_HardwareKeyboard::devices()
{
    QFETCH(int, kind);
    QFETCH(QString, occasion);
    const InputDeviceKind device = inputDeviceKinds().at(kind);
    const bool atStart = occasion == QLatin1String("at start");
    const bool userHid = occasion == QLatin1String("while hidden");

    InputDevices::Device plugged;
    if (atStart)
        plugged = machine->plug(device);
    Desk desk;
    TapomatHardwareKeyboard hardware;
    QVERIFY(hardware.isWatching());
    QSignalSpy changes(&hardware, &TapomatHardwareKeyboard::attachedChanged);
    QVERIFY(desk.focus(desk.field));
    if (atStart) {
        QCOMPARE(hardware.isAttached(), device.keyboard);
        QCOMPARE(desk.shown(), !device.keyboard);
    } else {
        QVERIFY(desk.shown());
        if (userHid)
            desk.keyboard->hide();
        plugged = machine->plug(device);
        settle();
        QTRY_COMPARE(hardware.isAttached(), device.keyboard);
        QCOMPARE(desk.shown(), !device.keyboard && !userHid);
        QCOMPARE(changes.size(), device.keyboard ? 1 : 0);
    }
    // Another field while it is attached shows nothing either.
    QVERIFY(desk.focus(desk.button));
    QVERIFY(desk.focus(desk.field));
    QCOMPARE(desk.shown(), !device.keyboard);

    changes.clear();
    machine->unplug(plugged);
    settle();
    QTRY_VERIFY(!hardware.isAttached());
    QTRY_VERIFY(desk.shown());
    QCOMPARE(changes.size(), device.keyboard ? 1 : 0);
    if (device.keyboard)
        QCOMPARE(changes.first().first().toBool(), false);
}

// Two keyboards: the keyboard stays hidden while either is there, and shows when the last
// goes; the host hears of the first coming and the last going only.
void tst_HardwareKeyboard::severalKeyboards()
{
    Desk desk;
    TapomatHardwareKeyboard hardware;
    QSignalSpy changes(&hardware, &TapomatHardwareKeyboard::attachedChanged);
    QVERIFY(desk.focus(desk.field));
    QVERIFY(desk.shown());
    const InputDevices::Device usb = machine->plug(usbKeyboard());
    QTRY_VERIFY(hardware.isAttached());
    QVERIFY(!desk.shown());
    const InputDevices::Device bluetooth = machine->plug(bluetoothKeyboard());
    settle();
    machine->unplug(usb);
    settle();
    QVERIFY(hardware.isAttached());
    QVERIFY(!desk.shown());
    QCOMPARE(changes.size(), 1);
    machine->unplug(bluetooth);
    QTRY_VERIFY(!hardware.isAttached());
    QVERIFY(desk.shown());
    QCOMPARE(changes.size(), 2);
}

// A helper that was not asked keeps showing the keyboard, as before; asked while a keyboard
// is attached, it hides it at once, and shows it again at once when asked to stop.
void tst_HardwareKeyboard::offByDefault()
{
    machine->plug(usbKeyboard());
    Desk desk(false);
    QVERIFY(!desk.autoShow->hideForHardwareKeyboard());
    QVERIFY(desk.focus(desk.field));
    QVERIFY(desk.shown());
    desk.autoShow->setHideForHardwareKeyboard(true);
    QVERIFY(desk.autoShow->hideForHardwareKeyboard());
    QVERIFY(!desk.shown());
    desk.autoShow->setHideForHardwareKeyboard(false);
    QVERIFY(desk.shown());
}

void tst_HardwareKeyboard::devicesOwnButtons_data()
{
    QTest::addColumn<bool>("openedFirst");
    QTest::addColumn<bool>("byDescriptor");
    QTest::newRow("opened before the watch starts") << true << false;
    QTest::newRow("opened while it watches") << false << false;
    // umockdev's nodes are terminals underneath, which a descriptor shows: this one's device
    // is given the number of the terminal multiplexer, whose descriptor TapomatButtons gets.
    QTest::newRow("descriptor handed over") << false << true;
}

// The device's own keys, letters and all (a handheld's keyboard matrix), read by
// TapomatButtons: no hardware keyboard while it is open in this process, one once closed.
void tst_HardwareKeyboard::devicesOwnButtons()
{
    QFETCH(bool, openedFirst);
    QFETCH(bool, byDescriptor);
    InputDeviceKind matrix = usbKeyboard();
    matrix.name = "matrix-keypad";
    matrix.properties
        = { "ID_PATH=platform-matrix-keypad", "ID_INPUT_KEY=1", "ID_INPUT_KEYBOARD=1" };
    const InputDevices::Device device
        = byDescriptor ? machine->plug(matrix, 5, 2) : machine->plug(matrix);
    TapomatButtons buttons;
    auto open = [&] {
        if (!byDescriptor)
            return buttons.open(device.node);
        return buttons.openDescriptor(::open("/dev/ptmx", O_RDONLY | O_NOCTTY));
    };
    if (openedFirst)
        QVERIFY2(open(), qPrintable(buttons.errorString()));
    Desk desk;
    TapomatHardwareKeyboard hardware;
    QVERIFY(desk.focus(desk.field));
    if (!openedFirst) {
        QVERIFY(hardware.isAttached());
        QVERIFY(!desk.shown());
        QVERIFY2(open(), qPrintable(buttons.errorString()));
    }
    QTRY_VERIFY(!hardware.isAttached());
    QTRY_VERIFY(desk.shown());
    // The buttons' reading and a real keyboard are told apart.
    const InputDevices::Device usb = machine->plug(usbKeyboard());
    QTRY_VERIFY(hardware.isAttached());
    machine->unplug(usb);
    QTRY_VERIFY(!hardware.isAttached());
    buttons.close();
    QTRY_VERIFY(hardware.isAttached());
    QVERIFY(!desk.shown());
}

// Every user in the process shares one monitor: another object, another helper and the
// objects they make open no descriptor, and all agree.
void tst_HardwareKeyboard::oneMonitorForAll()
{
    Desk desk;
    const int descriptors = openDescriptors();
    TapomatHardwareKeyboard first;
    TapomatHardwareKeyboard second;
    Desk another;
    QCOMPARE(openDescriptors(), descriptors);
    QSignalSpy firstChanges(&first, &TapomatHardwareKeyboard::attachedChanged);
    QSignalSpy secondChanges(&second, &TapomatHardwareKeyboard::attachedChanged);
    machine->plug(usbKeyboard());
    QTRY_VERIFY(first.isAttached());
    QVERIFY(second.isAttached());
    QCOMPARE(firstChanges.size(), 1);
    QCOMPARE(secondChanges.size(), 1);
}

// A host that deletes the last object from its attachedChanged: no crash, and the next object
// made watches afresh.
void tst_HardwareKeyboard::deletedByItsOwnSignal()
{
    auto *hardware = new TapomatHardwareKeyboard;
    QPointer<TapomatHardwareKeyboard> alive(hardware);
    connect(hardware, &TapomatHardwareKeyboard::attachedChanged, this,
            [hardware] { delete hardware; });
    const InputDevices::Device usb = machine->plug(usbKeyboard());
    QTRY_VERIFY(!alive);
    TapomatHardwareKeyboard next;
    QVERIFY(next.isAttached());
    machine->unplug(usb);
    QTRY_VERIFY(!next.isAttached());
}

// Where no monitor can be made, the devices are looked at once, when the first user starts,
// with one warning for the process; what is plugged in or removed later is not seen.
void tst_HardwareKeyboard::withoutMonitor()
{
    failMonitor = true;
    const InputDevices::Device usb = machine->plug(usbKeyboard());
    KeyboardWarnings warnings;
    {
        Desk desk;
        TapomatHardwareKeyboard hardware;
        QVERIFY(!hardware.isWatching());
        QVERIFY(hardware.isAttached());
        QVERIFY(desk.focus(desk.field));
        QVERIFY(!desk.shown());
        machine->unplug(usb);
        settle();
        QVERIFY(hardware.isAttached());
        QVERIFY(!desk.shown());
    }
    QCOMPARE(KeyboardWarnings::count, 1);
    // Made again without a keyboard: none, and no second warning.
    Desk desk;
    QVERIFY(desk.focus(desk.field));
    QVERIFY(desk.shown());
    machine->plug(usbKeyboard());
    settle();
    QVERIFY(desk.shown());
    QCOMPARE(KeyboardWarnings::count, 1);
}

// Where udev tells nothing, there is no hardware keyboard: the helper shows the keyboard as
// without the option, after one warning.
void tst_HardwareKeyboard::withoutUdev()
{
    failContext = true;
    machine->plug(usbKeyboard());
    KeyboardWarnings warnings;
    Desk desk;
    TapomatHardwareKeyboard hardware;
    QVERIFY(!hardware.isAttached());
    QVERIFY(!hardware.isWatching());
    QVERIFY(desk.focus(desk.field));
    QVERIFY(desk.shown());
    QCOMPARE(KeyboardWarnings::count, 1);
}

QTEST_MAIN(tst_HardwareKeyboard)
#include "tst_hardwarekeyboard.moc"
