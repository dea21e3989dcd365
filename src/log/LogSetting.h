// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Keep a session log", as the game master last set it (remembered in the
// program's settings; on until turned off).
namespace LogSetting {
bool kept();
void setKept(bool on);
} // namespace LogSetting
