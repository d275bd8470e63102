// SPDX-License-Identifier: BSD-3-Clause
#ifndef TAPOMATINPUTCONTEXTPLUGIN_H
#define TAPOMATINPUTCONTEXTPLUGIN_H

#include <qpa/qplatforminputcontextplugin_p.h>

// The plugin Qt loads for QT_IM_MODULE=tapomat.
class TapomatInputContextPlugin : public QPlatformInputContextPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformInputContextFactoryInterface_iid FILE "tapomat.json")
public:
    // A new TapomatInputContext for the key "tapomat" (any case); null for any other key.
    QPlatformInputContext *create(const QString &key, const QStringList &paramList) override;
};

#endif // TAPOMATINPUTCONTEXTPLUGIN_H
