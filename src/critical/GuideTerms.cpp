// SPDX-License-Identifier: GPL-3.0-or-later
#include "critical/GuideTerms.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {
// Finds the guide terms an effect text uses and turns them into anchors of the guide's HTML. Each
// table row pairs a pattern with an anchor; termsIn() runs the rows over the text and sorts the
// matches by position. anchorFor() and anchorsIn() only pick from that sorted list, so its order
// decides which entry opens first. termAnchors() reads the table alone, and html() loads the
// document the anchors point into.
struct Term
{
    const char* pattern; // a regular expression over the lower-case text
    const char* anchor;
};

// The vocabulary of the effect texts and the entries that explain it. Where two
// terms start at one place, the longer match wins ("minor internal bleeding"
// over a shorter reading).
constexpr Term kTerms[] = {
    {"no unusual effect", "no-unusual-effect"},
    {"armor damaged; leg injured if target has no leg armor", "leg-armour"},
    {"; if no (armor|helm), also", "armour-clause"},
    {"\\b(severed|cut off|cut away|arm lost)\\b", "lost-limbs"},
    {"\\barm useless\\b", "useless-limbs"},
    {"\\beye (lost|destroyed|slashed out|pierced and destroyed|damaged)\\b", "eyes"},
    {"\\bpermanent loss of \\dd?\\d? (int|wis|cha)\\b", "ability-loss"},
    {"\\bcannot speak( or cast spells)?", "lost-speech"},
    {"\\b(2/3|1/2|1/3|1/4) move\\b", "movement"},
    {"\\bno move\\b", "no-move"},
    {"\\bfliers grounded\\b", "fliers-grounded"},
    {"\\bsnakelike or fishlike creatures\\b", "tails"},
    {"-[24] to (claw and bite |bite or breath |tail |bite |claw |gaze |breath )?attacks\\b", "attack-penalties"},
    {"\\bno (claw and bite |bite or breath |tail |bite |claw |gaze |breath )?attacks\\b", "lost-attacks"},
    {"\\b(weapon or shield|weapon|shield) dropped\\b", "weapon-dropped"},
    {"\\bminor bleeding\\b", "minor-bleeding"},
    {"\\bmajor bleeding\\b", "major-bleeding"},
    {"\\bsevere bleeding\\b", "severe-bleeding"},
    {"\\b(minor|major|severe) internal bleeding\\b", "internal-bleeding"},
    {"\\b(knocked down|knockdown)\\b", "knockdown"},
    {"\\bstunned\\b", "stun"},
    {"\\bsave vs\\. death or retreat( on waking)?", "save-or-retreat"},
    {"\\breduced to 0 hit points\\b", "zero-hit-points"},
    {"\\bdies in \\dd\\d rounds unless healed\\b", "dying"},
    {"\\bunconscious\\b", "unconsciousness"},
    {"\\b(killed|immediate death)\\b", "death"},
    {"\\buntil healed\\b", "until-healed"},
    {"\\b\\dd\\d turns\\b", "rounds-and-turns"},
    {"\\bwith tripple damage dice\\b", "triple-damage"},
    {"\\b(victim doubled over|monster doubled over|monster reels|wind knocked out|heart stopped|artery pierced)\\b",
     "descriptions"},
};

} // namespace

namespace GuideTerms {
QList<TermUse> termsIn(const QString& effect)
{
    // Compiled on the first call and kept for later ones. Pattern i belongs to row i of kTerms,
    // which the loop below relies on to find the anchor, so no row may be skipped here.
    static const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> compiled;
        for (const Term& term : kTerms)
            compiled.emplace_back(QString::fromUtf8(term.pattern));
        return compiled;
    }();
    // The patterns are lower-case and match case-sensitively, so "Stunned" is found only in this
    // copy.
    const QString text = effect.toLower();
    QList<TermUse> found;
    for (std::size_t i = 0; i < patterns.size(); ++i)
        for (auto match = patterns[i].globalMatch(text); match.hasNext();) {
            const auto next = match.next();
            found.append({next.capturedStart(), next.capturedLength(), QString::fromUtf8(kTerms[i].anchor)});
        }
    // Matches were gathered row by row, not in reading order. Those equal in position and length
    // keep the order of the table.
    std::stable_sort(found.begin(), found.end(), [](const TermUse& a, const TermUse& b) {
        return a.position != b.position ? a.position < b.position : a.length > b.length;
    });
    return found;
}

QString html()
{
    // If the resource cannot be opened the result is an empty string, and no anchor will be found
    // in it.
    QFile file(QStringLiteral(":/guide/bloodwork-guide.html"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString anchorFor(const QString& effect)
{
    // Words that only describe the blow are a last resort: the rule beside them is what a referee looks up.
    const auto found = termsIn(effect);
    // For "Artery pierced, major bleeding" the matches are descriptions at 0 and major-bleeding at
    // 16; the first is passed over and major-bleeding is returned. "Artery pierced" alone falls
    // through to descriptions.
    const auto rule = std::find_if(found.begin(), found.end(),
                                   [](const TermUse& term) { return term.anchor != QLatin1String("descriptions"); });
    if (rule != found.end())
        return rule->anchor;
    return found.empty() ? QString() : found.front().anchor;
}

QStringList anchorsIn(const QString& effect)
{
    // A repeated term keeps its first place: "stunned, knocked down, stunned" gives stun,
    // knockdown.
    QStringList anchors;
    for (const TermUse& term : termsIn(effect))
        if (!anchors.contains(term.anchor))
            anchors << term.anchor;
    return anchors;
}

QStringList termAnchors()
{
    // In table order, with an anchor listed once even if several rows lead to it.
    QStringList anchors;
    for (const Term& term : kTerms)
        if (!anchors.contains(QString::fromUtf8(term.anchor)))
            anchors << QString::fromUtf8(term.anchor);
    return anchors;
}
} // namespace GuideTerms
