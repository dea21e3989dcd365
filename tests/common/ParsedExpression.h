// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "notation/NotationExpression.h"

#include <QtGlobal>

/// The expression `text` reads; a test whose fixture does not read stops at once.
inline Notation::Expression parsedExpression(const QString& text)
{
    const Notation::Parsed result = Notation::parse(text);
    if (!result.ok())
        qFatal("%s", qPrintable(result.error));
    return result.expression;
}
