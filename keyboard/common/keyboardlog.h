// SPDX-License-Identifier: BSD-3-Clause
#ifndef KEYBOARDLOG_H
#define KEYBOARDLOG_H

#include <QLoggingCategory>

namespace TapomatInternal {

// What the library says, under "tapomat.keyboard", so that QT_LOGGING_RULES can silence it: a
// layout list refused, hardware keyboards that cannot be watched.
Q_DECLARE_LOGGING_CATEGORY(keyboardLog)

} // namespace TapomatInternal

#endif // KEYBOARDLOG_H
