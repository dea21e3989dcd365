// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/LogSetting.h"

#include "app/Settings.h"

namespace LogSetting {
namespace {
// Built anew on each call from the same two names, so kept() reads the same store that setKept()
// writes.
QSettings settings()
{
    return QSettings(Settings::kOrganization, Settings::kApplication);
}

const QString kKey = QStringLiteral("log/enabled");
} // namespace

bool kept()
{
    return settings().value(kKey, true).toBool();
}

void setKept(bool on)
{
    settings().setValue(kKey, on);
}
} // namespace LogSetting
