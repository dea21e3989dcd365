// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The Bloodwork guide: the reference that defines every term of the effect
// texts, each under a heading of its own with an anchor.
namespace GuideTerms {
/// The guide as an HTML document, from the program's resources.
QString html();

/// The anchor of the guide's entry on the first term `effect` uses (by its
/// position in the text); empty for a text that uses none, such as an empty one.
QString anchorFor(const QString& effect);

/// The anchors of the guide's entries on every term `effect` uses, in the order
/// the terms first appear, each once.
QStringList anchorsIn(const QString& effect);

/// Every anchor the terms of the effect texts lead to.
QStringList termAnchors();

/// One use of a term in an effect text: where it stands and the entry it leads to.
struct TermUse
{
    qsizetype position = 0;
    qsizetype length = 0;
    QString anchor;
};

/// Every use of a term in `effect`, by position; at one position the longest first.
QList<TermUse> termsIn(const QString& effect);
} // namespace GuideTerms
