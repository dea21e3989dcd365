// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon/RtfWriter.h"

#include "TextLiterals.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QTest>
#include <QUrl>

#include <csignal>
#include <sys/resource.h>

namespace {
// A file that cannot be read gives a marker with its path instead of nothing, so a comparison
// fails with a message that names the file and cannot match an empty document.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot read ") + QFile::encodeName(path) + '>';
    return file.readAll();
}

// True only if the file opened and took all the bytes. saveIntoReadOnlyFolderFails() also uses it
// as a probe for write access.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Control words and braces typed as text, a Latin-1 letter, Cyrillic, signs that Windows-1252
// holds outside Latin-1, a Chinese character and one that needs a surrogate pair: together they
// take each way escapeLine() has of writing a visible character.
const QString kMarkupName = "Name:  {\\b Ca\\par fé} Жар € “x” 中 😀"_q;

// A report as the generator builds it, with a name that is everything but plain text.
const QString kReport = kMarkupName +
                        "\nType of Weapon:  Long Sword\nEnchantment:  +3\n\nIntelligence:  17\n"
                        "Communication Speech and Telepathy\nAlignment Neutral Good\n# of languages:  2\n\n"
                        "PRIMARY ABILITIES:\nDetect magic in a 10-foot radius\n\nEXTRODINARY POWERS:\n"
                        "Heal - 1 time/day\nPlayer may chose one ability\n\nSPECIAL PURPOSE:\n\n"_q;

/// A device that takes only the first `limit` bytes.
class ShortDevice : public QIODevice
{
public:
    // The device opens itself, so it can be handed to a writer at once.
    explicit ShortDevice(qint64 limit) : m_limit(limit) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // The last write that still fits in part returns a short count, and later ones return -1. With
    // a limit of 10, a write of 25 bytes returns 10 and the next one fails, so a writer meets both
    // kinds of failure.
    qint64 writeData(const char*, qint64 size) override
    {
        const qint64 taken = qMin(size, m_limit);
        m_limit -= taken;
        return taken > 0 ? taken : -1;
    }

private:
    // The bytes still to be accepted; it shrinks with each write and is not the original limit.
    qint64 m_limit;
};
} // namespace

// Tests the RTF text in memory first, by golden files and by single lines, then saveRtfFile() on
// disk, where a failed save must leave what was there untouched. The last test lets a word
// processor judge the result.
class TestRtfWriter : public QObject
{
    Q_OBJECT

private slots:
    void documentMatchesGoldenFile_data();
    void documentMatchesGoldenFile();
    void escapeLine_data();
    void escapeLine();
    void writeReportsAShortDevice();

    void saveWritesTheDocument();
    void saveTwiceReplacesTheFile();
    void saveFailures_data();
    void saveFailures();
    void saveIntoReadOnlyFolderFails();
    void failedWriteLeavesTheExistingFileIntact();

    void wordProcessorReadsBackTheReport();
};

void TestRtfWriter::documentMatchesGoldenFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("golden");
    QTest::newRow("empty text is the empty document") << QString() << "empty.rtf";
    // The text has an empty line in the middle and a line feed at its end, so the golden file also
    // fixes how empty paragraphs are written.
    QTest::newRow("one paragraph per line") << "Name:  Brand\nType of Weapon:  Long Sword\n\nSPECIAL PURPOSE:\n"
                                            << "report.rtf";
    QTest::newRow("markup, accents and other scripts") << kMarkupName + "\n\\{}"_q
                                                       << "escaped.rtf";
}

void TestRtfWriter::documentMatchesGoldenFile()
{
    QFETCH(QString, text);
    QFETCH(QString, golden);
    // The writer gets a device that is already open. The comparison is by bytes, so header, line
    // ends and the closing brace all have to agree with the golden file.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(RtfWriter(&buffer).writeDocument(text));
    QCOMPARE(buffer.data(), readAll(QStringLiteral(WEAPON_TEST_DATA "/") + golden));
}

void TestRtfWriter::escapeLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("plain text") << "Long Sword +2" << QByteArray("Long Sword +2");
    QTest::newRow("backslash") << "a\\b" << QByteArray("a\\\\b");
    QTest::newRow("braces") << "{x}" << QByteArray("\\{x\\}");
    QTest::newRow("control word typed as text") << "\\par \\b0" << QByteArray("\\\\par \\\\b0");
    QTest::newRow("a whole group typed as text") << "}{\\rtf1 x}" << QByteArray("\\}\\{\\\\rtf1 x\\}");
    QTest::newRow("Latin-1 letter") << "é" << QByteArray("\\'e9");
    QTest::newRow("no-break space") << "\u00a0" << QByteArray("\\'a0");
    // The euro sign is U+20AC, so its byte comes from the Windows-1252 table and not from the low
    // half of its code.
    QTest::newRow("euro sign, Windows-1252 0x80") << "€" << QByteArray("\\'80");
    QTest::newRow("quotes, Windows-1252 0x93 0x94") << "“”" << QByteArray("\\'93\\'94");
    QTest::newRow("Cyrillic") << "Ж" << QByteArray("\\u1046?");
    QTest::newRow("above 32767 is negative") << "\uffe1" << QByteArray("\\u-31?");
    // Each half is written as its own unit: 0xD83D is 55357 and gives -10179, 0xDE00 is 56832 and
    // gives -8704.
    QTest::newRow("surrogate pair") << "😀" << QByteArray("\\u-10179?\\u-8704?");
    QTest::newRow("C1 control has no Windows-1252 byte") << "\u0081" << QByteArray("\\u129?");
    // The blank after \tab ends the control word and is not part of the text; without it the
    // reader would see the unknown word \tabb.
    QTest::newRow("tab") << "a\tb" << QByteArray("a\\tab b");
    QTest::newRow("other control characters are left out") << "a\rb\x01" << QByteArray("ab");
}

void TestRtfWriter::escapeLine()
{
    QFETCH(QString, line);
    QFETCH(QByteArray, rtf);
    QCOMPARE(RtfWriter::escapeLine(line), rtf);
}

void TestRtfWriter::writeReportsAShortDevice()
{
    // Ten bytes are fewer than the report alone needs, so the device must run out and
    // writeDocument() has to pass the failure on.
    ShortDevice device(10);
    QVERIFY(!RtfWriter(&device).writeDocument(kReport));
}

void TestRtfWriter::saveWritesTheDocument()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Brand.rtf"_q);
    QVERIFY(saveRtfFile(path, kReport));
    QCOMPARE(readAll(path), RtfWriter::document(kReport));
}

void TestRtfWriter::saveTwiceReplacesTheFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Brand.rtf"_q);
    QVERIFY(saveRtfFile(path, kReport));
    // The second text is much shorter than the first, so bytes left over from the earlier file
    // would show at the end.
    QVERIFY(saveRtfFile(path, "second"_q));
    QCOMPARE(readAll(path), RtfWriter::document("second"_q));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Brand.rtf"_q});
}

void TestRtfWriter::saveFailures_data()
{
    // A row fills one of the two columns. A relative path is joined to the temporary folder, which
    // does not exist yet when the rows are made.
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("absolute");
    QTest::newRow("missing folder") << "no such folder/Brand.rtf" << QString();
    QTest::newRow("a file where a folder should be") << "plain.txt/Brand.rtf" << QString();
    QTest::newRow("the path names a folder") << "folder.rtf" << QString();
    // /proc belongs to the kernel and takes no new files, not even from root, so this row fails
    // for any user.
    QTest::newRow("a folder nobody may write") << QString() << "/proc/Brand.rtf";
}

void TestRtfWriter::saveFailures()
{
    QFETCH(QString, relative);
    QFETCH(QString, absolute);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file and the folder are made for all rows, though a row needs at most one of them. That
    // keeps the expected listing the same, and "kept" shows that the obstacle was not overwritten.
    QVERIFY(writeFile(dir.filePath("plain.txt"_q), "kept"));
    QVERIFY(QDir(dir.path()).mkdir("folder.rtf"_q));
    const QString path = absolute.isEmpty() ? dir.filePath(relative) : absolute;

    QVERIFY(!saveRtfFile(path, kReport));
    // isFile() is false for a folder as well as for a missing path, so one check fits the row
    // whose target is a folder.
    QVERIFY(!QFileInfo(path).isFile());
    QCOMPARE(readAll(dir.filePath("plain.txt"_q)), QByteArray("kept"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"folder.rtf"_q, "plain.txt"_q}));
}

void TestRtfWriter::saveIntoReadOnlyFolderFails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath("locked"_q);
    QVERIFY(QDir(dir.path()).mkdir("locked"_q));
    QVERIFY(writeFile(folder + "/Brand.rtf"_q, "old report"));
    // The execute bit stays so that files inside can still be reached and read; only creating or
    // replacing entries is barred.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Permissions do not stop root, so the probe tries a real write. When it works, the folder is
    // unlocked again before the skip so that the temporary folder can be removed.
    const bool writable = writeFile(folder + "/probe"_q, "x");
    if (writable) {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QSKIP("this user may write into read-only folders (root); the /proc row of saveFailures covers it");
    }
    // The result is kept until the permissions are back, because a failing QVERIFY returns at once
    // and would leave the folder locked. Brand.rtf itself is still writable, so the save must fail
    // without falling back to writing it in place.
    const bool saved = saveRtfFile(folder + "/Brand.rtf"_q, kReport);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!saved);
    QCOMPARE(readAll(folder + "/Brand.rtf"_q), QByteArray("old report"));
}

void TestRtfWriter::failedWriteLeavesTheExistingFileIntact()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Brand.rtf"_q);
    QVERIFY(writeFile(path, "old report"));

    // A file size limit below the document's size makes the write itself fail,
    // for every user; the signal it raises would otherwise end the test.
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Just the soft limit drops; the hard one is copied from `old`, so the old value can be set
    // again without privileges.
    small.rlim_cur = 64;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is checked only after the limit and the signal handler are restored, since a
    // failing check returns from the function and would leave both changed for later tests.
    const bool saved = saveRtfFile(path, kReport);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!saved);
    QCOMPARE(readAll(path), QByteArray("old report"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Brand.rtf"_q});
}

void TestRtfWriter::wordProcessorReadsBackTheReport()
{
    const QString soffice = QStandardPaths::findExecutable("soffice"_q);
    if (soffice.isEmpty())
        QSKIP("soffice is missing: install libreoffice-writer-nogui to read the saved report back in a word processor");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("report.rtf"_q);
    QVERIFY(saveRtfFile(path, kReport));

    QProcess process;
    // Error output is merged in so that the message of a failed conversion holds all the program
    // said.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A profile inside the temporary folder keeps the run apart from the user's settings and from
    // an instance that is already open. The output takes the input's base name, hence report.txt.
    process.start(soffice,
                  {"-env:UserInstallation="_q + QUrl::fromLocalFile(dir.filePath("profile"_q)).toString(),
                   "--headless"_q, "--convert-to"_q, "txt:Text (encoded):UTF8"_q, "--outdir"_q, dir.path(), path});
    // The limit is three minutes, because the first start with a new profile has to create it.
    QVERIFY(process.waitForFinished(180000));
    QVERIFY2(process.exitCode() == 0, process.readAll().constData());

    QString text = QString::fromUtf8(readAll(dir.filePath("report.txt"_q)));
    // The byte order mark would otherwise count as the first character of the name line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // In documents from other programs, LibreOffice puts a six-per-em space
    // before each blank of a run of blanks; the blanks themselves are intact.
    text.replace("\u2006 "_q, " "_q);
    // Each paragraph ends with a line feed, the last one included.
    QCOMPARE(text.split(QLatin1Char('\n')), (kReport + QLatin1Char('\n')).split(QLatin1Char('\n')));
}

// No widget is used, so the test runs without a display.
QTEST_GUILESS_MAIN(TestRtfWriter)
#include "tst_rtfwriter.moc"
