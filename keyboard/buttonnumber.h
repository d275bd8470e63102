// SPDX-License-Identifier: BSD-3-Clause
#ifndef BUTTONNUMBER_H
#define BUTTONNUMBER_H

#include <QMetaType>

// The device's hardware buttons, as its input library reports them to a host.
// The keyboard acts on ButtonKeyboard alone (value 1): the button that shows and hides it.
// Whether the host reports presses, releases or both is the host's affair.
enum ButtonNumber : int {
    ButtonNone = 0,
    ButtonKeyboard = 1,
    ButtonUp,
    ButtonDown,
    ButtonLeft,
    ButtonRight,
    ButtonA,
    ButtonB,
    ButtonX,
    ButtonY,
    ButtonStart,
    ButtonSelect,
    ButtonPower
};
// Lets ButtonNumber travel through QVariant and queued connections (after
// qRegisterMetaType<ButtonNumber>(), which TapomatButtons calls).
Q_DECLARE_METATYPE(ButtonNumber)

#endif // BUTTONNUMBER_H
