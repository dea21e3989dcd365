// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class GuideWindow;
class QLabel;
class QWidget;

// The critical-hit window's footnote and F1 lead to the Bloodwork guide.
namespace GuideFootnote {
/// Opens the Bloodwork guide over `window` (reusing one already open there),
/// scrolled to the first term that `effect` uses, with `lead` (when not
/// empty) shown above the guide.
GuideWindow* open(QWidget* window, const QString& effect, const QString& lead = {});

/// `footnote` opens the guide when clicked, and so does F1 anywhere in
/// `window`; the guide opens at the first term of the effect that `effect`
/// shows at that moment, with the line `lead` gives at that moment on top.
void attach(QWidget* window, QLabel* footnote, const QLabel* effect, std::function<QString()> lead = {});
} // namespace GuideFootnote
