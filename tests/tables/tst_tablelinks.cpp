// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableLinks.h"

#include "TextLiterals.h"
#include <QHash>

#include <QTest>

using namespace Tables;

namespace {
// Checks how links in double square brackets are found in a text, turned from names into ids for
// keeping, and turned back into names for showing. A small fixed map of names to ids serves as the
// set of known tables. The lookups over it are handed to the functions under test, which learn
// from an empty answer that a table is unknown. The two conversions run as a round trip, so the
// text shown first must come back exactly.
const QHash<QString, QString> kIds = {
    {QStringLiteral("Weather"), QStringLiteral("w-1")},
    {QStringLiteral("Goblin pockets"), QStringLiteral("g-2")},
    {QStringLiteral("100 Rumours"), QStringLiteral("r-3")},
};

QString idOf(const QString& name)
{
    // An unknown name gives an empty string. That is how "Fog" comes to stay as written and to be
    // listed as missing.
    return kIds.value(name);
}

QString nameOf(const QString& id)
{
    // QHash::key searches by value and returns one matching key, so two names must not share an
    // id, or the way back could give the wrong name.
    return kIds.key(id);
}
} // namespace

class TestTableLinks : public QObject
{
    Q_OBJECT

private slots:
    void readsLinks_data();
    void readsLinks();
    void keptByIdAndShownByName_data();
    void keptByIdAndShownByName();
    void missingNamesAreListed();
};

void TestTableLinks::readsLinks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found"); // count|target per link

    QTest::newRow("one link") << "A storm: [[Weather]]."_q << QStringList{"|Weather"_q};
    QTest::newRow("a count") << "[[2d4 Goblin pockets]]"_q << QStringList{"2d4|Goblin pockets"_q};
    QTest::newRow("a number count") << "[[3 Weather]]"_q << QStringList{"3|Weather"_q};
    // The whole name is known, so 100 stays part of the target and the count is empty. "3 Weather"
    // is not a known name, so there the 3 becomes the count.
    QTest::newRow("a name that begins with a number") << "[[100 Rumours]]"_q << QStringList{"|100 Rumours"_q};
    QTest::newRow("a first word that is no notation") << "[[Old Weather]]"_q << QStringList{"|Old Weather"_q};
    QTest::newRow("two links") << "[[Weather]] and [[d2 Weather]]"_q << QStringList{"|Weather"_q, "d2|Weather"_q};
    QTest::newRow("unclosed") << "[[Weather"_q << QStringList{};
    QTest::newRow("empty") << "[[ ]] x"_q << QStringList{};
    // The first pair of brackets has no end of its own, so only the inner link counts and "a" is
    // plain text.
    QTest::newRow("innermost of nested brackets") << "[[a [[Weather]]"_q << QStringList{"|Weather"_q};
}

void TestTableLinks::readsLinks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    QStringList read;
    // The callback says which full names exist, which is what settles whether a leading number is
    // a count.
    for (const Link& link : findLinks(text, [](const QString& name) { return kIds.contains(name); }))
        read << link.count + QLatin1Char('|') + link.target;
    QCOMPARE(read, found);
}

void TestTableLinks::keptByIdAndShownByName_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("kept");

    QTest::newRow("plain text") << "a rusty key"_q
                                << "a rusty key"_q;
    QTest::newRow("one link") << "Rain, then [[Weather]]"_q
                              << "Rain, then [[@w-1]]"_q;
    QTest::newRow("counted") << "[[2d4 Goblin pockets]] and [[Weather]]"_q
                             << "[[2d4 @g-2]] and [[@w-1]]"_q;
    QTest::newRow("a name with a number") << "[[100 Rumours]]"_q
                                          << "[[@r-3]]"_q;
}

void TestTableLinks::keptByIdAndShownByName()
{
    QFETCH(QString, shown);
    QFETCH(QString, kept);
    QStringList missing;
    QCOMPARE(withIds(shown, idOf, &missing), kept);
    QVERIFY(missing.isEmpty());
    QCOMPARE(withNames(kept, nameOf), shown);
}

void TestTableLinks::missingNamesAreListed()
{
    QStringList missing;
    // Fog is linked twice, once with a count, but listed once. Missing names keep the order of
    // their first link, and their links stay unchanged.
    QCOMPARE(withIds(QStringLiteral("[[Fog]], [[Weather]], [[2 Fog]], [[Hail]]"), idOf, &missing),
             QStringLiteral("[[Fog]], [[@w-1]], [[2 Fog]], [[Hail]]"));
    QCOMPARE(missing, (QStringList{QStringLiteral("Fog"), QStringLiteral("Hail")}));
    // A renamed or deleted table: its links read by the new name, or "?".
    QCOMPARE(
        withNames(QStringLiteral("[[@w-1]] [[2 @gone]]"),
                  [](const QString& id) { return id == QLatin1String("w-1") ? QStringLiteral("Sky") : QString(); }),
        QStringLiteral("[[Sky]] [[2 ?]]"));
}

// A QCoreApplication is enough here, so the test needs no display. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTableLinks)
#include "tst_tablelinks.moc"
