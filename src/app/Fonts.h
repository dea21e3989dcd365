// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

/// Times New Roman at `points`, the face of every window and of the report.
inline QFont timesNewRoman(double points)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(points);
    return font;
}
