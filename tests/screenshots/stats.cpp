// SPDX-License-Identifier: GPL-3.0-or-later
#include "SeededRandom.h"
#include "Shots.h"
#include "StatisticsWindow.h"

#include "stats/StatisticsView.h"

#include "critical/CriticalHit.h"
#include "dice/DiceRoll.h"

#include <QComboBox>
#include <QJsonArray>

// Fills a log with 240 dice results and 120 critical hits, hands it to the statistics window and
// saves two pictures, changing the selected roll in between. The roll functions take no source as
// argument, so the seeded one must be set up first and stay alive while the log is filled.
void shootStatistics(const QDir& dir)
{
    // A fixed sequence, so that the pictures stay the same from run to run.
    SeededRandom random(2024);
    QList<LoggedResult> log;
    // An evening of 2d6 +1 each: twenty rolls of twelve.
    for (int roll = 0; roll < 20; ++roll) {
        QJsonArray results;
        // The bonus is 1 per die, so the bonusTotal logged for two dice is 2 and each result lies
        // between 4 and 14.
        for (const QString& text :
             rollDice({QStringLiteral("2"), QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("0"), {}}))
            results.append(text.toInt());
        log << LoggedResult{QStringLiteral("dice"), QJsonObject{{QStringLiteral("dice"), 2},
                                                                {QStringLiteral("sides"), 6},
                                                                {QStringLiteral("bonusTotal"), 2},
                                                                {QStringLiteral("penaltyTotal"), 0},
                                                                {QStringLiteral("results"), results}}};
    }
    // A braced list is evaluated from left to right, so each hit draws its location before its
    // severity; swapping them would change the pictures.
    for (int hit = 0; hit < 120; ++hit)
        log << LoggedResult{QStringLiteral("critical"),
                            QJsonObject{{QStringLiteral("size"), 3},
                                        {QStringLiteral("location"), rollHitLocation()},
                                        {QStringLiteral("severity"), RollSeverity(WeaponSize::TwoOrMoreLarger)}}};

    StatisticsWindow window;
    window.view()->setResults(log);
    window.show();
    savePicture(&window, dir, QStringLiteral("statistics-dice.png"));
    auto* selector = window.findChild<QComboBox*>(QStringLiteral("cboStatRoll"));
    selector->setCurrentIndex(2);
    savePicture(&window, dir, QStringLiteral("statistics-severity.png"));
    window.close();
}
