// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/StatisticsView.h"
#include "stats/StatsChart.h"

#include "app/AniPushButton.h"

#include "DialogSpy.h"
#include "MessageBoxSpy.h"
#include "StatisticsWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {
// One logged roll of 1d6 without bonus or penalty, holding the totals but not the per-die texts.
LoggedResult d6Roll(const QList<int>& results)
{
    QJsonArray values;
    for (const int r : results)
        values.append(r);
    return {QStringLiteral("dice"), QJsonObject{{QStringLiteral("dice"), 1},
                                                {QStringLiteral("sides"), 6},
                                                {QStringLiteral("bonusTotal"), 0},
                                                {QStringLiteral("penaltyTotal"), 0},
                                                {QStringLiteral("results"), values}}};
}

LoggedResult critical(int size, int location, int severity)
{
    return {QStringLiteral("critical"), QJsonObject{{QStringLiteral("size"), size},
                                                    {QStringLiteral("location"), location},
                                                    {QStringLiteral("severity"), severity}}};
}

// 240 fair-looking results of 1d6 (the six a little short), and two critical hits.
QList<LoggedResult> sampleLog()
{
    QList<LoggedResult> log;
    const QList<int> counts = {40, 38, 42, 41, 39, 40};
    QList<int> all;
    // Lists each face as often as its count says, so the 240 results are in face order. The tests
    // look at counts, which this order does not change.
    for (int face = 0; face < 6; ++face)
        all << QList<int>(counts[face], face + 1);
    // Twelve results to a roll make 20 dice entries.
    for (qsizetype start = 0; start < all.size(); start += 12)
        log << d6Roll(all.mid(start, 12));
    // Both hits have size 1, so they add just two groups, one for the location and one for that
    // size's severity. Their severities lie within its 2 to 8.
    log << critical(1, 3, 5) << critical(1, 10, 8);
    return log;
}

// The width and height an SVG file states, in CSS pixels (96 to the inch).
QSizeF svgSize(const QString& path)
{
    QFile file(path);
    // A default QSizeF is invalid, with -1 for both sides, so a file that cannot be read fails the
    // caller's comparison with 800 x 500.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    // The first element decides and both branches return, so the loop body runs at most once.
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("svg"))
            return {};
        // Turns millimetres into pixels, for example 254 mm into 254 x 96 / 25.4 = 960. A number
        // with px or without a unit is taken as it stands.
        const auto pixels = [&](const QString& name) {
            QString text = xml.attributes().value(name).toString();
            if (text.endsWith(QLatin1String("mm")))
                return text.chopped(2).toDouble() * 96 / 25.4;
            if (text.endsWith(QLatin1String("px")))
                text.chop(2);
            return text.toDouble();
        };
        return {pixels(QStringLiteral("width")), pixels(QStringLiteral("height"))};
    }
    return {};
}
} // namespace

// Drives the statistics view the way a user would, by choosing a roll, copying the figures and
// saving the chart, and compares its widgets, clipboard text and files with a small fixed log. The
// last tests call the chart's drawing functions directly and look at single pixels and SVG
// elements.
class TestStatisticsView : public QObject
{
    Q_OBJECT

private slots:
    // The table cells and figures are compared as text, so the number format must not depend on
    // the machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void cleanup();

    void selectorFiguresAndTable();
    void refreshKeepsTheChosenRoll();
    void emptyLog();
    void copyGivesTheFiguresAsText_data();
    void copyGivesTheFiguresAsText();
    void saveChart_data();
    void saveChart();
    void saveFailureIsReported();
    void chartIsCrispAtEachPixelRatio_data();
    void chartIsCrispAtEachPixelRatio();
    void aThousandValuesDraw();
    void svgDrawsWhatThePictureShows();
};

void TestStatisticsView::cleanup()
{
    // Runs after every test function and data row. A window left open by one of them is reported
    // there and not in whichever test comes next.
    for (const QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

void TestStatisticsView::selectorFiguresAndTable()
{
    StatisticsView view;
    view.setResults(sampleLog());
    // The widgets are found by object name, so renaming one in the view breaks these tests.
    auto* selector = view.findChild<QComboBox*>(QStringLiteral("cboStatRoll"));
    QVERIFY(selector);
    QCOMPARE(selector->count(), 3);
    QCOMPARE(selector->itemText(0), QStringLiteral("Dice: 1d6"));
    QCOMPARE(selector->itemText(1), QStringLiteral("Critical hits: location"));
    QCOMPARE(selector->itemText(2), QStringLiteral("Critical hits: severity, Equal to target size"));

    auto* figures = view.findChild<QLabel*>(QStringLiteral("lblStatFigures"));
    QVERIFY(figures);
    QVERIFY(figures->text().contains(QStringLiteral("Results: 240")));
    QVERIFY(figures->text().contains(QStringLiteral("Verdict: nothing unusual in these 240 results")));
    // A screen reader is given the accessible name, which must follow the text. It is checked
    // again below, after another roll has been chosen.
    QCOMPARE(figures->accessibleName(), figures->text());

    auto* table = view.findChild<QTableView*>(QStringLiteral("tblStatValues"));
    QVERIFY(table);
    // Fetched once and read again after the selection changes, so the view has to refill this
    // model rather than replace it.
    const QAbstractItemModel* model = table->model();
    QCOMPARE(model->rowCount(), 6);
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Rolled"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Expected"));
    // Row 2 is face 3, which the sample holds 42 times.
    QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("3"));
    QCOMPARE(model->index(2, 1).data().toString(), QStringLiteral("42"));
    QCOMPARE(model->index(2, 2).data().toString(), QStringLiteral("40.00"));

    selector->setCurrentIndex(1);
    // All ten locations are listed, though only 3 and 10 were hit.
    QCOMPARE(model->rowCount(), 10);
    QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("0.11")); // 2 results x 1/18
    QVERIFY(figures->text().contains(QStringLiteral("too few results to judge")));
    QCOMPARE(figures->accessibleName(), figures->text());
}

void TestStatisticsView::refreshKeepsTheChosenRoll()
{
    StatisticsView view;
    view.setResults(sampleLog());
    auto* selector = view.findChild<QComboBox*>(QStringLiteral("cboStatRoll"));
    // Index 2 is the severity for size 1, the last of the three groups.
    selector->setCurrentIndex(2);
    QList<LoggedResult> more = sampleLog();
    // Size 0 sorts before size 1, so the chosen group moves from index 2 to 3. A view that kept
    // the index instead of the key would now show size 0.
    more.prepend(critical(0, 4, 2)); // a new group before the chosen one
    view.setResults(more);
    QCOMPARE(view.currentGroup()->key, QStringLiteral("critical severity 1"));
    QCOMPARE(selector->currentText(), QStringLiteral("Critical hits: severity, Equal to target size"));
}

void TestStatisticsView::emptyLog()
{
    StatisticsView view;
    view.setResults({});
    // The current group is a pointer and is null when there is nothing to show, so callers have to
    // check it.
    QVERIFY(!view.currentGroup());
    QCOMPARE(view.findChild<QLabel*>(QStringLiteral("lblStatFigures"))->text(), QStringLiteral("No results to show"));
    QVERIFY(!view.findChild<AniPushButton*>(QStringLiteral("cmdSaveChart"))->isEnabled());
    QCOMPARE(view.findChild<QTableView*>(QStringLiteral("tblStatValues"))->model()->rowCount(), 0);
    view.copyFigures(); // nothing to copy, nothing happens
}

void TestStatisticsView::copyGivesTheFiguresAsText_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("from the table") << QStringLiteral("tblStatValues");
    QTest::newRow("from the selector") << QStringLiteral("cboStatRoll");
}

void TestStatisticsView::copyGivesTheFiguresAsText()
{
    QFETCH(QString, focus);
    StatisticsWindow window;
    window.view()->setResults(sampleLog());
    window.show();
    // Keyboard focus and shortcuts need an active window, so nothing is pressed before the system
    // has activated it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* target = window.findChild<QWidget*>(focus);
    target->setFocus();
    // Emptied first, so that text left by the previous row cannot pass for a fresh copy.
    QGuiApplication::clipboard()->clear();
    // Sends the platform's own copy shortcut to the focused widget. Both the table and the
    // selector must lead to the same text for the whole group.
    QTest::keySequence(target, QKeySequence::Copy);
    const QString copied = QGuiApplication::clipboard()->text();
    QCOMPARE(copied, window.view()->figuresText());
    QVERIFY(copied.startsWith(QStringLiteral("Dice: 1d6\nResults: 240\n")));
    QVERIFY(copied.contains(QStringLiteral("\n3\t42\t40.00\n")));
    window.close();
}

void TestStatisticsView::saveChart_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("PNG") << QStringLiteral("chart.png");
    QTest::newRow("SVG") << QStringLiteral("chart.svg");
    // The format has to be recognised from the suffix whatever its case.
    QTest::newRow("SVG, suffix in capitals") << QStringLiteral("CHART.SVG");
}

void TestStatisticsView::saveChart()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    DialogSpy dialogs;
    MessageBoxSpy boxes;
    const QString path = dir.filePath(name);
    // The answer must be in place before the click, which asks for the file name while it is being
    // handled.
    dialogs.saveAs(path);

    StatisticsView view;
    view.setResults(sampleLog());
    QTest::mouseClick(view.findChild<AniPushButton*>(QStringLiteral("cmdSaveChart")), Qt::LeftButton);
    QCOMPARE(dialogs.saveRequests().size(), 1);
    QCOMPARE(dialogs.saveRequests().first().filter, QStringLiteral("PNG images (*.png);;SVG drawings (*.svg)"));
    // The proposed name is made from the group's title, "Dice: 1d6".
    QVERIFY(dialogs.saveRequests().first().proposedPath.endsWith(QStringLiteral("/dice-1d6.png")));
    // No message box was expected, and a successful save shows none.
    QVERIFY(boxes.allAnswered());

    if (name.endsWith(QLatin1String("png"))) {
        QImage image;
        QVERIFY(image.load(path, "PNG"));
        QCOMPARE(image.size(), StatisticsView::kSavedChartSize);
        // Some of it is the bars' red.
        bool red = false;
        // Looks at every second pixel in both directions, which is enough to hit a bar, and stops
        // at the first red one.
        for (int y = 0; y < image.height() && !red; y += 2)
            for (int x = 0; x < image.width() && !red; x += 2)
                red = image.pixel(x, y) == qRgb(255, 0, 0);
        QVERIFY(red);
    } else {
        const QSizeF size = svgSize(path);
        // Compared with a tolerance, because a size stated in millimetres does not convert back to
        // whole pixels exactly.
        QVERIFY2(std::abs(size.width() - 800) < 0.01 && std::abs(size.height() - 500) < 0.01,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        QSvgRenderer renderer(path);
        QVERIFY(renderer.isValid());
        // The view box uses the same units as the picture, one to a pixel, so positions in the
        // drawing match those in the PNG.
        QCOMPARE(renderer.viewBox(), QRect(0, 0, 800, 500));
    }
}

void TestStatisticsView::saveFailureIsReported()
{
    QTemporaryDir dir;
    DialogSpy dialogs;
    MessageBoxSpy boxes;
    // The folder does not exist, so the file cannot be created.
    const QString path = dir.filePath(QStringLiteral("no such folder/chart.png"));
    dialogs.saveAs(path);
    // Announces the error message beforehand; allAnswered() then checks that it came.
    boxes.expect();
    StatisticsView view;
    view.setResults(sampleLog());
    view.saveChart();
    QVERIFY(boxes.allAnswered());
    QVERIFY(boxes.requests().first().text.startsWith(QStringLiteral("The chart could not be saved to ") + path));
    QVERIFY(!QFile::exists(path));

    // Cancelled: nothing written, nothing said.
    dialogs.saveAs({});
    // An empty path is what the save dialog gives when it is cancelled. No further message is
    // expected.
    view.saveChart();
    QVERIFY(boxes.allAnswered());
}

void TestStatisticsView::chartIsCrispAtEachPixelRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << 1.0;
    QTest::newRow("2") << 2.0;
}

void TestStatisticsView::chartIsCrispAtEachPixelRatio()
{
    QFETCH(qreal, ratio);
    const ResultGroup group = groupResults(sampleLog()).first();
    const QSize size(600, 360);
    const QImage image = statsChartImage(group, size, ratio, QApplication::font());
    // At ratio 2 the image has 1200 x 720 real pixels for the same 600 x 360 chart.
    QCOMPARE(image.size(), size * ratio);
    // Across the bars at half the chart's height, every pixel is one of the
    // chart's own colours (ground, bar, mark, grid line): no edge blurred into a blend.
    const QRgb gridLine = QColor::fromRgbF(90 / 255.0f, 90 / 255.0f, 0).rgb();
    const QSet<QRgb> own = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(255, 255, 255), gridLine};
    const int y = image.height() / 2;
    QSet<QRgb> seen;
    // Starts a fifth of the way in and stops 12 chart pixels before the right edge. At ratio 2
    // that is x from 240 to 1175.
    for (int x = image.width() / 5; x < image.width() - 12 * ratio; ++x) {
        const QRgb pixel = image.pixel(x, y);
        seen.insert(pixel);
        QVERIFY2(own.contains(pixel), qPrintable(QStringLiteral("x %1: %2").arg(x).arg(QColor(pixel).name())));
    }
    // Makes sure that the line really crossed both bars and gaps; a row of plain background would
    // pass the check above as well.
    QVERIFY(seen.contains(qRgb(255, 0, 0)));
    QVERIFY(seen.contains(qRgb(0, 0, 0)));
}

void TestStatisticsView::aThousandValuesDraw()
{
    // 1d1000: a thousand bars in a few hundred pixels still draw, each value counted.
    QList<LoggedResult> log;
    // Each value appears once, exactly as often as expected, so the verdict must be that nothing
    // is unusual.
    QJsonArray values;
    for (int k = 1; k <= 1000; ++k)
        values.append(k);
    log << LoggedResult{QStringLiteral("dice"), QJsonObject{{QStringLiteral("dice"), 1},
                                                            {QStringLiteral("sides"), 1000},
                                                            {QStringLiteral("bonusTotal"), 0},
                                                            {QStringLiteral("penaltyTotal"), 0},
                                                            {QStringLiteral("results"), values}}};
    StatisticsView view;
    view.setResults(log);
    QCOMPARE(view.currentGroup()->fit.results, 1000);
    QVERIFY(view.figuresText().contains(QStringLiteral("nothing unusual in these 1000 results")));
    // The picture is 400 pixels wide, so each bar has less than half a pixel of width.
    const QImage image = statsChartImage(*view.currentGroup(), QSize(400, 300), 1.0, QApplication::font());
    QCOMPARE(image.size(), QSize(400, 300));
}

void TestStatisticsView::svgDrawsWhatThePictureShows()
{
    // A copy and not const, because the title and a label are replaced below.
    ResultGroup group = groupResults(sampleLog()).first();
    // Names are the program's own, but the file must stay well-formed whatever they hold.
    group.title = QStringLiteral("Grog's <b>\"dice\"</b> & co\x01");
    // Angle brackets in a label would be read as an element if they were written without escaping.
    group.distribution[0].label = QStringLiteral("<1>");
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(writeStatsChartSvg(buffer, group, StatisticsView::kSavedChartSize, QApplication::font()));

    QXmlStreamReader xml(buffer.data());
    QString title;
    QStringList texts;
    int bars = 0;
    int lines = 0;
    // readElementText() moves the reader to the end of the element it reads, so the loop goes on
    // with the following one.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("title"))
            title = xml.readElementText();
        else if (xml.name() == QLatin1String("text"))
            texts << xml.readElementText();
        else if (xml.name() == QLatin1String("rect") &&
                 xml.attributes().value(QLatin1String("fill")) == QLatin1String("#ff0000"))
            ++bars;
        else if (xml.name() == QLatin1String("line"))
            ++lines;
    }
    // Checked after the loop because atEnd() is also true once the reader has met an error, and
    // the counts below would then be incomplete.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // The markup characters come back unchanged, but the control character \x01 is gone, since XML
    // 1.0 does not allow it even when escaped.
    QCOMPARE(title, QStringLiteral("Grog's <b>\"dice\"</b> & co"));
    QVERIFY(texts.contains(QStringLiteral("<1>")));
    QVERIFY(texts.contains(group.axis));
    QCOMPARE(bars, 6 + 1);                                    // a bar per face, and the legend's swatch
    QVERIFY2(lines >= 3, qPrintable(QString::number(lines))); // the grid

    // Drawn by another renderer, the drawing's bars cover the same pixels as the picture's.
    QSvgRenderer renderer(buffer.data());
    QVERIFY(renderer.isValid());
    QImage drawn(StatisticsView::kSavedChartSize, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it has to be filled before anything is drawn on it.
    drawn.fill(Qt::black);
    {
        // The block ends the painter before the image is read, so the drawing is complete by then.
        QPainter painter(&drawn);
        renderer.render(&painter);
    }
    const QImage picture = statsChartImage(group, StatisticsView::kSavedChartSize, 1.0, QApplication::font());
    // Counts only pure red, so a bar edge blended with the background would lower the number and
    // show up as a difference.
    const auto redPixels = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
        return count;
    };
    // Rules out two empty pictures, which would also have equal counts.
    QVERIFY(redPixels(picture) > 1000);
    QCOMPARE(redPixels(drawn), redPixels(picture));
}

// Widgets and fonts need a full QApplication, so this test uses QTEST_MAIN and not the guiless
// variant.
QTEST_MAIN(TestStatisticsView)
#include "tst_statisticsview.moc"
