// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon/PrintWindow.h"
#include "weapon/ReportPrinter.h"
#include "weapon/WeaponReport.h"

#include "ContextMenu.h"
#include "DialogSpy.h"
#include "MessageBoxSpy.h"
#include "TextLiterals.h"
#include "WindowTest.h"
#include "app/FormRegistry.h"
#include "app/Forms.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <csignal>
#include <optional>
#include <sys/resource.h>

namespace {
// A report as the generator builds it, under `name`.
QString reportFor(const QString& name)
{
    // The fields are set by hand, not drawn, so what goes into the report does not depend on
    // random numbers.
    WeaponSheet sheet;
    sheet.txtName = name;
    sheet.lblType = "Long sword"_q;
    sheet.lblPlus = "+2"_q;
    sheet.intelligence = 17;
    sheet.lblCom = "Communication Speech and Telepathy"_q;
    sheet.lblAlign = "Alignment Lawful Good"_q;
    sheet.lblLang = "# of languages:  3"_q;
    // Slots 0 and 3 are filled while 1 and 2 stay as a new sheet has them, so the report is built
    // from slots with a gap between them. The inch mark puts a quotation mark into the exported
    // text as well.
    sheet.lblPri[0] = "Detect sloping passages in a 1\" radius"_q;
    sheet.lblPri[3] = "See invisible objects in a 1\" radius"_q;
    sheet.lblExt[1] = "Heal - 1 time/day"_q;
    sheet.lblPurp = "Defeat wizards"_q;
    sheet.lblPow = "Blinds the foe for 2-12 rounds"_q;
    return WeaponReport::buildReport(sheet);
}

// The View & Save window for a weapon named `name`, showing `report`.
PrintWindow* openReport(const QString& name, const QString& report)
{
    // The callers of openReport() do not delete the window; cleanup() unloads it once the test
    // function ends.
    auto* print = FormRegistry::instance().load<PrintWindow>("frmPrint"_q);
    print->setReport(report, name);
    print->show();
    // Shortcuts such as Ctrl+P reach a window only while it is active, so activation is waited for
    // here. A timeout just warns, because the tests that trigger an action directly do not depend
    // on it.
    print->activateWindow();
    if (!QTest::qWaitForWindowActive(print))
        qWarning("the report window did not become active");
    return print;
}

// Output of a poppler tool run on `file`; empty and a failure noted when it cannot run.
QString poppler(const QString& tool, const QStringList& arguments)
{
    // The search path decides which tool runs. The empty result for a missing tool does not pass
    // unnoticed: the callers compare it with text that is not empty, or look for a match in it.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        qWarning("%s not found: scripts/install-deps installs poppler-utils", qPrintable(tool));
        return {};
    }
    QProcess process;
    process.start(program, arguments);
    // waitForFinished() returns false both when the program could not start and when thirty
    // seconds run out. The exit code is looked at only after a finished run, where it has a
    // meaning.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(tool), process.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text lines of a PDF in reading order, blanks between words made single;
// empty lines and page breaks leave no line.
QStringList pdfLines(const QString& file)
{
    QStringList lines;
    // The final "-" sends the text to standard output, which poppler() returns. The encoding is
    // named because poppler() decodes UTF-8 and names such as "Élan" would otherwise depend on the
    // tool's default.
    const QString text = poppler("pdftotext"_q, {"-enc"_q, "UTF-8"_q, file, "-"_q});
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // simplified() counts the form feed between pages as white space, so it drops one stuck to
        // the first line of a page. "# of languages:  3" becomes "# of languages: 3".
        const QString words = line.simplified();
        if (!words.isEmpty())
            lines << words;
    }
    return lines;
}

// The report's lines as pdfLines reads them back.
QStringList nonEmptyLines(const QString& report)
{
    // This must normalise a line exactly as pdfLines() does, or equal reports would compare as
    // different. Blank lines are dropped on both sides, so these comparisons say nothing about
    // vertical spacing.
    QStringList lines;
    for (const QString& line : report.split(QLatin1Char('\n')))
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    return lines;
}

// The value of one field of pdfinfo's answer ("Pages", "Title"); nothing when
// the document has no such field.
std::optional<QString> pdfInfo(const QString& file, const QString& field)
{
    const QString info = poppler("pdfinfo"_q, {"-enc"_q, "UTF-8"_q, file});
    // The colon is part of the key so that a field cannot match a longer one that starts the same
    // way: "Page" does not pick up "Pages:".
    const QString key = field + QLatin1Char(':');
    // A field that is present but blank gives an empty string, while an absent one gives nullopt;
    // the title check relies on that difference. Output of a failed tool has no matching line and
    // also gives nullopt.
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed();
    return std::nullopt;
}

// A missing or unreadable count becomes 0, which fails both the test for one page and the test for
// more than one.
int pdfPages(const QString& file)
{
    return pdfInfo(file, "Pages"_q).value_or(QString()).toInt();
}

// A file that cannot be opened gives the same empty string as an empty file, so compare the result
// only with text that is not empty.
QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

/// Lowers the size any file of this process may grow to while it lives, so a
/// write beyond it fails as on a full disk.
class FileSizeLimit
{
public:
    // Ignore SIGXFSZ before creating one of these, as initTestCase() does: by default the signal
    // ends the process at the first write past the limit.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        // Only the soft limit is lowered. The hard limit keeps its value because an unprivileged
        // process could not raise it again, and the destructor has to restore what was there.
        const rlimit lowered{bytes, m_before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_before); }
    // A copy would put the old limit back when it is destroyed, while the original still counts on
    // the lowered one.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // Both limits as the constructor found them, read before anything is changed.
    rlimit m_before{};
};
} // namespace

// Checks the report window from outside: spies answer the dialogs and record message boxes, and
// the PDF that results is read back with the poppler tools. Two tests call ReportPrinter directly,
// as font, margins and page breaks need no window.
class TestReportPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void givenReportAndNameLoadsNoOtherWindow_data();
    void givenReportAndNameLoadsNoOtherWindow();
    void exportHoldsEveryLine_data();
    void exportHoldsEveryLine();
    void exportIsSerifTenPointsInsideTheMargins();
    void longReportTakesMorePages();
    void cancelledExportWritesNothing();
    void exportFailureSaysSoAndKeepsTheFile_data();
    void exportFailureSaysSoAndKeepsTheFile();
    void ctrlPPrintsOnTheChosenPrinter();
    void cancelledPrintPrintsNothing();
    void printFailureSaysSo();
    void reportMenuOffersPrintAndExport();

private:
    // One home folder serves the whole run, so a file that one test leaves in it is visible to the
    // later ones. It is removed together with the test object.
    QTemporaryDir m_home;
};

void TestReportPrint::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    QVERIFY(m_home.isValid());
    // Both variables are set before a form is loaded, so paths taken from them lead into the
    // temporary folder and not to the user's own files. XDG_CONFIG_HOME is needed too, since a
    // value inherited from the environment would take precedence over HOME.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath("config"_q)));
    // A write beyond the file size limit then fails instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    // The tests load "frmPrint" by name, which needs the forms in the registry first.
    registerAllForms();
}

void TestReportPrint::cleanup()
{
    // Qt Test calls this after each test function and data row, also after a failed one. A window
    // left open by a check that returned early is therefore gone before the next row begins.
    WindowTest::unloadAll();
    QVERIFY(WindowTest::visibleTopLevels().isEmpty());
}

void TestReportPrint::exportHoldsEveryLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain name") << "Frostfang"_q;
    QTest::newRow("accents and braces") << "Élan {Sœur}"_q;
    // With no name the export is called just ".pdf", a hidden file, which is why the folder
    // listing in exportHoldsEveryLine() asks for hidden files.
    QTest::newRow("no name") << QString();
}

void TestReportPrint::givenReportAndNameLoadsNoOtherWindow_data()
{
    // Both tests fetch the same `name` column, so a row added there runs here as well.
    exportHoldsEveryLine_data();
}

void TestReportPrint::givenReportAndNameLoadsNoOtherWindow()
{
    QFETCH(QString, name);
    const QString report = reportFor(name);
    FormRegistry& registry = FormRegistry::instance();
    auto* print = registry.load<PrintWindow>("frmPrint"_q);
    QVERIFY(print);
    // Before a report is given, the path box already holds the default path for an empty name;
    // setReport() then has to replace it with the one for the weapon.
    QCOMPARE(print->findChild<QLineEdit*>("txtDir"_q)->text(), WeaponReport::defaultPath(QString()));
    print->setReport(report, name);
    QCOMPARE(print->report(), report);
    QCOMPARE(print->findChild<QTextEdit*>("lblPrint"_q)->toPlainText(), report);
    QCOMPARE(print->findChild<QLineEdit*>("txtDir"_q)->text(), WeaponReport::defaultPath(name));
    // The registry lists the forms loaded so far, so a single entry shows that filling the window
    // did not pull in another form.
    QCOMPARE(registry.loadedNames(), QStringList{"frmPrint"_q});
}

void TestReportPrint::exportHoldsEveryLine()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name + ".pdf"_q);
    const QString report = reportFor(name);
    DialogSpy dialogs;
    // The answer has to be in place before the action is triggered, because the dialog is asked
    // for and answered inside trigger().
    dialogs.saveAs(path);
    MessageBoxSpy messages;

    PrintWindow* print = openReport(name, report);
    print->findChild<QAction*>("actExportPdf"_q)->trigger();

    QCOMPARE(dialogs.saveRequests().size(), 1);
    const SaveFileRequest& request = dialogs.saveRequests().constFirst();
    // The proposal is the same default path that the path box shows, with ".pdf" added to it.
    QCOMPARE(request.proposedPath, WeaponReport::defaultPath(name) + ".pdf"_q);
    QCOMPARE(request.suffix, "pdf"_q);
    QVERIFY(messages.requests().isEmpty());
    QCOMPARE(pdfLines(path), nonEmptyLines(report));
    // The title check that follows falls back to "(no title)", so a PDF without a title field
    // fails even in the row whose name is empty.
    QCOMPARE(pdfPages(path), 1);
    // Titled by the weapon's name; with no name the title is empty.
    QCOMPARE(pdfInfo(path, "Title"_q).value_or("(no title)"_q), name);
    // Nothing else is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name + ".pdf"_q});
}

void TestReportPrint::exportIsSerifTenPointsInsideTheMargins()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("fonts.pdf"_q);
    QVERIFY(ReportPrinter::exportPdf(path, reportFor("Frostfang"_q), "Frostfang"_q));
    // name, type (one or two words), encoding, emb, sub, uni, object number and generation
    const QStringList fonts = poppler("pdffonts"_q, {path}).split(QLatin1Char('\n'));
    QStringList embedded;
    for (const QString& line : fonts) {
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Counting from the right avoids the type column of one or two words. "X+LiberationSerif
        // CID TrueType Identity-H yes yes yes 8 0" has nine columns, and index 9 - 5 = 4 is the
        // "emb" one. The headings hold no "yes" there and drop out. A subset prefix up to the plus
        // sign is cut from the name.
        if (columns.size() >= 7 && columns.at(columns.size() - 5) == "yes"_q)
            embedded << columns.first().section(QLatin1Char('+'), -1);
    }
    QVERIFY2(embedded.contains("LiberationSerif"_q), qPrintable(fonts.join(QLatin1Char('\n'))));
    // A second embedded font would mean that some character was drawn in a substitute face.
    QCOMPARE(embedded.size(), 1);

    // 10 points: a word's box is the font's height, about 11.5 points for this face.
    const QString boxes = poppler("pdftotext"_q, {"-bbox"_q, path, "-"_q});
    // The groups are xMin, yMin and yMax; xMax is matched but not captured, so group 3 is the
    // bottom edge. "Name:" is the first word of the report and thus marks the top left corner of
    // the text.
    const QRegularExpression word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">Name:)re"_q);
    const QRegularExpressionMatch first = word.match(boxes);
    QVERIFY2(first.hasMatch(), qPrintable(boxes.left(2000)));
    const double height = first.captured(3).toDouble() - first.captured(2).toDouble();
    // The bounds tell neighbouring sizes apart: at about 1.15 times the size, 9 points would give
    // 10.35 and 11 points 12.65, both outside.
    QVERIFY2(height > 10.5 && height < 12.5, qPrintable(QString::number(height)));
    // Inside the 20 mm margins, about 56.7 points from the top left corner.
    QVERIFY2(qAbs(first.captured(1).toDouble() - 56.7) < 1.0, qPrintable(first.captured(1)));
    // The paper may be either of two sizes, so the page size of the machine's locale does not
    // decide the result.
    const QString info = poppler("pdfinfo"_q, {path});
    QVERIFY2(info.contains("(A4)"_q) || info.contains("(letter)"_q), qPrintable(info));
}

void TestReportPrint::longReportTakesMorePages()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList lines;
    // Each tenth line is empty, which leaves 135 of the 150 with text. At roughly 11.5 points a
    // line the whole needs about 1725 points, more than twice the height of an A4 page.
    for (int k = 1; k <= 150; ++k)
        lines << (k % 10 == 0 ? QString() : "Line %1 of a long report"_q.arg(k));
    const QString report = lines.join(QLatin1Char('\n'));
    const QString path = dir.filePath("long.pdf"_q);
    QVERIFY(ReportPrinter::exportPdf(path, report, "Long"_q));
    QVERIFY(pdfPages(path) > 1);
    // The lines must come back complete and in order, so none may be lost or repeated where a page
    // ends.
    QCOMPARE(pdfLines(path), nonEmptyLines(report));
}

void TestReportPrint::cancelledExportWritesNothing()
{
    DialogSpy dialogs;
    MessageBoxSpy messages;
    PrintWindow* print = openReport("Frostfang"_q, reportFor("Frostfang"_q));
    print->findChild<QAction*>("actExportPdf"_q)->trigger();
    QCOMPARE(dialogs.saveRequests().size(), 1);
    QVERIFY(messages.requests().isEmpty());
    // No answer was given to the spy, so the dialog counts as cancelled. Even the folder for an
    // export must not have been created in the test's home.
    QVERIFY(!QDir(m_home.filePath("Desktop"_q)).exists());
}

void TestReportPrint::exportFailureSaysSoAndKeepsTheFile_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("missing folder") << "missing"_q << false;
    // An empty folder name selects the earlier file itself as the target, so this row tries to
    // replace a file that exists.
    QTest::newRow("disk full over an earlier export") << QString() << true;
}

void TestReportPrint::exportFailureSaysSoAndKeepsTheFile()
{
    QFETCH(QString, folder);
    QFETCH(bool, diskFull);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString earlier = dir.filePath("Frostfang.pdf"_q);
    {
        // The block closes the file, and so writes its bytes out, before the export looks at it.
        // The file exists in both rows, which lets them share the checks at the end.
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the earlier export");
    }
    const QString path = folder.isEmpty() ? earlier : dir.filePath(folder + "/Frostfang.pdf"_q);
    DialogSpy dialogs;
    dialogs.saveAs(path);
    MessageBoxSpy messages;
    messages.expect(QMessageBox::Ok);

    PrintWindow* print = openReport("Frostfang"_q, reportFor("Frostfang"_q));
    {
        // The optional creates the limit only for the disk-full row. The block ends right after
        // the export, so the normal limit is back before the checks run.
        std::optional<FileSizeLimit> limit;
        if (diskFull)
            limit.emplace(2000);
        print->findChild<QAction*>("actExportPdf"_q)->trigger();
    }

    QVERIFY(messages.allAnswered());
    QCOMPARE(messages.texts(),
             QStringList{"The report could not be exported to %1."_q.arg(QDir::toNativeSeparators(path))});
    QCOMPARE(messages.requests().constFirst().title, "Wyrmhold"_q);
    // The old content must survive a write that broke off half way, and the listing below shows
    // that no partial file stays behind.
    QCOMPARE(fileText(earlier), "the earlier export"_q);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Frostfang.pdf"_q});
    QVERIFY(print->isVisible());
}

void TestReportPrint::ctrlPPrintsOnTheChosenPrinter()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("printed.pdf"_q);
    const QString report = reportFor("Élan {Sœur}"_q);
    DialogSpy dialogs;
    dialogs.printTo(path);
    MessageBoxSpy messages;

    PrintWindow* print = openReport("Élan {Sœur}"_q, report);
    // From the path box as from anywhere in the window.
    print->findChild<QLineEdit*>("txtDir"_q)->setFocus();
    // The key goes to the focused line edit, so the shortcut has to work although a child widget
    // receives it first.
    QTest::keyClick(print->findChild<QLineEdit*>("txtDir"_q), Qt::Key_P, Qt::ControlModifier);

    QCOMPARE(dialogs.printRequests(), 1);
    // The job carries the weapon's name unchanged, accents and braces included.
    QCOMPARE(dialogs.printerDocName(), "Élan {Sœur}"_q);
    QVERIFY(messages.requests().isEmpty());
    QCOMPARE(pdfLines(path), nonEmptyLines(report));
}

void TestReportPrint::cancelledPrintPrintsNothing()
{
    DialogSpy dialogs;
    MessageBoxSpy messages;
    PrintWindow* print = openReport("Frostfang"_q, reportFor("Frostfang"_q));
    QTest::keyClick(print, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(dialogs.printRequests(), 1);
    QVERIFY(messages.requests().isEmpty());
}

void TestReportPrint::printFailureSaysSo()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    DialogSpy dialogs;
    // A printer that cannot start its job.
    dialogs.printTo(dir.filePath("missing/printed.pdf"_q));
    MessageBoxSpy messages;
    // Exactly the box expected here must appear and be answered; allAnswered() fails if the window
    // stays silent.
    messages.expect(QMessageBox::Ok);
    PrintWindow* print = openReport("Frostfang"_q, reportFor("Frostfang"_q));
    QTest::keyClick(print, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(messages.allAnswered());
    QCOMPARE(messages.texts(), QStringList{"The report could not be printed."_q});
    QVERIFY(print->isVisible());
}

void TestReportPrint::reportMenuOffersPrintAndExport()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("from the menu.pdf"_q);
    DialogSpy dialogs;
    dialogs.saveAs(path);
    PrintWindow* print = openReport("Frostfang"_q, reportFor("Frostfang"_q));
    auto* view = print->findChild<QTextEdit*>("lblPrint"_q);

    // The spy already holds the path to save to, because choosing the entry opens the save dialog
    // before this call returns. The file check further down shows that the entry really exported.
    const ContextMenu::Shown menu = ContextMenu::rightClick(view->viewport(), QPoint(20, 20), "Export as PDF…"_q);

    // The report's own entries stay; the two new ones come last.
    QVERIFY(menu.entries.size() > 2);
    // Qt's own text of the entry, with the mnemonic mark and the shortcut after a tab; the
    // comparison is with the whole string.
    QVERIFY(menu.entries.contains("&Copy\tCtrl+C"_q));
    QCOMPARE(menu.entries.mid(menu.entries.size() - 2), (QStringList{"Print…"_q, "Export as PDF…"_q}));
    QVERIFY(QFileInfo::exists(path));
    // Only the window's own entries: the ground offers nothing to copy here.
    QVERIFY(!print->findChild<QAction*>("actCopyResults"_q));
}

// The windows need a QApplication, which this macro creates. The moc file is included below
// because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestReportPrint)
#include "tst_reportprint.moc"
