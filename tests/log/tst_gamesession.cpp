// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/GameSession.h"

#include <QTest>

namespace {
// Local times, as the game master's clock shows them.
QDateTime local(int day, int hour, int minute = 0, int second = 0)
{
    // Built from a local time and then converted to UTC, so the store-side value is UTC while the
    // expected names follow the local date. local(7, 19) is 19:00 on 7 March wherever the test
    // runs.
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second), Qt::LocalTime).toUTC();
}
} // namespace

// Each row of place() restores a session as an earlier run left it and places one entry. The other
// test goes through start() and place() on a single object, where each call depends on the one
// before.
class TestGameSession : public QObject
{
    Q_OBJECT

private slots:
    void place_data();
    void place();
    void namedAndDatedSessions();
};

void TestGameSession::place_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("named");
    QTest::addColumn<QDateTime>("last");
    QTest::addColumn<QDateTime>("next");
    QTest::addColumn<QString>("expected");

    const QString night = QStringLiteral("2026-03-07");
    QTest::newRow("the first entry names it by its local date")
        << QString() << false << QDateTime() << local(7, 19) << night;
    QTest::newRow("past midnight it goes on") << night << false << local(7, 19) << local(8, 1) << night;
    QTest::newRow("7:59:59 later it goes on") << night << false << local(7, 19) << local(8, 2, 59, 59) << night;
    QTest::newRow("8 hours later a new one begins")
        << night << false << local(7, 19) << local(8, 3) << QStringLiteral("2026-03-08");
    // The gap counts in both directions: an entry 7:59:59 before the last one still belongs to its
    // session, even though the session's name is then the later date.
    QTest::newRow("7:59:59 earlier it goes on")
        << QStringLiteral("2026-03-08") << false << local(8, 2, 59, 59) << local(7, 19) << QStringLiteral("2026-03-08");
    QTest::newRow("8 hours earlier a new one begins")
        << QStringLiteral("2026-03-08") << false << local(8, 3) << local(7, 19) << night;
    // 7 March plus 44 days is 20 April, so the last entry lies far ahead of the next one.
    QTest::newRow("after an entry made with the clock weeks ahead a new one begins")
        << QStringLiteral("2026-04-20") << false << local(7, 19).addDays(44) << local(7, 19) << night;
    QTest::newRow("a named session goes on across any gap") << QStringLiteral("The Sunken Keep") << true << local(1, 20)
                                                            << local(7, 19) << QStringLiteral("The Sunken Keep");
}

void TestGameSession::place()
{
    QFETCH(QString, current);
    QFETCH(bool, named);
    QFETCH(QDateTime, last);
    QFETCH(QDateTime, next);
    QFETCH(QString, expected);
    GameSession session;
    session.restore(current, named, last);
    QCOMPARE(session.place(next), expected);
    QCOMPARE(session.name(), expected);
    // The last entry becomes the one just placed, even when its time is earlier than the one
    // before.
    QCOMPARE(session.lastEntry(), next);
}

void TestGameSession::namedAndDatedSessions()
{
    GameSession session;
    QVERIFY(session.name().isEmpty());
    session.start(QStringLiteral("  The Sunken Keep "));
    QCOMPARE(session.name(), QStringLiteral("The Sunken Keep"));
    QVERIFY(session.named());
    QCOMPARE(session.place(local(7, 19)), QStringLiteral("The Sunken Keep"));
    // An empty name goes back to sessions by date.
    session.start(QString());
    QVERIFY(!session.named());
    // Only an hour after the entry placed under the name, yet the session gets a date name,
    // because start() with an empty name ended the named one. The entry two days later then begins
    // another.
    QCOMPARE(session.place(local(7, 20)), QStringLiteral("2026-03-07"));
    QCOMPARE(session.place(local(9, 20)), QStringLiteral("2026-03-09"));
}

QTEST_GUILESS_MAIN(TestGameSession)
#include "tst_gamesession.moc"
