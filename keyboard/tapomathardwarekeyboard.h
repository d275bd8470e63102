// SPDX-License-Identifier: BSD-3-Clause
#ifndef TAPOMATHARDWAREKEYBOARD_H
#define TAPOMATHARDWAREKEYBOARD_H

#include "tapomat_export.h"

#include <memory>

#include <QObject>

// Whether a hardware keyboard is attached to the machine, for a host that keeps its on-screen
// keyboard out of the way meanwhile (TapomatAutoShow does so after
// setHideForHardwareKeyboard(true)):
//   auto *hardware = new TapomatHardwareKeyboard(this);
//   connect(hardware, &TapomatHardwareKeyboard::attachedChanged, ...);
// A hardware keyboard is an input device (/dev/input/eventN, as udev reports it) whose keys
// include Q, A, Z, Space and Enter (KEY_Q, KEY_A, KEY_Z, KEY_SPACE, KEY_ENTER in its
// capabilities/key). Power and volume buttons (gpio-keys), a numeric keypad, a game pad, a
// remote with Enter and arrows, or a device udev labels a keyboard (ID_INPUT_KEYBOARD=1)
// without those keys are none; nor is a device that a TapomatButtons of this process has open,
// whatever its keys: those are the device's own buttons.
// The objects alive in a process share one udev monitor, made with the first of them and gone
// with the last, which reports devices plugged in and removed through the event loop. Where no
// monitor can be made, the devices are looked at once, as that first object is made, and the
// category tapomat.keyboard warns once per process; where udev cannot tell of any device,
// isAttached() is always false. Use it on the GUI thread, with a QCoreApplication.
class TAPOMAT_EXPORT TapomatHardwareKeyboard : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool attached READ isAttached NOTIFY attachedChanged)
public:
    // Knows at once whether a hardware keyboard is attached.
    explicit TapomatHardwareKeyboard(QObject *parent = nullptr);
    ~TapomatHardwareKeyboard() override;

    // Whether at least one hardware keyboard is attached.
    bool isAttached() const;
    // Whether keyboards plugged in or removed are seen; false where no udev monitor could be
    // made, and then isAttached() keeps what was seen as the first object alive was made.
    bool isWatching() const;

signals:
    // The first hardware keyboard came (true) or the last one went (false).
    void attachedChanged(bool attached);

private:
    class Private;
    const std::unique_ptr<Private> d;
};

#endif // TAPOMATHARDWAREKEYBOARD_H
