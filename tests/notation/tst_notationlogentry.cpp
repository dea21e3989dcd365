// SPDX-License-Identifier: GPL-3.0-or-later
#include "notation/NotationLogEntry.h"

#include "ScriptedFaces.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Notation;

namespace {
// Rolls dice from a fixed list of faces, turns each roll into a log entry and compares its
// summary, detail lines and JSON data with values worked out by hand. One helper parses and rolls
// the expression, NotationLog::entry builds the entry, and a second helper reads the data back as
// a JSON object. The faces are used up in the order given, so that order decides which die is
// rerolled, exploded or dropped.
Roll rolled(const char* text, const QList<int>& faces)
{
    const Parsed parsed = parse(QString::fromUtf8(text));
    if (!parsed.ok())
        qFatal("%s", qPrintable(parsed.error));
    ScriptedFaces script(faces);
    return roll(parsed.expression, script.draw());
}

QJsonObject dataOf(const LogEntry& entry)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(entry.data.toUtf8(), &error);
    // qFail records the failure but does not leave the function. The caller then goes on with an
    // empty object, which is what object() returns for a document that holds none.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        QTest::qFail("the data is no JSON object", __FILE__, __LINE__);
    return document.object();
}
} // namespace

class TestNotationLogEntry : public QObject
{
    Q_OBJECT

private slots:
    void singleRoll();
    void repeatedRoll();
    void marksOfEveryKind();
    void cappedExplosions();
};

void TestNotationLogEntry::singleRoll()
{
    // The capital D, the stray blanks and the line break show the two spellings kept: the text as
    // typed with each run of blanks made one space, and the canonical form in lower case without
    // blanks.
    const LogEntry entry = NotationLog::entry(rolled(" 4D6 kh3 +\n2 ", {6, 5, 3, 1}));
    QCOMPARE(entry.tool, QStringLiteral("notation"));
    QCOMPARE(entry.tool, QString(NotationLog::kTool));
    QCOMPARE(entry.summary, QStringLiteral("4D6 kh3 + 2: 6, 5, 3, dropped 1; total 16"));
    QCOMPARE(entry.detail, (QStringList{QStringLiteral("Expression: 4D6 kh3 + 2"),
                                        QStringLiteral("4D6 kh3: 6, 5, 3, dropped 1"), QStringLiteral("Total: 16")}));

    const QJsonObject data = dataOf(entry);
    QCOMPARE(data.value(NotationKeys::kExpression).toString(), QStringLiteral("4D6 kh3 + 2"));
    QCOMPARE(data.value(NotationKeys::kCanonical).toString(), QStringLiteral("4d6kh3+2"));
    QCOMPARE(data.value(NotationKeys::kRepeats).toInt(), 1);
    // Three kept dice give 3 to 18 and the 2 is added, hence 5 to 20. The faces give 6 + 5 + 3 + 2
    // = 16.
    QCOMPARE(data.value(NotationKeys::kMinimum).toInt(), 5);
    QCOMPARE(data.value(NotationKeys::kMaximum).toInt(), 20);
    QCOMPARE(data.value(NotationKeys::kTotal).toInt(), 16);
    QCOMPARE(data.value(NotationKeys::kTotals).toArray(), QJsonArray{16});
    // The key is left out when nothing was capped, just as a die lists only the marks that apply
    // to it.
    QVERIFY(!data.contains(NotationKeys::kCapped));
    const QJsonArray rolls = data.value(NotationKeys::kRolls).toArray();
    QCOMPARE(rolls.size(), 1);
    const QJsonObject term = rolls.at(0).toObject().value(NotationKeys::kTerms).toArray().at(0).toObject();
    QCOMPARE(term.value(NotationKeys::kTerm).toString(), QStringLiteral("4D6 kh3"));
    QCOMPARE(term.value(NotationKeys::kValue).toInt(), 14);
    const QJsonArray dice = term.value(NotationKeys::kDice).toArray();
    QCOMPARE(dice.size(), 4);
    QCOMPARE(dice.at(0).toObject(), (QJsonObject{{NotationKeys::kValue, 6}}));
    QCOMPARE(dice.at(3).toObject(), (QJsonObject{{NotationKeys::kValue, 1}, {NotationKeys::kDropped, true}}));
    QVERIFY(!entry.data.contains(QLatin1Char('\n')));
}

void TestNotationLogEntry::repeatedRoll()
{
    const LogEntry entry = NotationLog::entry(rolled("3#1d6+1", {2, 6, 4}));
    QCOMPARE(entry.summary, QStringLiteral("3#1d6+1: totals 3, 7, 5"));
    QCOMPARE(entry.detail, (QStringList{QStringLiteral("Expression: 3#1d6+1"), QStringLiteral("Roll 1: 2; total 3"),
                                        QStringLiteral("Roll 2: 6; total 7"), QStringLiteral("Roll 3: 4; total 5"),
                                        QStringLiteral("Totals: 3, 7, 5")}));
    const QJsonObject data = dataOf(entry);
    // The canonical form leaves out the 3# prefix; the number of repeats carries it instead.
    QCOMPARE(data.value(NotationKeys::kCanonical).toString(), QStringLiteral("1d6+1"));
    QCOMPARE(data.value(NotationKeys::kRepeats).toInt(), 3);
    // The single total is that of the first repetition, 2 + 1 = 3, while the list of totals holds
    // all three.
    QCOMPARE(data.value(NotationKeys::kTotal).toInt(), 3);
    QCOMPARE(data.value(NotationKeys::kTotals).toArray(), (QJsonArray{3, 7, 5}));
    QCOMPARE(data.value(NotationKeys::kRolls).toArray().size(), 3);
}

void TestNotationLogEntry::marksOfEveryKind()
{
    // The first die rolls 1, is rerolled to 10 and explodes into a 2; the second die is 8. Keeping
    // two drops the 2, so it counts as no failure although f2 matches it, and 10 and 8 make two
    // successes. The last die compounds 6 and 3 to 9, for a total of 2 + 9 = 11.
    const LogEntry entry = NotationLog::entry(rolled("2d10r1!>9kh2>=7f2+1d6!!", {1, 10, 2, 8, 6, 3}));
    QCOMPARE(entry.summary, QStringLiteral("2d10r1!>9kh2>=7f2+1d6!!: 2d10r1!>9kh2>=7f2: 10 (rerolled 1) exploded "
                                           "success, dropped 2, 8 success; 1d6!!: 9 (6+3); total 11"));
    const QJsonObject data = dataOf(entry);
    const QJsonArray terms =
        data.value(NotationKeys::kRolls).toArray().at(0).toObject().value(NotationKeys::kTerms).toArray();
    const QJsonArray dice = terms.at(0).toObject().value(NotationKeys::kDice).toArray();
    QCOMPARE(dice.at(0).toObject(), (QJsonObject{{NotationKeys::kValue, 10},
                                                 {NotationKeys::kRerolled, QJsonArray{1}},
                                                 {NotationKeys::kExploded, true},
                                                 {NotationKeys::kSuccess, true}}));
    QCOMPARE(dice.at(1).toObject(),
             (QJsonObject{{NotationKeys::kValue, 2}, {NotationKeys::kAdded, true}, {NotationKeys::kDropped, true}}));
    // A compounded die is one entry with its parts listed. It bears the exploded mark here, while
    // the summary shows just the sum and its parts.
    const QJsonObject compounded = terms.at(1).toObject().value(NotationKeys::kDice).toArray().at(0).toObject();
    QCOMPARE(compounded, (QJsonObject{{NotationKeys::kValue, 9},
                                      {NotationKeys::kParts, QJsonArray{6, 3}},
                                      {NotationKeys::kExploded, true}}));
    QCOMPARE(data.value(NotationKeys::kTotal).toInt(), 11);
}

void TestNotationLogEntry::cappedExplosions()
{
    // A d2 explodes on 2, so a run of twos would never end by itself. The first die and its 100
    // explosions give 101 dice of 2, which is 202.
    const LogEntry entry = NotationLog::entry(rolled("1d2!", QList<int>(kMaxExplosions + 1, 2)));
    QVERIFY(entry.detail.contains(QStringLiteral("Explosions capped at 100")));
    const QJsonObject data = dataOf(entry);
    QVERIFY(data.value(NotationKeys::kCapped).toBool());
    const QJsonObject term = data.value(NotationKeys::kRolls)
                                 .toArray()
                                 .at(0)
                                 .toObject()
                                 .value(NotationKeys::kTerms)
                                 .toArray()
                                 .at(0)
                                 .toObject();
    // The mark is set on the whole roll, on the term and on the last die, where the explosions
    // stopped.
    QVERIFY(term.value(NotationKeys::kCapped).toBool());
    QCOMPARE(term.value(NotationKeys::kDice).toArray().last().toObject().value(NotationKeys::kCapped).toBool(), true);
    QCOMPARE(data.value(NotationKeys::kTotal).toInt(), 202);
}

QTEST_GUILESS_MAIN(TestNotationLogEntry)
#include "tst_notationlogentry.moc"
