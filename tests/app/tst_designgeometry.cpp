// SPDX-License-Identifier: GPL-3.0-or-later
// Every designed window's controls where the design puts them, read from the
// design's own tables (tests/data/app/design-geometry.tsv) rather than from the
// program's, and compared on screen, in device pixels: run as is, and again
// with QT_SCALE_FACTOR=2.
#include "app/FormNames.h"
#include "app/FormRegistry.h"
#include "app/FormWindow.h"
#include "app/Forms.h"
#include "app/MainMenu.h"

#include "WindowTest.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {
/// One row of the design's tables: a control's box, or a window's own size.
struct DesignedBox
{
    // Repeated on each row of a window; rowsOf() picks a window's rows by it.
    QString window;
    // Equal to the window's own object name on the row that gives the window's size.
    QString control;
    QString frame; // empty: the control stands on the window itself
    // In twips, measured from the top left of the frame, or of the window when there is no frame.
    // Without a value only the size is compared.
    std::optional<QPoint> position;
    QSize size;
};

// A length in twips in logical pixels, at the screen's dots per inch.
double twipsInPixels(int twips, double dotsPerInch)
{
    // An inch has 1440 twips, so 2880 twips at 96 dots per inch give 192 pixels. The result stays
    // unrounded, because compare() allows for the rounding itself.
    return twips * dotsPerInch / 1440.0;
}

/// Compares what is built with the design: every designed control must be
/// there, once, in its frame and within a device pixel of its box. Controls
/// the design does not list are left alone.
class GeometryCheck
{
public:
    // Keeps only the pointer, so the window must outlive the check. Dots per inch and ratio are
    // read once here, from the screen the window is on at that moment.
    explicit GeometryCheck(const QWidget* window) : m_window(window)
    {
        const QScreen* screen = window->screen();
        m_dpiX = screen->logicalDotsPerInchX();
        m_dpiY = screen->logicalDotsPerInchY();
        m_ratio = window->devicePixelRatio();
    }

    // Takes the rows of one window and returns a line for each fault, or an empty list when all
    // agree. A control that is missing, doubled or in the wrong frame gets that single fault and
    // is not measured, since its numbers would mean nothing.
    QStringList faults(const QList<DesignedBox>& design) const
    {
        QStringList found;
        for (const DesignedBox& box : design) {
            if (box.control == m_window->objectName()) {
                // The program gives the window's inside the designed size; a
                // window manager's frame, which the offscreen platform has
                // none of, comes around it.
                compare(box, QRect(QPoint(), m_window->size()), found);
                continue;
            }
            // The search goes down through all levels, so controls inside frames are found as well
            // as those directly on the window.
            const QList<QWidget*> named = m_window->findChildren<QWidget*>(box.control);
            if (named.isEmpty()) {
                found << box.control + QStringLiteral(" is missing");
                continue;
            }
            if (named.size() > 1) {
                found << box.control + QStringLiteral(" is there %1 times").arg(named.size());
                continue;
            }
            const QWidget* control = named.constFirst();
            const QWidget* parent = control->parentWidget();
            // A control directly on the window gets an empty name here, which is how readDesign()
            // stores a "-" in the frame column.
            const QString in = parent == m_window ? QString() : parent->objectName();
            // This must come before the measuring: geometry() counts from the parent, so a box
            // designed for another parent cannot be compared with it.
            if (in != box.frame) {
                found << QStringLiteral("%1 stands in \"%2\", designed in \"%3\"").arg(box.control, in, box.frame);
                continue;
            }
            compare(box, control->geometry(), found);
        }
        return found;
    }

private:
    // Works in device pixels: both sides are scaled by the ratio before they are subtracted. Each
    // edge is judged by itself, so one control can add up to four faults.
    void compare(const DesignedBox& box, const QRect& built, QStringList& found) const
    {
        struct Edge
        {
            const char* name;
            int builtPixels;
            double designedPixels;
        };
        QList<Edge> edges = {
            {"width", built.width(), twipsInPixels(box.size.width(), m_dpiX)},
            {"height", built.height(), twipsInPixels(box.size.height(), m_dpiY)},
        };
        // Prepending top and then left puts the faults in the order left, top, width, height.
        if (box.position) {
            edges.prepend({"top", built.top(), twipsInPixels(box.position->y(), m_dpiY)});
            edges.prepend({"left", built.left(), twipsInPixels(box.position->x(), m_dpiX)});
        }
        for (const Edge& edge : std::as_const(edges)) {
            const double built = edge.builtPixels * m_ratio;
            const double designed = edge.designedPixels * m_ratio;
            // Rounding to a whole logical pixel moves an edge by at most half of one, which is one
            // device pixel at ratio 2. For example, 100 twips at 96 dots per inch are 6.67 pixels;
            // built as 7, that is off by 0.67 device pixels at ratio 2 and passes.
            if (qAbs(built - designed) > 1.0)
                found << QStringLiteral("%1: %2 is %3 device pixels, designed %4")
                             .arg(box.control, QString::fromLatin1(edge.name))
                             .arg(built)
                             .arg(designed, 0, 'f', 1);
        }
    }

    const QWidget* m_window;
    double m_dpiX = 96.0;
    double m_dpiY = 96.0;
    double m_ratio = 1.0;
};

// The design's rows; an empty list and a failure noted when the file cannot be read.
QList<DesignedBox> readDesign(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // The function is called directly because the QFAIL macro returns without a value, which
        // does not fit a function that returns a list.
        QTest::qFail(qPrintable(QStringLiteral("cannot read ") + path), __FILE__, __LINE__);
        return {};
    }
    QList<DesignedBox> design;
    bool header = true;
    // Counts blank lines, comments and the header too, so that the number in a message is the line
    // in the file.
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        // Trimming takes off the line end, but also tabs at either end. A row whose first or last
        // field is empty therefore comes out short and is refused.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The first line that is neither blank nor a comment is the column header. The exchange
        // returns true for that line alone.
        if (std::exchange(header, false))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // The fields are window, control, frame, left, top, width and height, the last four in
        // twips.
        bool ok = fields.size() == 7;
        DesignedBox box;
        if (ok) {
            box.window = fields.at(0);
            box.control = fields.at(1);
            box.frame = fields.at(2) == QLatin1String("-") ? QString() : fields.at(2);
            bool width = false;
            bool height = false;
            box.size = QSize(fields.at(5).toInt(&width), fields.at(6).toInt(&height));
            ok = width && height;
            // Only "-" in both columns means no position. With "120" and "-" the branch is taken,
            // the second number fails to parse and the row is refused.
            if (fields.at(3) != QLatin1String("-") || fields.at(4) != QLatin1String("-")) {
                bool left = false;
                bool top = false;
                box.position = QPoint(fields.at(3).toInt(&left), fields.at(4).toInt(&top));
                ok = ok && left && top;
            }
        }
        if (!ok) {
            QTest::qFail(qPrintable(QStringLiteral("%1:%2: not a row of seven fields").arg(path).arg(lineNumber)),
                         __FILE__, __LINE__);
            // One bad row drops the whole table, so that no test runs against half a design.
            return {};
        }
        design << box;
    }
    return design;
}

// Keeps the order of the file. An unknown window gives an empty list, for which faults() would
// report nothing; designListsEveryWindow() rules that case out.
QList<DesignedBox> rowsOf(const QList<DesignedBox>& design, const QString& window)
{
    QList<DesignedBox> rows;
    for (const DesignedBox& box : design)
        if (box.window == window)
            rows << box;
    return rows;
}
} // namespace

class TestDesignGeometry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void designListsEveryWindow();
    void checkFindsMovedAndMissingControls();
    void controlsStandWhereDesigned_data();
    void controlsStandWhereDesigned();

private:
    // Filled once in initTestCase() and only read afterwards.
    QList<DesignedBox> m_design;
    std::unique_ptr<MainMenu> m_menu;
};

void TestDesignGeometry::initTestCase()
{
    // The run says which ratio it is for; Qt must have taken it.
    const double ratio =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
    // Without the variable a ratio of 1 is expected, so a run that Qt scales for another reason
    // stops here.
    QCOMPARE(qApp->devicePixelRatio(), ratio);
    registerAllForms();
    m_design = readDesign(QStringLiteral(APP_TEST_DATA "/design-geometry.tsv"));
    // Catches a table that holds no rows as well as one that could not be read. A failure in
    // initTestCase() makes Qt Test skip the other tests.
    QVERIFY(!m_design.isEmpty());
}

// Qt Test calls this after every test and every data row, failed ones included, so a window left
// open by a failed check does not reach the next row.
void TestDesignGeometry::cleanup()
{
    m_menu.reset();
    WindowTest::unloadAll();
    QVERIFY(WindowTest::visibleTopLevels().isEmpty());
}

void TestDesignGeometry::designListsEveryWindow()
{
    // Each designed window once, with its own size.
    QStringList designed{FormNames::kMenu};
    for (const QLatin1String name : FormNames::kPrepared)
        designed << name;
    for (const QString& window : std::as_const(designed)) {
        const QList<DesignedBox> rows = rowsOf(m_design, window);
        // More than one row means the window's own size and at least one control.
        QVERIFY2(rows.size() > 1, qPrintable(window));
        const qsizetype own = std::count_if(rows.cbegin(), rows.cend(), [&window](const DesignedBox& box) {
            return box.control == window && !box.position && box.frame.isEmpty();
        });
        QVERIFY2(own == 1, qPrintable(window + QStringLiteral(" has no row of its own size")));
    }
    // The other direction: a row with a misspelt window name would otherwise never be looked up,
    // and its control never checked.
    for (const DesignedBox& box : std::as_const(m_design))
        QVERIFY2(designed.contains(box.window), qPrintable(box.window));
}

void TestDesignGeometry::checkFindsMovedAndMissingControls()
{
    // A window of the kind the check below passes must fail it with these faults.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The pixel numbers below equal the twips in the table only at this density: 8, 64 and 24
    // pixels are 120, 960 and 360 twips.
    if (screen->logicalDotsPerInchX() != 96.0 || screen->logicalDotsPerInchY() != 96.0)
        QSKIP("the probe is laid out for 96 dots per inch");
    QWidget window;
    window.setObjectName(QStringLiteral("frmProbe"));
    window.setFixedSize(qRound(twipsInPixels(2880, 96.0)), qRound(twipsInPixels(1440, 96.0)));
    auto place = [&window](const char* name, QWidget* parent, int leftTwips) {
        auto* control = new QWidget(parent ? parent : &window);
        control->setObjectName(QString::fromUtf8(name));
        control->setGeometry(qRound(twipsInPixels(leftTwips, 96.0)), 8, 64, 24);
        return control;
    };
    QWidget* frame = place("Frame1", nullptr, 0);
    // The frame itself has no row in the table, so its size is free.
    frame->resize(200, 100);
    place("optIn", frame, 120);
    // Same offset as designed, but on the window instead of in the frame, so only the frame can be
    // at fault.
    place("optOut", nullptr, 120);
    // 720 twips become 48 pixels where 600 twips, or 40 pixels, are designed.
    place("abMoved", nullptr, 600 + 120); // 8 pixels right of its place
    place("abAdded", nullptr, 0);

    auto box = [](const char* control, const char* frame, int left) {
        return DesignedBox{QStringLiteral("frmProbe"), QString::fromUtf8(control), QString::fromUtf8(frame),
                           QPoint(left, 120), QSize(960, 360)};
    };
    const QList<DesignedBox> design = {
        {QStringLiteral("frmProbe"), QStringLiteral("frmProbe"), QString(), std::nullopt, QSize(2880, 1440)},
        box("optIn", "Frame1", 120),
        box("optOut", "Frame1", 120),
        box("abMoved", "", 600),
        box("abMissing", "", 600),
    };
    const QStringList faults = GeometryCheck(&window).faults(design);
    const QString all = faults.join(QLatin1Char('\n'));
    // Each fault starts with its control's name, so a name that is absent from the text had no
    // fault.
    QVERIFY2(!all.contains(QStringLiteral("frmProbe")), qPrintable(all));
    QVERIFY2(!all.contains(QStringLiteral("optIn")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("optOut stands in \"\", designed in \"Frame1\"")), qPrintable(all));
    // The numbers that follow depend on the device pixel ratio, so they are left out of the
    // comparison.
    QVERIFY2(all.contains(QStringLiteral("abMoved: left is ")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("abMissing is missing")), qPrintable(all));
    QVERIFY2(!all.contains(QStringLiteral("abAdded")), qPrintable(all));
}

void TestDesignGeometry::controlsStandWhereDesigned_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("frmIndex") << QString(FormNames::kMenu);
    for (const QLatin1String name : FormNames::kPrepared)
        QTest::newRow(name.data()) << QString(name);
}

void TestDesignGeometry::controlsStandWhereDesigned()
{
    QFETCH(QString, name);
    FormWindow* window = WindowTest::show(name, name == FormNames::kMenu, m_menu);
    QVERIFY(window);
    // The check scales by the window's own ratio, which must be the one this run was started for.
    QCOMPARE(window->devicePixelRatio(), qApp->devicePixelRatio());

    const QStringList faults = GeometryCheck(window).faults(rowsOf(m_design, name));
    // All faults are joined, so one run shows every misplaced control of the window.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    window->hide();
}

QTEST_MAIN(TestDesignGeometry)
#include "tst_designgeometry.moc"
