// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1String>
#include <QSettings>

/// The program's settings: whether the session log is kept, the sizes the
/// user gave our windows.
namespace Settings {
inline constexpr QLatin1String kOrganization{"wyrmhold"};
inline constexpr QLatin1String kApplication{"wyrmhold"};

/// The key under which the size the user gave the window `name` is kept.
inline QString windowSizeKey(const QString& name)
{
    return QLatin1String("windows/") + name + QLatin1String("/size");
}
} // namespace Settings
