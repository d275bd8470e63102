// SPDX-License-Identifier: BSD-3-Clause
#include "tapomatinputcontextplugin.h"

#include "tapomatinputcontext.h"

// Turns a matching plugin key into a fresh, parentless input context that the caller owns; the
// parameters play no part.
QPlatformInputContext *TapomatInputContextPlugin::create(const QString &key,
                                                         const QStringList &paramList)
{
    Q_UNUSED(paramList);
    // compare() returns 0 on a match, so "TAPOMAT" goes on while "tapomat2" gets null.
    if (key.compare(QLatin1String("tapomat"), Qt::CaseInsensitive) != 0)
        return nullptr;
    return new TapomatInputContext;
}
