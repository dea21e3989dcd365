// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableLinks.h"

#include <QHash>
#include <QTest>

using namespace Tables;

namespace {
const QHash<QString, QString> kIds = {
    {QStringLiteral("Weather"), QStringLiteral("w-1")},
    {QStringLiteral("Goblin pockets"), QStringLiteral("g-2")},
    {QStringLiteral("100 Rumours"), QStringLiteral("r-3")},
};

QString idOf(const QString& name)
{
    return kIds.value(name);
}

QString nameOf(const QString& id)
{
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

    QTest::newRow("one link") << "A storm: [[Weather]]." << QStringList{"|Weather"};
    QTest::newRow("a count") << "[[2d4 Goblin pockets]]" << QStringList{"2d4|Goblin pockets"};
    QTest::newRow("a number count") << "[[3 Weather]]" << QStringList{"3|Weather"};
    QTest::newRow("a name that begins with a number") << "[[100 Rumours]]" << QStringList{"|100 Rumours"};
    QTest::newRow("a first word that is no notation") << "[[Old Weather]]" << QStringList{"|Old Weather"};
    QTest::newRow("two links") << "[[Weather]] and [[d2 Weather]]" << QStringList{"|Weather", "d2|Weather"};
    QTest::newRow("unclosed") << "[[Weather" << QStringList{};
    QTest::newRow("empty") << "[[ ]] x" << QStringList{};
    QTest::newRow("innermost of nested brackets") << "[[a [[Weather]]" << QStringList{"|Weather"};
}

void TestTableLinks::readsLinks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    QStringList read;
    for (const Link& link : findLinks(text, [](const QString& name) { return kIds.contains(name); }))
        read << link.count + QLatin1Char('|') + link.target;
    QCOMPARE(read, found);
}

void TestTableLinks::keptByIdAndShownByName_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("kept");

    QTest::newRow("plain text") << "a rusty key" << "a rusty key";
    QTest::newRow("one link") << "Rain, then [[Weather]]" << "Rain, then [[@w-1]]";
    QTest::newRow("counted") << "[[2d4 Goblin pockets]] and [[Weather]]" << "[[2d4 @g-2]] and [[@w-1]]";
    QTest::newRow("a name with a number") << "[[100 Rumours]]" << "[[@r-3]]";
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
    QCOMPARE(withIds(QStringLiteral("[[Fog]], [[Weather]], [[2 Fog]], [[Hail]]"), idOf, &missing),
             QStringLiteral("[[Fog]], [[@w-1]], [[2 Fog]], [[Hail]]"));
    QCOMPARE(missing, (QStringList{QStringLiteral("Fog"), QStringLiteral("Hail")}));
    // A renamed or deleted table: its links read by the new name, or "?".
    QCOMPARE(withNames(QStringLiteral("[[@w-1]] [[2 @gone]]"),
                       [](const QString& id) { return id == QLatin1String("w-1") ? QStringLiteral("Sky") : QString(); }),
             QStringLiteral("[[Sky]] [[2 ?]]"));
}

QTEST_GUILESS_MAIN(TestTableLinks)
#include "tst_tablelinks.moc"
