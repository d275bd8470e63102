// SPDX-License-Identifier: BSD-3-Clause
#include "layoutlocale.h"

namespace {

struct LocaleRow
{
    const char *layout;
    const char *locale;
};

// XKB names most layouts after a country; those whose country code is not their language's.
// clang-format off
const LocaleRow localeRows[] = {
    { "al", "sq_AL" }, { "am", "hy_AM" }, { "ara", "ar" }, { "be", "fr_BE" }, { "br", "pt_BR" },
    { "by", "be_BY" }, { "ch", "de_CH" }, { "cn", "zh_CN" }, { "cz", "cs_CZ" }, { "dk", "da_DK" },
    { "ee", "et_EE" }, { "gb", "en_GB" }, { "ge", "ka_GE" }, { "gr", "el_GR" }, { "il", "he_IL" },
    { "in", "hi_IN" }, { "ir", "fa_IR" }, { "jp", "ja_JP" }, { "kr", "ko_KR" }, { "kz", "kk_KZ" },
    { "latam", "es_419" }, { "pk", "ur_PK" }, { "rs", "sr_RS" }, { "se", "sv_SE" },
    { "si", "sl_SI" }, { "ua", "uk_UA" }, { "vn", "vi_VN" },
};
// clang-format on

} // namespace

QLocale layoutLocale(const QString &layout)
{
    const QString name = layout.left(layout.indexOf(QLatin1Char('(')));
    if (name != QLatin1String("us")) {
        for (const LocaleRow &row : localeRows) {
            if (name == QLatin1String(row.layout))
                return QLocale(QLatin1String(row.locale));
        }
        // The others are named after their language: "de", "fr", "ru".
        const QLocale language(name);
        if (language.language() != QLocale::C)
            return language;
    }
    const QLocale application;
    if (application.language() != QLocale::C && application.script() == QLocale::LatinScript)
        return application;
    return QLocale(QLocale::English, QLocale::UnitedStates);
}
