// SPDX-License-Identifier: BSD-3-Clause
#include "tapomathardwarekeyboard.h"

#include "hardwarekeyboardwatch.h"

using TapomatInternal::HardwareKeyboardWatch;

class TAPOMAT_NO_EXPORT TapomatHardwareKeyboard::Private
{
public:
    HardwareKeyboardWatch *const watch = HardwareKeyboardWatch::acquire();
};

TapomatHardwareKeyboard::TapomatHardwareKeyboard(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    connect(d->watch, &HardwareKeyboardWatch::attachedChanged, this,
            &TapomatHardwareKeyboard::attachedChanged);
}

TapomatHardwareKeyboard::~TapomatHardwareKeyboard()
{
    disconnect(d->watch, nullptr, this, nullptr);
    HardwareKeyboardWatch::release(d->watch);
}

bool TapomatHardwareKeyboard::isAttached() const
{
    return d->watch->attached();
}

bool TapomatHardwareKeyboard::isWatching() const
{
    return d->watch->watching();
}
