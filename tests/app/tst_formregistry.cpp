// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FormRegistry.h"
#include "app/FormWindow.h"
#include "app/ToolsModule.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// The smallest window a factory can return here: one inch square, without controls. Closing only
// hides it, so deleting it stays with whoever holds it.
class SampleWindow : public FormWindow
{
public:
    SampleWindow() : FormWindow({.name = "frmSample", .caption = "Sample", .widthTwips = 1440, .heightTwips = 1440}) {}

protected:
    void closeRequested() override { hide(); }
};
} // namespace

class TestFormRegistry : public QObject
{
    Q_OBJECT

private slots:
    void supplierRunsOnceAtTheFirstNeed_data();
    void supplierRunsOnceAtTheFirstNeed();
    void aSupplierThatAddsNothingLeavesNothingPromised();
    void toolsModuleThatCannotLoadIsRefusedWithItsReason_data();
    void toolsModuleThatCannotLoadIsRefusedWithItsReason();
};

void TestFormRegistry::supplierRunsOnceAtTheFirstNeed_data()
{
    QTest::addColumn<QString>("need");
    QTest::newRow("load") << QStringLiteral("load");
    QTest::newRow("prepare") << QStringLiteral("prepare");
    QTest::newRow("open") << QStringLiteral("open");
    QTest::newRow("supply now") << QStringLiteral("supplyNow");
}

// Each row makes a different call the first one that needs the supplier, then checks that all
// names work and that the supplier ran once in total.
void TestFormRegistry::supplierRunsOnceAtTheFirstNeed()
{
    QFETCH(QString, need);
    FormRegistry registry;
    int runs = 0;
    int opened = 0;
    // The first list promises windows, the second openers. The supplier adds to the same registry
    // while that registry is calling it, so adding must work in the middle of a load, prepare or
    // open.
    registry.addSupplier({QStringLiteral("frmSample")}, {QStringLiteral("frmOwn")}, [&] {
        ++runs;
        registry.add(QStringLiteral("frmSample"), [] { return new SampleWindow; });
        registry.addOpener(QStringLiteral("frmOwn"), [&](QWidget*) { ++opened; });
    });

    // Promised, not yet supplied.
    QVERIFY(registry.has(QStringLiteral("frmSample")));
    QVERIFY(registry.hasOpener(QStringLiteral("frmOwn")));
    QVERIFY(!registry.has(QStringLiteral("frmOther")));
    // Windows and openers are separate sets of names: a promised window does not count as an
    // opener.
    QVERIFY(!registry.hasOpener(QStringLiteral("frmSample")));
    // Asking whether a name exists must not set off the supplier.
    QCOMPARE(runs, 0);

    if (need == QLatin1String("load"))
        QVERIFY(registry.load(QStringLiteral("frmSample")));
    else if (need == QLatin1String("prepare"))
        registry.prepare(QStringLiteral("frmSample"));
    else if (need == QLatin1String("open"))
        QVERIFY(registry.open(QStringLiteral("frmOwn")));
    else
        registry.supplyNow();
    QCOMPARE(runs, 1);

    // Supplied: every name works and the supplier never runs again.
    QVERIFY(registry.open(QStringLiteral("frmOwn")));
    // Declared after the registry, so the window is deleted before the registry goes.
    std::unique_ptr<FormWindow> window(registry.load(QStringLiteral("frmSample")));
    QVERIFY(window);
    registry.supplyNow();
    QCOMPARE(runs, 1);
    QVERIFY(registry.has(QStringLiteral("frmSample")));
    // The "open" row opens twice, once as the first need and once after it; the other rows only
    // open afterwards.
    QCOMPARE(opened, need == QLatin1String("open") ? 2 : 1);
}

void TestFormRegistry::aSupplierThatAddsNothingLeavesNothingPromised()
{
    FormRegistry registry;
    int runs = 0;
    registry.addSupplier({QStringLiteral("frmSample")}, {QStringLiteral("frmOwn")}, [&] { ++runs; });
    QVERIFY(registry.has(QStringLiteral("frmSample")));

    // The supplier runs but adds no factory, so the load has nothing to build and returns null.
    QVERIFY(!registry.load(QStringLiteral("frmSample")));
    QCOMPARE(runs, 1);
    // Running the supplier uses up the promise, for the opener as well, although only the window
    // was asked for.
    QVERIFY(!registry.has(QStringLiteral("frmSample")));
    QVERIFY(!registry.hasOpener(QStringLiteral("frmOwn")));
    QVERIFY(!registry.open(QStringLiteral("frmOwn")));
    // The failed open must not start the supplier a second time.
    QCOMPARE(runs, 1);
}

void TestFormRegistry::toolsModuleThatCannotLoadIsRefusedWithItsReason_data()
{
    QTest::addColumn<QByteArray>("contents"); // empty: no file at all
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("wyrmhold-tools.so is in none of: ");
    // An empty reason means that the wording is left open and only the file's path must appear in
    // the message.
    QTest::newRow("not a library") << QByteArray("not a shared object\n") << QString();
}

void TestFormRegistry::toolsModuleThatCannotLoadIsRefusedWithItsReason()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("wyrmhold-tools.so"));
    // The block closes the file, and so writes it out, before the module loader reads it.
    if (!contents.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    // This is the shared registry, not a local one; a refused module must leave its names exactly
    // as they were.
    const QStringList before = FormRegistry::instance().names();

    QString error;
    // The first path lies in a folder that is never created, so the loader has to go on to the
    // second. In the "missing" row neither exists.
    QVERIFY(!ToolsModule::load({dir.filePath(QStringLiteral("lib/wyrmhold-tools.so")), path}, &error));
    QVERIFY2(!error.isEmpty(), "no reason given");
    // The text after the fixed start must still name the second path, which shows that the message
    // covers more than the first place tried.
    if (!reason.isEmpty())
        QVERIFY2(error.startsWith(reason) && error.contains(path), qPrintable(error));
    else
        QVERIFY2(error.contains(path), qPrintable(error));
    QCOMPARE(FormRegistry::instance().names(), before);
}

QTEST_MAIN(TestFormRegistry)
#include "tst_formregistry.moc"
