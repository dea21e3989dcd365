// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAbstractButton;

/// Breaks the caption of a check box or option button into lines at word
/// boundaries so that it fits the button's width beside its indicator, as a
/// caption that is too long for one line is shown on a fixed-size button.
/// The accessible name keeps the caption on one line.
void wrapCaption(QAbstractButton* button);
