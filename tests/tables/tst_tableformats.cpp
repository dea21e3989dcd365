// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableFormats.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Tables;

// Lets Format be a column of test data. The macro specialises a Qt template, so it has to stand
// outside the unnamed namespace below.
Q_DECLARE_METATYPE(Tables::Format)

namespace {
// Reads a sample file from the folder the build passes in as a string literal. A file that cannot
// be opened gives empty bytes instead of failing here, so the caller has to check the import's
// result.
QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(TABLES_TEST_DATA "/") + QString::fromUtf8(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A ranged table with texts that every format must escape, and links.
ExchangedTable oddTexts()
{
    ExchangedTable exchanged;
    Table& table = exchanged.table;
    table.id = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    table.name = QStringLiteral("Odd | names, \"quoted\" # Ünïcödé");
    table.formula = QStringLiteral("1d20");
    // The rows cover 1 to 20 without a hole. Among them are quotes and commas for CSV, a pipe and
    // a line break for Markdown, a literal <br> that must not come back as a line break,
    // characters that take two UTF-16 units each, texts that a spreadsheet would run as formulas,
    // and an empty text.
    table.rows = {
        {1, 2, 1, QStringLiteral("Quotes \"like this\", commas, and a | pipe")},
        {3, 3, 1, QStringLiteral("Two\nlines")},
        {4, 5, 1, QStringLiteral("<b>x</b> stays text, so does <br> and &amp;")},
        {6, 9, 1, QString::fromUtf8("Ünïcödé ✓ 龍 𝔡𝔯𝔞𝔤𝔬𝔫")},
        {10, 12, 1, QStringLiteral("=SUM(A1:A3) and @me")},
        {13, 13, 1, QStringLiteral("-12 gold, +1 sword")},
        {14, 16, 1, QStringLiteral("Roll [[Weather]] then [[2d4 Goblin pockets]]")},
        {17, 19, 1, QStringLiteral("back\\slash \\| *star* _under_ `code` [x](y) #tag ==mark== $5 %% ~~s~~")},
        {20, 20, 1, QString()},
    };
    // The texts hold links by name, and this map gives the id behind each name. Its keys have to
    // match the names in the rows, without the count: "2d4 Goblin pockets" is listed as "Goblin
    // pockets".
    exchanged.linkIds = {{QStringLiteral("Weather"), QStringLiteral("w-1")},
                         {QStringLiteral("Goblin pockets"), QStringLiteral("g-2")}};
    return exchanged;
}

// A weighted table has no formula and leaves its ranges at 0 to 0. The weights 3, 1 and 1 add up
// to 5, which the export to a RollTable turns into 1d5.
ExchangedTable weightedDeck()
{
    ExchangedTable exchanged;
    Table& table = exchanged.table;
    table.id = QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7");
    table.name = QStringLiteral("Pockets");
    table.weighted = true;
    table.deck = true;
    table.rows = {
        {0, 0, 3, QStringLiteral("Lint")}, {0, 0, 1, QStringLiteral("A tooth")}, {0, 0, 1, QStringLiteral("A key")}};
    return exchanged;
}

// 1d9-5 runs from -4 to 4, which the three rows cover exactly. The range -4 to -1 tests that a
// minus sign is told apart from the dash between two ends. There is no id and no link, so each
// format can keep the whole table.
ExchangedTable negativeRanges()
{
    ExchangedTable exchanged;
    exchanged.table.name = QStringLiteral("Fate");
    exchanged.table.formula = QStringLiteral("1d9-5");
    exchanged.table.rows = {
        {-4, -1, 1, QStringLiteral("Bad")}, {0, 0, 1, QStringLiteral("Even")}, {1, 4, 1, QStringLiteral("Good")}};
    return exchanged;
}

// What a format keeps of a table: the id and the links' ids only in our JSON.
ExchangedTable keptBy(ExchangedTable exchanged, Format format)
{
    // Only the expected table is trimmed. The exported one still has its ids, so the round trip
    // also shows that the other formats bring none back.
    if (format != Format::Json) {
        exchanged.table.id.clear();
        exchanged.linkIds.clear();
    }
    return exchanged;
}

// Writes a table as lines of text so that a failed comparison prints something readable. The
// links' ids are not part of it and have to be compared separately.
QString shown(const ExchangedTable& exchanged)
{
    const Table& t = exchanged.table;
    QString out = QStringLiteral("%1|%2|%3|w%4|d%5|").arg(t.id, t.name, t.formula).arg(t.weighted).arg(t.deck);
    // The text goes in last because arg() searches the whole string for markers: a percent sign in
    // a text put in earlier could be taken for one.
    for (const Row& row : t.rows)
        out += QStringLiteral("\n  %1..%2 x%3 %4").arg(row.low).arg(row.high).arg(row.weight).arg(row.text);
    return out;
}

QByteArray csvLines(int rows)
{
    QByteArray bytes("d100,text\n");
    for (int k = 1; k <= rows; ++k)
        bytes += QByteArray::number(k) + ",Row " + QByteArray::number(k) + '\n';
    return bytes;
}
} // namespace

// Tests the four file formats in both directions. Most cases export a table and import the bytes
// again, others pin the exact bytes written, and the rest feed hand-written files to the import
// and check the result or the error. Each slot ending in _data supplies the cases of the slot
// named without it. The limits are tested on both sides: the largest input that passes and the
// smallest that is refused.
class TestTableFormats : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void csvGuardsFormulasInTextsOnly();
    void markdownEscapesMarkupAndKeepsLinks();
    void readsMarkdownNotes();
    void readsFoundryFixtures();
    void foundryWeightedExport();
    void acceptsByteOrderMark_data();
    void acceptsByteOrderMark();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void sizeLimit_data();
    void sizeLimit();
    void rowLimit();
    void textLimit();
    void jsonFollowsItsSchema();
    void formatOf_data();
    void formatOf();
    void fileNameFor_data();
    void fileNameFor();
};

void TestTableFormats::roundTrip_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QList<ExchangedTable>>("tables");

    // The first entry spells out std::pair and the others take their type from it. The names decay
    // to C strings, which the %s of addRow needs.
    for (const auto& [name, format] : {std::pair{"CSV", Format::Csv},
                                       {"Markdown", Format::Markdown},
                                       {"RollTable", Format::Foundry},
                                       {"own JSON", Format::Json}}) {
        QTest::addRow("%s: odd texts and links", name) << format << QList<ExchangedTable>{oddTexts()};
        QTest::addRow("%s: a weighted deck", name) << format << QList<ExchangedTable>{weightedDeck()};
        QTest::addRow("%s: negative ranges", name) << format << QList<ExchangedTable>{negativeRanges()};
        // A CSV file holds one table, so the case with several is left out for it.
        if (format != Format::Csv)
            QTest::addRow("%s: several tables", name)
                << format << QList<ExchangedTable>{oddTexts(), weightedDeck(), negativeRanges()};
    }
}

// Exports the tables, imports the bytes and expects the same tables in the same order, less what
// the format cannot hold.
void TestTableFormats::roundTrip()
{
    QFETCH(Format, format);
    QFETCH(QList<ExchangedTable>, tables);
    const QByteArray bytes = exportTables(tables, format);
    // The last argument is the name for a table whose file gives none. CSV has no place for a
    // name, so without it the CSV cases would come back under another name.
    const Imported imported = importTables(bytes, format, tables.first().table.name);
    // On failure the exported bytes are printed after the error, since the line or path in the
    // error refers to them.
    QVERIFY2(imported.ok(), qPrintable(imported.error + QLatin1Char('\n') + QString::fromUtf8(bytes)));
    QCOMPARE(imported.tables.size(), tables.size());
    for (qsizetype k = 0; k < tables.size(); ++k) {
        const ExchangedTable expected = keptBy(tables.at(k), format);
        QCOMPARE(shown(imported.tables.at(k)), shown(expected));
        QCOMPARE(imported.tables.at(k).linkIds, expected.linkIds);
        // The comparisons above give readable output. This one also covers any field that shown()
        // leaves out.
        QVERIFY(imported.tables.at(k) == expected);
    }
}

// A text that begins like a spreadsheet formula gets an apostrophe in front, and the round trip
// shows that the import takes it off again. Ranges and weights must stay as they are. The patterns
// include the line ends on both sides, so they match whole lines.
void TestTableFormats::csvGuardsFormulasInTextsOnly()
{
    const QString csv = QString::fromUtf8(exportTables({oddTexts()}, Format::Csv));
    QVERIFY(csv.startsWith(QLatin1String("1d20,text\r\n")));
    QVERIFY(csv.contains(QString::fromUtf8("\r\n10–12,'=SUM(A1:A3) and @me\r\n")));
    // The text holds a comma and therefore needs quotes as well. The apostrophe goes inside them,
    // as the next check shows, because it belongs to the field's value.
    QVERIFY(csv.contains(QLatin1String("\r\n13,'-12 gold, +1 sword\r\n")) == false);
    QVERIFY(csv.contains(QLatin1String("\r\n13,\"'-12 gold, +1 sword\"\r\n")));
    QVERIFY(csv.contains(QString::fromUtf8("\r\n1–2,\"Quotes \"\"like this\"\", commas, and a | pipe\"\r\n")));
    const QString negative = QString::fromUtf8(exportTables({negativeRanges()}, Format::Csv));
    // A range that starts with a minus sign gets no apostrophe, or it would no longer read as a
    // range.
    QVERIFY(negative.contains(QString::fromUtf8("\r\n-4–-1,Bad\r\n")));
    // The headings carry what CSV has no other place for: "weight" in place of the formula marks a
    // weighted table, and "deck" in place of "text" marks one drawn without replacement.
    QVERIFY(
        QString::fromUtf8(exportTables({weightedDeck()}, Format::Csv)).startsWith(QLatin1String("weight,deck\r\n")));
    // Two tables do not fit in one CSV file, and the export answers with empty bytes rather than
    // writing just the first.
    QVERIFY(exportTables({oddTexts(), weightedDeck()}, Format::Csv).isEmpty());
}

// Markup in names and texts is escaped so that it shows as typed, but [[links]] are written bare
// so that they still work as links in the note.
void TestTableFormats::markdownEscapesMarkupAndKeepsLinks()
{
    const QString md = QString::fromUtf8(exportTables({oddTexts(), weightedDeck()}, Format::Markdown));
    // The formula becomes the heading of the first column, where the import finds it again.
    QVERIFY(
        md.startsWith(QString::fromUtf8("# Odd \\| names, \"quoted\" \\# Ünïcödé\n\n| 1d20 | Result |\n|---|---|\n")));
    // A table row must stay on one line, so a line break is written as <br>. A <br> that was typed
    // as text is escaped, as the next check shows, and so the import can tell the two apart.
    QVERIFY(md.contains(QLatin1String("| 3 | Two<br>lines |")));
    QVERIFY(md.contains(QString::fromUtf8("| 4–5 | \\<b\\>x\\</b\\> stays text, so does \\<br\\> and \\&amp; |")));
    QVERIFY(md.contains(QString::fromUtf8("| 14–16 | Roll [[Weather]] then [[2d4 Goblin pockets]] |")));
    // The sentence above the table holds the deck setting, and the heading "Weight" marks the
    // weights.
    QVERIFY(md.contains(QLatin1String("\n# Pockets\n\nDrawn without replacement.\n\n| Weight | Result |\n|---|---|\n"
                                      "| 3 | Lint |\n")));
}

// Reads a note written by hand, with prose between its tables and alignment colons in their rules.
void TestTableFormats::readsMarkdownNotes()
{
    // The heading nearest above the first table names it. The second table has only prose between
    // it and the first, so it takes the fallback name "fens".
    const QByteArray note = "# Fen notes\n\nSome prose first.\n\n"
                            "## Weather\n\n| d6 | Result | Notes |\n|:---|:---|---|\n| 1-3 | Rain | all day |\n"
                            "| 4-6 | Sun | |\n\nMore prose.\n\n"
                            "| d% | Find |\n| --- | --- |\n| 01-90 | Nothing |\n| 91-00 | **Gold** \\| silver |\n";
    const Imported imported = importTables(note, Format::Markdown, QStringLiteral("fens"));
    QVERIFY2(imported.ok(), qPrintable(imported.error));
    QCOMPARE(imported.tables.size(), 2);
    const Table& weather = imported.tables.at(0).table;
    QCOMPARE(weather.name, QStringLiteral("Weather"));
    QCOMPARE(weather.formula, QStringLiteral("d6"));
    // Further columns are joined to the text with "; ". The empty third cell of the second row
    // adds nothing, not even the separator.
    QCOMPARE(weather.rows, (QList<Row>{{1, 3, 1, QStringLiteral("Rain; all day")}, {4, 6, 1, QStringLiteral("Sun")}}));
    const Table& finds = imported.tables.at(1).table;
    QCOMPARE(finds.name, QStringLiteral("fens"));
    // 91-00 ends at 100. The escaped pipe loses its backslash, while the asterisks stay in the
    // text.
    QCOMPARE(finds.rows,
             (QList<Row>{{1, 90, 1, QStringLiteral("Nothing")}, {91, 100, 1, QStringLiteral("**Gold** | silver")}}));
}

void TestTableFormats::readsFoundryFixtures()
{
    // The fallback name "x" must not turn up, because a RollTable brings its own name.
    const Imported fens = importTables(fixture("foundry-fens.json"), Format::Foundry, QStringLiteral("x"));
    QVERIFY2(fens.ok(), qPrintable(fens.error));
    QCOMPARE(fens.tables.size(), 1);
    const Table& table = fens.tables.first().table;
    QCOMPARE(table.name, QStringLiteral("Fen encounters"));
    QCOMPARE(table.formula, QStringLiteral("1d6"));
    QVERIFY(table.deck);
    QVERIFY(!table.weighted);
    QCOMPARE(table.rows, (QList<Row>{{1, 2, 1, QStringLiteral("A heron stalks the reeds.")},
                                     {3, 3, 1, QStringLiteral("Fog rolls in; roll on [[Weather]].")},
                                     {4, 5, 1, QStringLiteral("Bog goblin")},
                                     {6, 6, 1, QStringLiteral("<p>Nothing at all.</p>")}}));

    const Imported weighted = importTables(fixture("foundry-weighted.json"), Format::Foundry, QStringLiteral("x"));
    QVERIFY2(weighted.ok(), qPrintable(weighted.error));
    QCOMPARE(weighted.tables.size(), 2);
    const Table& pockets = weighted.tables.at(0).table;
    QVERIFY(pockets.weighted);
    QVERIFY(!pockets.deck);
    QCOMPARE(pockets.formula, QString());
    // The weights alone decide here, so the ranges are put back to 0 and the formula is empty.
    QCOMPARE(pockets.rows, (QList<Row>{{0, 0, 3, QStringLiteral("Lint")},
                                       {0, 0, 2, QStringLiteral("A copper coin")},
                                       {0, 0, 1, QStringLiteral("A tooth")}}));
    // Weights of 1 under ranges of one value each: an ordinary ranged table.
    const Table& odds = weighted.tables.at(1).table;
    QVERIFY(!odds.weighted);
    QCOMPARE(odds.formula, QStringLiteral("1d2"));
    QCOMPARE(odds.rows, (QList<Row>{{1, 1, 1, QStringLiteral("Heads")}, {2, 2, 1, QStringLiteral("Tails")}}));
}

// A RollTable needs ranges, so weights are laid end to end: 3, 1 and 1 become 1 to 3, 4 and 5,
// under the formula 1d5. The weights are written too, which lets the import recognise a weighted
// table.
void TestTableFormats::foundryWeightedExport()
{
    // A single table is written as an object, not as an array of one. With an array, object()
    // would be empty and the next line would fail.
    const QJsonObject object = QJsonDocument::fromJson(exportTables({weightedDeck()}, Format::Foundry)).object();
    QCOMPARE(object.value(QLatin1String("formula")).toString(), QStringLiteral("1d5"));
    // A deck is written as replacement false. The default of true makes a missing key fail as
    // well.
    QCOMPARE(object.value(QLatin1String("replacement")).toBool(true), false);
    const QJsonArray results = object.value(QLatin1String("results")).toArray();
    QCOMPARE(results.size(), 3);
    QCOMPARE(results.at(0).toObject().value(QLatin1String("range")).toArray(), (QJsonArray{1, 3}));
    QCOMPARE(results.at(1).toObject().value(QLatin1String("range")).toArray(), (QJsonArray{4, 4}));
    QCOMPARE(results.at(2).toObject().value(QLatin1String("range")).toArray(), (QJsonArray{5, 5}));
    QCOMPARE(results.at(0).toObject().value(QLatin1String("weight")).toInt(), 3);
    QCOMPARE(results.at(0).toObject().value(QLatin1String("type")).toString(), QStringLiteral("text"));
}

void TestTableFormats::acceptsByteOrderMark_data()
{
    QTest::addColumn<Format>("format");
    for (const auto& [name, format] : {std::pair{"CSV", Format::Csv},
                                       {"Markdown", Format::Markdown},
                                       {"RollTable", Format::Foundry},
                                       {"own JSON", Format::Json}})
        QTest::addRow("%s", name) << format;
}

void TestTableFormats::acceptsByteOrderMark()
{
    QFETCH(Format, format);
    // These three bytes are the UTF-8 byte order mark, which some editors put at the start of a
    // file. Left in place it would become part of the first CSV heading or stand before the JSON.
    const QByteArray bytes = "\xEF\xBB\xBF" + exportTables({negativeRanges()}, format);
    const Imported imported = importTables(bytes, format, QStringLiteral("Fate"));
    QVERIFY2(imported.ok(), qPrintable(imported.error));
    QCOMPARE(imported.tables.first().table.name, QStringLiteral("Fate"));
}

// Each case is a broken file and the start of its error. Text formats name a line, JSON formats
// the path to the faulty value, or a line when the JSON itself does not parse.
void TestTableFormats::refusesBadFiles_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error"); // the error begins with it

    // Offsets count bytes from 0 at the start of the file, not of the line: "1,ok" and its line
    // break take 0 to 4, "2,bad " takes 5 to 10, and the bad byte is 11.
    QTest::newRow("CSV: no UTF-8") << Format::Csv << QByteArray("1,ok\n2,bad \xff\n")
                                   << "line 2: the byte at offset 11 is not UTF-8 text";
    // Two bytes for a character that fits in one are invalid UTF-8, even though a lax decoder
    // would accept them.
    QTest::newRow("CSV: an overlong form")
        << Format::Csv << QByteArray("1,\xC0\xAF\n") << "line 1: the byte at offset 2 is not UTF-8 text";
    // The offset is that of the character's first byte, not of the end of the file where the rest
    // is missing.
    QTest::newRow("CSV: a cut-off character")
        << Format::Csv << QByteArray("1,ok \xE2\x80") << "line 1: the byte at offset 5 is not UTF-8 text";
    // The error names the line where the quote opens. The field then runs on to the end of the
    // file, which would be a useless place to point to.
    QTest::newRow("CSV: an open quote") << Format::Csv << QByteArray("range,text\n1,\"open\n2,x\n")
                                        << "line 2: a quoted field is not closed";
    QTest::newRow("CSV: text after a quote")
        << Format::Csv << QByteArray("1,\"a\"b\n") << "line 1: text after a field's closing quote";
    QTest::newRow("CSV: no range") << Format::Csv << QByteArray("d20,text\n1-2,\"two\nlines\"\nx,c\n")
                                   << "line 4: \"x\" is not a range";
    QTest::newRow("CSV: no weight") << Format::Csv << QByteArray("weight,text\n2,a\n0,b\n")
                                    << "line 3: \"0\" is not a weight, a whole number 1 or more";
    QTest::newRow("CSV: empty") << Format::Csv << QByteArray("\n\n") << "line 1: the file holds no rows";
    QTest::newRow("Markdown: no table") << Format::Markdown << QByteArray("# Just a note\n\nText.\n")
                                        << "line 4: no table found";
    QTest::newRow("Markdown: no range") << Format::Markdown
                                        << QByteArray("| d6 | Result |\n|---|---|\n| 1-3 | a |\n| four | b |\n")
                                        << "line 4: \"four\" is not a range";
    // One character over the limit of 200, not counting the "# ".
    QTest::newRow("Markdown: a long name")
        << Format::Markdown << QByteArray("# " + QByteArray(201, 'x') + "\n| d6 | Result |\n|---|---|\n| 1 | a |\n")
        << "line 1: the name is longer than 200 characters";
    // A file with one table has paths that start at results. In a file with an array of tables
    // they start at tables[1], as in the next case.
    QTest::newRow("RollTable: a range that runs backwards")
        << Format::Foundry
        << QByteArray(R"({"name":"T","formula":"1d4","results":[{"type":"text","text":"a","range":[1,2]},)"
                      R"({"type":"text","text":"b","range":[4,3]}]})")
        << "results[1].range: ends below its start";
    QTest::newRow("RollTable: a range of one number")
        << Format::Foundry
        << QByteArray(R"([{"name":"A","results":[]},{"name":"B","results":[{"text":"x","range":[1]}]}])")
        << "tables[1].results[0].range: not two whole numbers";
    QTest::newRow("RollTable: a result without a range")
        << Format::Foundry << QByteArray(R"({"name":"T","results":[{"text":"x"}]})") << "results[0].range: missing";
    QTest::newRow("RollTable: a range of a number and a word")
        << Format::Foundry << QByteArray(R"({"name":"T","results":[{"text":"x","range":[1,"two"]}]})")
        << "results[0].range: not two whole numbers";
    // Here 0 is an allowed weight, unlike in CSV and our own JSON, where weights start at 1.
    QTest::newRow("RollTable: a fractional weight")
        << Format::Foundry << QByteArray(R"({"name":"T","results":[{"text":"x","range":[1,1],"weight":1.5}]})")
        << "results[0].weight: not a whole number, 0 or more";
    QTest::newRow("RollTable: a document result with no text")
        << Format::Foundry << QByteArray(R"({"name":"T","results":[{"type":"document","range":[1,1]}]})")
        << "results[0].type: a result of another type than text, with no text or name to read";
    QTest::newRow("RollTable: no name") << Format::Foundry << QByteArray(R"({"results":[]})") << "name: missing";
    QTest::newRow("RollTable: broken JSON")
        << Format::Foundry << QByteArray("{\n\"name\": \"T\",\n\"results\": [\n}") << "line 4: ";
    QTest::newRow("own JSON: another format")
        << Format::Json << QByteArray(R"({"format":"other","version":1,"tables":[]})")
        << "format: not \"wyrmhold-tables\"";
    // A newer version is refused even though its list of tables is empty.
    QTest::newRow("own JSON: a newer version")
        << Format::Json << QByteArray(R"({"format":"wyrmhold-tables","version":2,"tables":[]})")
        << "version: 2 is newer than this program reads (1)";
    QTest::newRow("own JSON: a row without its end")
        << Format::Json
        << QByteArray(R"({"format":"wyrmhold-tables","version":1,"tables":[{"id":"a","name":"T","formula":"1d6",)"
                      R"("weighted":false,"deck":false,"rows":[{"low":1,"high":2,"text":"x"},{"low":3,"text":"y"}]}]})")
        << "tables[0].rows[1].high: missing";
    // In a raw string the \n reaches the JSON parser as an escape and becomes a real line break in
    // the name.
    QTest::newRow("own JSON: a name with a line break")
        << Format::Json
        << QByteArray(R"({"format":"wyrmhold-tables","version":1,"tables":[{"id":"a","name":"A\nB","formula":"",)"
                      R"("weighted":true,"deck":false,"rows":[]}]})")
        << "tables[0].name: the name holds a line break or another control character";
    QTest::newRow("own JSON: a weight of 0")
        << Format::Json
        << QByteArray(R"({"format":"wyrmhold-tables","version":1,"tables":[{"id":"a","name":"T","formula":"",)"
                      R"("weighted":true,"deck":false,"rows":[{"weight":0,"text":"x"}]}]})")
        << "tables[0].rows[0].weight: not a whole number, 1 or more";
    QTest::newRow("own JSON: a link without an id")
        << Format::Json
        << QByteArray(R"({"format":"wyrmhold-tables","version":1,"tables":[{"id":"a","name":"T","formula":"1d6",)"
                      R"("weighted":false,"deck":false,"rows":[],"links":[{"name":"Weather"}]}]})")
        << "tables[0].links[0]: not an object with a name and an id";
}

void TestTableFormats::refusesBadFiles()
{
    QFETCH(Format, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const Imported imported = importTables(bytes, format, QStringLiteral("x"));
    // The cases give just the beginning of the error, so some may leave its end open.
    QVERIFY2(imported.error.startsWith(error), qPrintable(imported.error));
    // A refused file gives no tables at all, not even the good ones before the fault, such as
    // table A in the case with two tables.
    QVERIFY(imported.tables.isEmpty());
}

// Fills the same column with the same four formats, so the rows are borrowed by a plain call.
void TestTableFormats::sizeLimit_data()
{
    acceptsByteOrderMark_data();
}

void TestTableFormats::sizeLimit()
{
    QFETCH(Format, format);
    QByteArray bytes = exportTables({negativeRanges()}, format);
    // Padding each format reads past: blank lines, or blanks inside the JSON.
    bytes.insert(format == Format::Csv || format == Format::Markdown ? bytes.size() : 1,
                 QByteArray(kMaxImportBytes - bytes.size(), format == Format::Csv ? '\n' : ' '));
    // Exactly at the limit the file must still pass. Position 1 in the JSON formats is just inside
    // the opening brace, where blanks are allowed.
    QCOMPARE(bytes.size(), kMaxImportBytes);
    const Imported atLimit = importTables(bytes, format, QStringLiteral("Fate"));
    QVERIFY2(atLimit.ok(), qPrintable(atLimit.error));
    // One byte more and the file is refused for its size.
    bytes += ' ';
    const Imported over = importTables(bytes, format, QStringLiteral("Fate"));
    QCOMPARE(over.error, QStringLiteral("the file is larger than 10 MB"));
    QVERIFY(over.tables.isEmpty());
}

// Tests the limit on rows, first in CSV with the exact line and then in the other three formats.
void TestTableFormats::rowLimit()
{
    const Imported full = importTables(csvLines(kMaxRows), Format::Csv, QStringLiteral("Big"));
    QVERIFY2(full.ok(), qPrintable(full.error));
    QCOMPARE(full.tables.first().table.rows.size(), kMaxRows);
    const Imported over = importTables(csvLines(kMaxRows + 1), Format::Csv, QStringLiteral("Big"));
    QCOMPARE(over.error, QStringLiteral("line %1: more than %2 rows").arg(kMaxRows + 2).arg(kMaxRows));

    ExchangedTable big;
    big.table.name = QStringLiteral("Big");
    // Large enough to give every range up to row 10001.
    big.table.formula = QStringLiteral("1d20000");
    for (int k = 1; k <= kMaxRows + 1; ++k)
        big.table.rows << Row{k, k, 1, QString()};
    // Each pass starts with one row too many, takes it off to test the limit itself, and puts it
    // back for the next format.
    for (const Format format : {Format::Markdown, Format::Foundry, Format::Json}) {
        const Imported tooMany = importTables(exportTables({big}, format), format, QStringLiteral("Big"));
        // The start of the error names a place that differs between the formats, so only the
        // common part is looked for.
        QVERIFY2(tooMany.error.contains(QLatin1String("more than 10000")), qPrintable(tooMany.error));
        big.table.rows.removeLast();
        const Imported fits = importTables(exportTables({big}, format), format, QStringLiteral("Big"));
        QVERIFY2(fits.ok(), qPrintable(fits.error));
        big.table.rows << Row{kMaxRows + 1, kMaxRows + 1, 1, QString()};
    }
}

// A text of exactly the allowed length passes in each format, and one character more is refused.
void TestTableFormats::textLimit()
{
    ExchangedTable table = negativeRanges();
    table.table.rows[1].text = QString(kMaxTextLength, QLatin1Char('x'));
    for (const Format format : {Format::Csv, Format::Markdown, Format::Foundry, Format::Json}) {
        QVERIFY(importTables(exportTables({table}, format), format, QStringLiteral("Fate")).ok());
        // Works on a copy, so that the table stays at the limit for the next format.
        ExchangedTable longer = table;
        longer.table.rows[1].text += QLatin1Char('x');
        const Imported refused = importTables(exportTables({longer}, format), format, QStringLiteral("Fate"));
        QVERIFY2(refused.error.endsWith(QLatin1String("the text is longer than 20000 characters")),
                 qPrintable(refused.error));
    }
}

// Holds our JSON export against the published schema with a small check of its own. It knows
// required keys, known keys and simple types, which is the part of JSON Schema used here.
void TestTableFormats::jsonFollowsItsSchema()
{
    QFile file(QStringLiteral(TABLES_SCHEMA));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject schema = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject defs = schema.value(QLatin1String("$defs")).toObject();
    // Stops early when the schema did not parse. Otherwise each key would be reported as unknown,
    // which hides the cause.
    QVERIFY(!defs.isEmpty());

    // Every required key is written, with the type the schema gives it, and no key the schema does not know.
    const auto follows = [](const QJsonObject& object, const QJsonObject& definition) {
        // The function returns the first fault as text, and an empty string when the object
        // conforms. It does not go down into arrays or objects, so the loops below call it again
        // for each level.
        for (const QJsonValue& key : definition.value(QLatin1String("required")).toArray()) {
            if (!object.contains(key.toString()))
                return QStringLiteral("missing ") + key.toString();
        }
        const QJsonObject properties = definition.value(QLatin1String("properties")).toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (!properties.contains(it.key()))
                return QStringLiteral("unknown ") + it.key();
            const QString type = properties.value(it.key()).toObject().value(QLatin1String("type")).toString();
            const QJsonValue value = it.value();
            // JSON numbers are doubles in Qt. For 1.5 toInteger() gives its default of 0, which
            // differs from 1.5, so a fraction is no integer, while 2.0 is one. A property whose
            // schema has no type, or one not listed here, matches nothing and is reported.
            const bool matches =
                (type == QLatin1String("string") && value.isString()) ||
                (type == QLatin1String("boolean") && value.isBool()) ||
                (type == QLatin1String("array") && value.isArray()) ||
                (type == QLatin1String("object") && value.isObject()) ||
                (type == QLatin1String("integer") && value.isDouble() && value.toDouble() == double(value.toInteger()));
            if (!matches)
                return QStringLiteral("%1 is no %2").arg(it.key(), type);
        }
        return QString();
    };
    // One ranged and one weighted table, so that both row definitions are used. Only the ranged
    // one has links.
    const QJsonObject root = QJsonDocument::fromJson(exportTables({oddTexts(), weightedDeck()}, Format::Json)).object();
    QCOMPARE(follows(root, schema), QString());
    QCOMPARE(root.value(QLatin1String("format")).toString(), schema.value(QLatin1String("properties"))
                                                                 .toObject()
                                                                 .value(QLatin1String("format"))
                                                                 .toObject()
                                                                 .value(QLatin1String("const"))
                                                                 .toString());
    for (const QJsonValue& table : root.value(QLatin1String("tables")).toArray()) {
        QCOMPARE(follows(table.toObject(), defs.value(QLatin1String("table")).toObject()), QString());
        // The two kinds of row have different keys, so the definition is picked by the table's own
        // flag.
        const bool weighted = table.toObject().value(QLatin1String("weighted")).toBool();
        const QJsonObject rowDefinition =
            defs.value(weighted ? QLatin1String("weightedRow") : QLatin1String("rangedRow")).toObject();
        for (const QJsonValue& row : table.toObject().value(QLatin1String("rows")).toArray())
            QCOMPARE(follows(row.toObject(), rowDefinition), QString());
        for (const QJsonValue& link : table.toObject().value(QLatin1String("links")).toArray())
            QCOMPARE(follows(link.toObject(), defs.value(QLatin1String("link")).toObject()), QString());
    }
}

// The suffix decides first, whatever its case. Both JSON formats share .json, so there the start
// of the content decides, and without a known suffix it decides alone. The starts are cut off in
// the middle on purpose: the format has to be found without parsing a whole file.
void TestTableFormats::formatOf_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<Format>("format");

    QTest::newRow("csv") << "Loot.CSV" << QByteArray("d20,text") << Format::Csv;
    QTest::newRow("md") << "loot.md" << QByteArray("| d20 |") << Format::Markdown;
    QTest::newRow("markdown") << "loot.markdown" << QByteArray("#") << Format::Markdown;
    QTest::newRow("our JSON") << "loot.json" << QByteArray("{\n  \"format\": \"wyrmhold-tables\",") << Format::Json;
    QTest::newRow("a RollTable") << "loot.json" << QByteArray("{\"name\": \"Loot\", \"results\": [") << Format::Foundry;
    // Blanks before the bracket are skipped, and an array of tables counts as a RollTable file.
    QTest::newRow("no suffix, JSON") << "loot" << QByteArray("  [{\"name\": \"x\"}]") << Format::Foundry;
    QTest::newRow("no suffix, Markdown") << "loot" << QByteArray("# Loot") << Format::Markdown;
    QTest::newRow("no suffix, anything else") << "loot.txt" << QByteArray("1,x") << Format::Csv;
}

void TestTableFormats::formatOf()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, start);
    QFETCH(Format, format);
    // The test slot has the same name and hides the function, so the namespace has to be written
    // out.
    QCOMPARE(Tables::formatOf(fileName, start), format);
}

// The name comes from a table and may hold anything, so it is turned into a plain file name that
// works on Windows too.
void TestTableFormats::fileNameFor_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("plain") << "Weather" << Format::Csv << "Weather.csv";
    QTest::newRow("separators") << "a/b\\c" << Format::Markdown << "a_b_c.md";
    // Slashes become underscores, and no ".." and no leading dot remain, so the result cannot
    // leave the folder it is saved in.
    QTest::newRow("climbing out") << "../../etc/passwd" << Format::Json << "_._etc_passwd.json";
    QTest::newRow("a leading dot") << ".hidden" << Format::Json << "hidden.json";
    QTest::newRow("Windows characters") << "a<b>c:d\"e|f?g*h" << Format::Csv << "a_b_c_d_e_f_g_h.csv";
    QTest::newRow("control characters") << "a\nb\tc" << Format::Csv << "a_b_c.csv";
    QTest::newRow("a reserved name") << "con" << Format::Csv << "_con.csv";
    // Windows reserves such names with a suffix as well, so the underscore goes in front, where it
    // changes the reserved part.
    QTest::newRow("a reserved name with a suffix") << "LPT1.x" << Format::Csv << "_LPT1.x.csv";
    // Blanks and dots at the ends are dropped. When nothing remains, "table" stands in. A
    // RollTable gets the same .json as our own format.
    QTest::newRow("nothing left") << " . " << Format::Foundry << "table.json";
    QTest::newRow("empty") << "" << Format::Markdown << "table.md";
    // The limit of 100 characters applies to the name before the suffix, so the suffix is never
    // cut off.
    QTest::newRow("long") << QString(300, QLatin1Char('x')) << Format::Csv
                          << QString(100, QLatin1Char('x')) + QLatin1String(".csv");
    QTest::newRow("non-ASCII kept") << QString::fromUtf8("Drachenhöhle 龍") << Format::Csv
                                    << QString::fromUtf8("Drachenhöhle 龍.csv");
}

void TestTableFormats::fileNameFor()
{
    QFETCH(QString, name);
    QFETCH(Format, format);
    QFETCH(QString, fileName);
    QCOMPARE(Tables::fileNameFor(name, format), fileName);
}

QTEST_GUILESS_MAIN(TestTableFormats)
#include "tst_tableformats.moc"
