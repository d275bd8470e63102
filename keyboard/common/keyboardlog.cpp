// SPDX-License-Identifier: BSD-3-Clause
#include "keyboardlog.h"

namespace TapomatInternal {

Q_LOGGING_CATEGORY(keyboardLog, "tapomat.keyboard")

} // namespace TapomatInternal
