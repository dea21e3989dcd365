// SPDX-License-Identifier: GPL-3.0-or-later
#include "critical/EffectGrading.h"

#include <QRegularExpression>

#include <algorithm>

namespace EffectGrading {
Reading readEffect(const QString& text)
{
    const auto has = [&text](const char* words) { return text.contains(QLatin1String(words)); };
    Reading reading;
    if (has("killed") || has("immediate death"))
        reading.outcome = Killed;
    else if (has("dies in"))
        reading.outcome = Dying;
    else if (has("0 hit points"))
        reading.outcome = ZeroHitPoints;
    else if (has("unconscious"))
        reading.outcome = Unconscious;
    else if (has("no move"))
        reading.outcome = NoMove;
    else if (has("1/4 move"))
        reading.outcome = QuarterMove;
    else if (has("1/3 move"))
        reading.outcome = ThirdMove;
    else if (has("1/2 move"))
        reading.outcome = HalfMove;
    else if (has("2/3 move"))
        reading.outcome = TwoThirdsMove;
    else if (text != QStringLiteral("no unusual effect"))
        reading.outcome = Penalty;
    const std::array grades = {"minor", "major", "severe"};
    for (std::size_t i = 0; i < grades.size(); ++i)
        if (text.contains(QLatin1String(grades[i]) + QStringLiteral(" bleeding")) ||
            text.contains(QLatin1String(grades[i]) + QStringLiteral(" internal bleeding")))
            reading.bleeding = int(i) + 1;
    const std::array stuns = {"stunned 1 round", "stunned 1d3 rounds", "stunned 1d4 rounds", "stunned 1d6 rounds"};
    for (std::size_t i = 0; i < stuns.size(); ++i)
        if (has(stuns[i]))
            reading.stun = int(i) + 1;
    reading.knockdown = has("knocked down") || has("knockdown");
    reading.save = has("save vs. death or retreat");

    static const QRegularExpression clause(
        QStringLiteral("(-2 to|-4 to|no) ((claw and bite|bite or breath|tail|bite|claw|gaze|breath) )?attacks "
                       "(for 1 round|for 1d3 rounds|for 1d4 rounds|for 1d6 rounds|until healed|for good)"));
    for (auto match = clause.globalMatch(text); match.hasNext();) {
        const auto found = match.next();
        const int strength = found.captured(1) == QStringLiteral("-2 to")   ? 0
                             : found.captured(1) == QStringLiteral("-4 to") ? 1
                                                                            : 2;
        const QString duration = found.captured(4);
        const bool untilHealed = duration == QStringLiteral("until healed");
        const bool forGood = duration == QStringLiteral("for good");
        const int rounds = duration.endsWith(QStringLiteral("1 round"))      ? 1
                           : duration.endsWith(QStringLiteral("1d3 rounds")) ? 2
                           : duration.endsWith(QStringLiteral("1d4 rounds")) ? 3
                           : duration.endsWith(QStringLiteral("1d6 rounds")) ? 4
                                                                             : 5;
        const Hindrance hindrance{forGood ? strength + 4 : untilHealed ? strength + 1 : 0, strength * 5 + rounds};
        const QString kinds = found.captured(3);
        for (std::size_t k = 0; k < kAttackKinds.size(); ++k)
            if (kinds.isEmpty() || kinds.contains(kAttackKinds[k]))
                reading.attacks[k] = std::max(reading.attacks[k], hindrance);
    }

    static const QRegularExpression dropped(QStringLiteral("\\b(weapon or shield|weapon|shield) dropped\\b"));
    reading.hand = has("arm useless") ? Useless : text.contains(dropped) ? Dropped : HandUnhurt;
    reading.speech = has("cannot speak or cast spells") ? 2 : has("cannot speak") ? 1 : 0;
    static const QRegularExpression abilityLoss(QStringLiteral("permanent loss of (1|1d3|1d4) (int|wis|cha)\\b"));
    for (auto match = abilityLoss.globalMatch(text); match.hasNext();) {
        const auto found = match.next();
        const int amount = found.captured(1) == QStringLiteral("1")     ? 1
                           : found.captured(1) == QStringLiteral("1d3") ? 2
                                                                        : 3;
        for (std::size_t a = 0; a < kAbilities.size(); ++a)
            if (found.captured(2) == kAbilities[a].toLower())
                reading.abilityLoss[a] = std::max(reading.abilityLoss[a], amount);
    }
    static const QRegularExpression lostForGood(QStringLiteral(
        "\\b(severed|cut off|cut away|lost|(eye|arm|leg|wing|tail)( pierced and| wholly)? destroyed)\\b"));
    reading.partLostForGood = text.contains(lostForGood);
    return reading;
}

// The clauses in which `reading` is milder than `below`, the band beneath it.
// Each lasting loss is weighed on its own:
// - A permanent loss of an ability holds in every band short of death, through
//   a knockout too. It may give way only where the band takes a part for good
//   instead (an ear severed, an eye destroyed): one loss for good for another.
// - Once the target is dying, its bleeding no longer counts.
// - Once it is out of the fight (unconscious and worse), neither do its stun,
//   knockdown, attacks, save, speech or hands: what lasts until healed is weighed
//   while the target fights on.
// - A knockdown and a dropped weapon or shield are setbacks of the moment: they
//   may end where another clause rises by as much (a longer stun, heavier
//   bleeding or a heavier lasting penalty), and a knockdown also where the
//   target cannot move at all.
// - A useless arm is weighed with the attacks: it may give way only where every
//   attack is hindered more heavily until healed.
QStringList easedClauses(const Reading& reading, const Reading& below)
{
    QStringList eased;
    if (reading.outcome < below.outcome)
        eased << QStringLiteral("movement or outcome");
    if (reading.outcome >= Killed)
        return eased;
    for (std::size_t a = 0; a < kAbilities.size(); ++a)
        if (reading.abilityLoss[a] < below.abilityLoss[a] && !reading.partLostForGood)
            eased << QStringLiteral("permanent loss of ") + kAbilities[a];
    if (reading.outcome >= Dying)
        return eased;
    if (reading.bleeding < below.bleeding)
        eased << QStringLiteral("bleeding");
    if (reading.outcome >= Unconscious)
        return eased;
    if (reading.stun < below.stun)
        eased << QStringLiteral("stun");
    if (reading.save < below.save)
        eased << QStringLiteral("save vs. death or retreat");
    if (reading.speech < below.speech)
        eased << QStringLiteral("speech");
    bool heavierLastingPenalty = false;
    for (std::size_t k = 0; k < kAttackKinds.size(); ++k) {
        if (reading.attacks[k] < below.attacks[k])
            eased << kAttackKinds[k] + QStringLiteral(" attacks");
        heavierLastingPenalty = heavierLastingPenalty || reading.attacks[k].lasting > below.attacks[k].lasting;
    }
    const bool anotherClauseRises =
        reading.stun > below.stun || reading.bleeding > below.bleeding || heavierLastingPenalty;
    if (below.knockdown && !reading.knockdown && reading.outcome < NoMove && !anotherClauseRises)
        eased << QStringLiteral("knockdown");
    const std::size_t weapon = 0; // the attacks of the arm, hindered by every penalty that names no kind
    if (below.hand == Useless && reading.hand < Useless &&
        reading.attacks[weapon].lasting <= below.attacks[weapon].lasting)
        eased << QStringLiteral("arm useless");
    if (below.hand >= Dropped && reading.hand < Dropped && !anotherClauseRises)
        eased << QStringLiteral("weapon or shield dropped");
    return eased;
}

// The text as an armoured and as an unarmoured target suffer it.
std::array<Reading, 2> readingsOf(const QString& fullText)
{
    static const QRegularExpression armorClause(QStringLiteral("; if no [a-z ]+, also (.*)$"));
    const QString text = fullText.toLower();
    QString armoured = text;
    armoured.remove(armorClause);
    QString unarmoured = text;
    unarmoured.replace(armorClause, QStringLiteral(", \\1"));
    return {readEffect(armoured), readEffect(unarmoured)};
}
} // namespace EffectGrading
