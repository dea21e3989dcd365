// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/LogText.h"

#include "log/LogTools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
LogEntry awkward()
{
    return {.id = 7,
            .time = QDateTime(QDate(2026, 5, 1), QTime(20, 15, 3), Qt::UTC),
            .tool = QStringLiteral("weapon"),
            .summary = QStringLiteral("Grog, \"the\" {Bane}: Int 15, Chaotic *good*"),
            .detail = {QStringLiteral("Name: Grog, \"the\" {Bane}"), QStringLiteral("  Ego: 12 | <b>"),
                       QStringLiteral("Déjà vu, naïve")},
            .note = QStringLiteral("line one\nline two, with \"quotes\""),
            .session = QStringLiteral("Night #1 [keep]"),
            .data = QStringLiteral("{\"name\":\"Grog\",\"paths\":[]}")};
}

// A minimal RFC 4180 reader: the rows and fields as written.
QList<QStringList> readCsv(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            row << field;
            rows << row;
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return rows;
}
} // namespace

class TestLogText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void csvReadsBack();
    void jsonReadsBack();
    void markdownEscapes();
};

void TestLogText::initTestCase()
{
    // The log knows a tool's name only once the tool has made itself known.
    LogTools::add(QStringLiteral("weapon"), QStringLiteral("Weapon"));
}

void TestLogText::csvReadsBack()
{
    const LogEntry entry = awkward();
    const QByteArray bytes = LogText::csv({entry});
    QVERIFY(bytes.endsWith("\r\n"));
    const QList<QStringList> rows = readCsv(QString::fromUtf8(bytes));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0], (QStringList{QStringLiteral("time"), QStringLiteral("session"), QStringLiteral("tool"),
                                   QStringLiteral("summary"), QStringLiteral("detail"), QStringLiteral("note")}));
    QCOMPARE(rows[1].size(), 6);
    QCOMPARE(rows[1][0], entry.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    QCOMPARE(rows[1][1], entry.session);
    QCOMPARE(rows[1][2], QStringLiteral("Weapon"));
    QCOMPARE(rows[1][3], entry.summary);
    QCOMPARE(rows[1][4], entry.detail.join(QLatin1Char('\n')));
    QCOMPARE(rows[1][5], entry.note);
}

void TestLogText::jsonReadsBack()
{
    LogEntry second = awkward();
    second.id = 8;
    second.time = second.time.addSecs(60);
    second.tool = QStringLiteral("dice");
    // Given newest first as the list holds them, written oldest first.
    const QJsonArray array = QJsonDocument::fromJson(LogText::json({second, awkward()})).array();
    QCOMPARE(array.size(), 2);
    const QJsonObject first = array[0].toObject();
    QCOMPARE(first.value(QStringLiteral("time")).toString(), QStringLiteral("2026-05-01T20:15:03.000Z"));
    QCOMPARE(first.value(QStringLiteral("tool")).toString(), QStringLiteral("weapon"));
    QCOMPARE(first.value(QStringLiteral("summary")).toString(), awkward().summary);
    QCOMPARE(first.value(QStringLiteral("detail")).toVariant().toStringList(), awkward().detail);
    QCOMPARE(first.value(QStringLiteral("note")).toString(), awkward().note);
    QCOMPARE(first.value(QStringLiteral("session")).toString(), awkward().session);
    QCOMPARE(first.value(QStringLiteral("data")).toObject().value(QStringLiteral("name")).toString(),
             QStringLiteral("Grog"));
    QCOMPARE(array[1].toObject().value(QStringLiteral("tool")).toString(), QStringLiteral("dice"));
}

void TestLogText::markdownEscapes()
{
    const QString text = QString::fromUtf8(LogText::markdown({awkward()}));
    QVERIFY2(text.contains(QStringLiteral("## Night \\#1 \\[keep\\]\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Grog, \"the\" \\{Bane\\}: Int 15, Chaotic \\*good\\*")), qPrintable(text));
    // The note stays on its line; the detail is an indented block with its lines as they are.
    QVERIFY2(text.contains(QStringLiteral("*line one line two, with \"quotes\"*")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\n        Ego: 12 | <b>\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\n      Déjà vu, naïve\n")), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestLogText)
#include "tst_logtext.moc"
