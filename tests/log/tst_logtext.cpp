// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/LogText.h"

#include "log/LogTools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
// Writes log entries as CSV, JSON and Markdown through LogText and checks the bytes against the
// entry they came from. The tests start from awkward(), whose values carry the characters these
// formats must quote or escape, and then change the fields they are about. CSV goes back through
// the small reader readCsv, JSON through QJsonDocument or LogText::readJson, while Markdown is
// searched for exact pieces of text. The tool's display name has to be registered in initTestCase
// before a CSV row is compared.
LogEntry awkward()
{
    // Designated initialisers must follow the order in which LogEntry declares its fields. The
    // second detail line begins with two blanks on purpose: markdownEscapes checks that they
    // survive on top of the block's own indent.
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
    // While this is set, commas and line breaks are part of the field instead of ending it.
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // A doubled quote inside a quoted field stands for one quote. For "a ""b""" the first
            // quote opens, each pair adds one quote and the last one closes, which gives a "b".
            // This test must come before the closing one, or the pair's first quote would end the
            // field.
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
            // Steps over the line feed of the pair, which would otherwise become the first
            // character of the next row. A lone CR or LF outside quotes is kept as text.
            ++i;
        } else {
            field += c;
        }
    }
    // A row is added only when its CR LF is met, so text after the last pair is dropped. That is
    // why csvReadsBack checks the ending before it counts rows.
    return rows;
}
} // namespace

// Qt Test runs the private slots in the order declared here, and calls a slot ending in _data
// first to supply the rows of the test it is named after.
class TestLogText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void csvReadsBack();
    void csvKeepsUserTextFromFormulas_data();
    void csvKeepsUserTextFromFormulas();
    void jsonReadsBack();
    void jsonReadInOrder();
    void markdownEscapes();
    void markdownNoteTrimmed_data();
    void markdownNoteTrimmed();
};

void TestLogText::initTestCase()
{
    // The log knows a tool's name only once the tool has made itself known.
    LogTools::add(QStringLiteral("weapon"), QStringLiteral("Weapon"), true);
}

void TestLogText::csvReadsBack()
{
    const LogEntry entry = awkward();
    const QByteArray bytes = LogText::csv({entry});
    // The last row needs its line ending as well, or readCsv would not return it.
    QVERIFY(bytes.endsWith("\r\n"));
    const QList<QStringList> rows = readCsv(QString::fromUtf8(bytes));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0], (QStringList{QStringLiteral("time"), QStringLiteral("session"), QStringLiteral("tool"),
                                   QStringLiteral("summary"), QStringLiteral("detail"), QStringLiteral("note")}));
    // The summary, detail and note all hold commas, so a value written without quotes would split
    // and give more than six fields. The check also guards the indexes used below.
    QCOMPARE(rows[1].size(), 6);
    // The entry's time is in UTC but the cell is in local time, so the expected text is converted
    // too and the test holds in any time zone. At two hours ahead of UTC the cell reads 2026-05-01
    // 22:15:03.
    QCOMPARE(rows[1][0], entry.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    QCOMPARE(rows[1][1], entry.session);
    // The cell shows the registered display name, not the key "weapon" held in the entry.
    QCOMPARE(rows[1][2], QStringLiteral("Weapon"));
    QCOMPARE(rows[1][3], entry.summary);
    QCOMPARE(rows[1][4], entry.detail.join(QLatin1Char('\n')));
    QCOMPARE(rows[1][5], entry.note);
}

void TestLogText::csvKeepsUserTextFromFormulas_data()
{
    // The first four columns are put into an entry; the last holds three of the cells expected
    // back. An apostrophe in front of a cell makes a spreadsheet take it as text.
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QStringList>("cells"); // session, summary, note as written
    const QString plain = QStringLiteral("Night 1");
    QTest::newRow("a weapon's name") << QStringLiteral("weapon") << QStringLiteral("=HYPERLINK(\"x\"): Int 12") << plain
                                     << QString()
                                     << QStringList{plain, QStringLiteral("'=HYPERLINK(\"x\"): Int 12"), QString()};
    QTest::newRow("a note") << QStringLiteral("dice") << QStringLiteral("1d4: 3") << plain
                            << QStringLiteral("+1 for Grog")
                            << QStringList{plain, QStringLiteral("1d4: 3"), QStringLiteral("'+1 for Grog")};
    // The note loses its leading blanks before its first character is judged, so "  -2 for Grog"
    // is written as '-2 for Grog.
    QTest::newRow("a note after its blanks")
        << QStringLiteral("dice") << QStringLiteral("1d4: 3") << plain << QStringLiteral("  -2 for Grog")
        << QStringList{plain, QStringLiteral("1d4: 3"), QStringLiteral("'-2 for Grog")};
    QTest::newRow("a session's name") << QStringLiteral("morale") << QStringLiteral("Morale 15, +0: rolled 9, True")
                                      << QStringLiteral("@night") << QString()
                                      << QStringList{QStringLiteral("'@night"),
                                                     QStringLiteral("Morale 15, +0: rolled 9, True"), QString()};
    // The same leading minus would gain an apostrophe in a weapon's summary. A dice summary is
    // left as it is, so the tool decides as well as the first character.
    QTest::newRow("a negative dice count is the program's own")
        << QStringLiteral("dice") << QStringLiteral("-3d6: 1, 2") << plain << QString()
        << QStringList{plain, QStringLiteral("-3d6: 1, 2"), QString()};
}

void TestLogText::csvKeepsUserTextFromFormulas()
{
    QFETCH(QString, tool);
    QFETCH(QString, summary);
    QFETCH(QString, session);
    QFETCH(QString, note);
    QFETCH(QStringList, cells);
    LogEntry entry = awkward();
    entry.tool = tool;
    entry.summary = summary;
    entry.session = session;
    entry.note = note;
    // The detail starts with a minus and is still expected back without an apostrophe.
    entry.detail = {QStringLiteral("-1 to each die")};
    const QList<QStringList> rows = readCsv(QString::fromUtf8(LogText::csv({entry})));
    QCOMPARE(rows.size(), 2);
    // Columns 1, 3 and 5 are session, summary and note, in the order the data rows list them. Row
    // 0 is the header.
    QCOMPARE((QStringList{rows[1][1], rows[1][3], rows[1][5]}), cells);
    QCOMPARE(rows[1][4], QStringLiteral("-1 to each die"));
    // Each character a spreadsheet reads as the start of a formula.
    for (const QString& start : {QStringLiteral("="), QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("@"),
                                 QStringLiteral("\t"), QStringLiteral("\r")})
        QCOMPARE(LogText::spreadsheetText(start + QStringLiteral("x")),
                 QLatin1Char('\'') + start + QStringLiteral("x"));
    // Only the first character counts, so an equals sign further in changes nothing, and empty
    // text stays empty.
    QCOMPARE(LogText::spreadsheetText(QStringLiteral("x=1")), QStringLiteral("x=1"));
    QCOMPARE(LogText::spreadsheetText(QString()), QString());
}

void TestLogText::jsonReadInOrder()
{
    LogEntry later = awkward();
    later.summary = QStringLiteral("written second, clock behind");
    // The second entry is dated three days before the first, so sorting by time anywhere on the
    // way would swap them and fail the comparisons.
    later.time = later.time.addDays(-3);
    const QList<LogEntry> given = {awkward(), later};
    const std::optional<QList<LogEntry>> read = LogText::readJson(LogText::jsonInOrder(given));
    // QVERIFY leaves the test when it fails, so the optional is not dereferenced without a value.
    QVERIFY(read);
    QCOMPARE(read->size(), 2);
    for (int k = 0; k < 2; ++k) {
        QCOMPARE(read->at(k).summary, given.at(k).summary);
        QCOMPARE(read->at(k).time, given.at(k).time);
        QCOMPARE(read->at(k).detail, given.at(k).detail);
        QCOMPARE(read->at(k).session, given.at(k).session);
        QCOMPARE(read->at(k).note, given.at(k).note);
        QCOMPARE(read->at(k).data, given.at(k).data);
    }
    // Of the three items, the first has a time that is no date and the second is a bare number.
    // Both are counted as skipped and the third is still returned, so one bad item doesn't refuse
    // the whole array.
    int skipped = 0;
    const std::optional<QList<LogEntry>> partly =
        LogText::readJson("[{\"time\": \"now\", \"tool\": \"dice\", \"summary\": \"x\"}, 3, "
                          "{\"time\": \"2026-05-01T20:15:03.000Z\", \"tool\": \"dice\", \"summary\": \"kept\"}]",
                          nullptr, &skipped);
    QVERIFY(partly);
    QCOMPARE(partly->size(), 1);
    QCOMPARE(skipped, 2);
    QString error;
    // The top level has to be an array; a lone object gives no list and a reason in error.
    QVERIFY(!LogText::readJson("{\"time\": 1}", &error));
    QVERIFY(!error.isEmpty());
    // One byte over the limit is refused for its size. Blanks alone would fail as JSON too, so the
    // message is checked for the word "larger".
    QVERIFY(!LogText::readJson(QByteArray(LogText::kMaxJsonBytes + 1, ' '), &error));
    QVERIFY2(error.contains(QStringLiteral("larger")), qPrintable(error));
}

void TestLogText::jsonReadsBack()
{
    LogEntry second = awkward();
    second.id = 8;
    // A minute later than the first entry, which makes this one the newer of the two.
    second.time = second.time.addSecs(60);
    second.tool = QStringLiteral("dice");
    // Given newest first as the list holds them, written oldest first.
    const QJsonArray array = QJsonDocument::fromJson(LogText::json({second, awkward()})).array();
    QCOMPARE(array.size(), 2);
    const QJsonObject first = array[0].toObject();
    // JSON keeps the time in UTC with milliseconds, unlike the local time of the CSV cell.
    QCOMPARE(first.value(QStringLiteral("time")).toString(), QStringLiteral("2026-05-01T20:15:03.000Z"));
    QCOMPARE(first.value(QStringLiteral("tool")).toString(), QStringLiteral("weapon"));
    QCOMPARE(first.value(QStringLiteral("summary")).toString(), awkward().summary);
    QCOMPARE(first.value(QStringLiteral("detail")).toVariant().toStringList(), awkward().detail);
    QCOMPARE(first.value(QStringLiteral("note")).toString(), awkward().note);
    QCOMPARE(first.value(QStringLiteral("session")).toString(), awkward().session);
    // The data string is written as a nested object, so its members can be read without parsing a
    // second time.
    QCOMPARE(first.value(QStringLiteral("data")).toObject().value(QStringLiteral("name")).toString(),
             QStringLiteral("Grog"));
    QCOMPARE(array[1].toObject().value(QStringLiteral("tool")).toString(), QStringLiteral("dice"));
}

void TestLogText::markdownEscapes()
{
    const QString text = QString::fromUtf8(LogText::markdown({awkward()}));
    // The session's name becomes a heading. Each doubled backslash in the literal is a single one
    // in the output.
    QVERIFY2(text.contains(QStringLiteral("## Night \\#1 \\[keep\\]\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Grog, \"the\" \\{Bane\\}: Int 15, Chaotic \\*good\\*")), qPrintable(text));
    // The note stays on its line; the detail is an indented block with its lines as they are.
    QVERIFY2(text.contains(QStringLiteral("*line one line two, with \"quotes\"*")), qPrintable(text));
    // Eight blanks: six of indent and the two the detail line has itself. The bar and the tag are
    // not escaped here.
    QVERIFY2(text.contains(QStringLiteral("\n        Ego: 12 | <b>\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\n      Déjà vu, naïve\n")), qPrintable(text));
}

void TestLogText::markdownNoteTrimmed_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("line");
    // Markdown does not read an asterisk followed by a blank as the start of emphasis, so blanks
    // left at the ends would show the asterisks themselves.
    QTest::newRow("blanks at both ends") << QStringLiteral("  Grog's roll ") << QStringLiteral("\n  *Grog's roll*\n");
    QTest::newRow("a line break at its end") << QStringLiteral("Grog\n") << QStringLiteral("\n  *Grog*\n");
    // An empty expected line means that no note line may be written at all.
    QTest::newRow("only blanks") << QStringLiteral(" \t ") << QString();
}

void TestLogText::markdownNoteTrimmed()
{
    QFETCH(QString, note);
    QFETCH(QString, line);
    LogEntry entry = awkward();
    entry.note = note;
    const QString text = QString::fromUtf8(LogText::markdown({entry}));
    // Every text contains the empty string, so this case needs its own check. The asterisks in the
    // summary don't match, since each has a backslash before it.
    if (line.isEmpty())
        QVERIFY2(!text.contains(QStringLiteral("  *")), qPrintable(text));
    else
        QVERIFY2(text.contains(line), qPrintable(text));
}

// Runs with a core application alone, since nothing here needs a display.
QTEST_GUILESS_MAIN(TestLogText)
#include "tst_logtext.moc"
