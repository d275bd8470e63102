// SPDX-License-Identifier: BSD-3-Clause
#include "tapomatinputcontextplugin.h"

#include "tapomatinputcontext.h"

// Matches the requested key before anything is constructed, so a refused key costs no allocation
// and logs nothing.
QPlatformInputContext *TapomatInputContextPlugin::create(const QString &key,
                                                         const QStringList &paramList)
{
    Q_UNUSED(paramList);
    // compare() gives 0 on equality: "TAPOMAT" goes on, "tapomat2" returns null.
    if (key.compare(QLatin1String("tapomat"), Qt::CaseInsensitive) != 0)
        return nullptr;
    // QT_LOGGING_RULES=tapomat.inputcontext.debug=true shows that Qt found the plugin.
    qCDebug(lcInputContext, "tapomat: input context loaded");
    // Created without a parent, so the caller must delete it.
    return new TapomatInputContext;
}
