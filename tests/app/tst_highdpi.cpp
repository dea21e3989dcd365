// SPDX-License-Identifier: GPL-3.0-or-later
// Every window on a screen with a device pixel ratio of 2 (run with
// QT_SCALE_FACTOR=2): the same layout in logical pixels, drawn at twice the
// pixels, with the artwork taken from its twice-as-large pictures.
#include "app/AniPushButton.h"
#include "app/Artwork.h"
#include "app/FormRegistry.h"
#include "app/FormWindow.h"
#include "app/Forms.h"
#include "app/MainMenu.h"

#include "WindowTest.h"

#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <memory>

class TestHighDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void everyPictureHasItsDoubleSize();
    void windowsDrawAtTwiceThePixels_data();
    void windowsDrawAtTwiceThePixels();

private:
    std::unique_ptr<MainMenu> m_menu;
};

void TestHighDpi::initTestCase()
{
    if (qApp->devicePixelRatio() != 2.0)
        QSKIP("run with QT_SCALE_FACTOR=2");
    // The designs convert twips at the logical DPI, which scaling leaves alone:
    // the layout in logical pixels is the one at a ratio of 1.
    QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 96.0);
    registerAllForms();
}

void TestHighDpi::cleanup()
{
    m_menu.reset();
    WindowTest::unloadAll();
    QVERIFY(WindowTest::visibleTopLevels().isEmpty());
}

void TestHighDpi::everyPictureHasItsDoubleSize()
{
    const QDir artwork(QStringLiteral(":/wyrmhold"));
    const QStringList pictures = artwork.entryList({QStringLiteral("*.png")});
    QVERIFY(!pictures.isEmpty());
    for (const QString& name : pictures) {
        if (name.contains(QStringLiteral("@2x")))
            continue;
        const QString path = artwork.filePath(name);
        const QImage plain(path);
        const QPixmap picture = Artwork::picture(path);
        QVERIFY2(picture.devicePixelRatio() == 2.0, qPrintable(name + QStringLiteral(" has no @2x picture")));
        QCOMPARE(picture.size(), plain.size() * 2);
    }
    QCOMPARE(Artwork::swordCursor().pixmap().devicePixelRatio(), 2.0);
}

void TestHighDpi::windowsDrawAtTwiceThePixels_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("main menu") << QString();
    for (const QString& name : FormRegistry::instance().names())
        QTest::newRow(qPrintable(name)) << name;
}

void TestHighDpi::windowsDrawAtTwiceThePixels()
{
    QFETCH(QString, name);
    FormWindow* window = WindowTest::show(name, name.isEmpty(), m_menu);
    QVERIFY(window);
    QCOMPARE(window->devicePixelRatio(), 2.0);

    const QPixmap shot = window->grab();
    QCOMPARE(shot.devicePixelRatio(), 2.0);
    QCOMPARE(shot.size(), window->size() * 2);

    // Pictures are drawn from the 2x artwork, not blown up from the small one.
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->pixmap().isNull())
            QVERIFY2(label->pixmap().devicePixelRatio() == 2.0, qPrintable(label->objectName()));
    }
    if (!window->windowIcon().isNull()) {
        const QPixmap icon = window->windowIcon().pixmap(QSize(32, 32), 2.0);
        QCOMPARE(icon.size(), QSize(64, 64));
    }
    QCOMPARE(window->cursor().pixmap().devicePixelRatio(), 2.0);
    window->hide();
}

QTEST_MAIN(TestHighDpi)
#include "tst_highdpi.moc"
