// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BesidePlacement.h"
#include "app/Placement.h"

#include <QTest>

namespace {
// The critical-hit window as it stands on screen: its inside size, the effect
// box and the Roll button inside it (96 dpi), in logical pixels.
const QSize kCritical(556, 374);
const QRect kEffect(88, 240, 281, 57);
const QRect kRoll(456, 208, 73, 25);

// The guide: the size it is built at and the least that shows its controls.
const QSize kGuide(560, 620);
const QSize kGuideLeast(220, 155);

// openbox's frame (1, 22, 1, 5 device pixels) as Qt gives it, in logical pixels.
QMargins openboxFrame(int scale)
{
    return scale == 2 ? QMargins(1, 11, 1, 3) : QMargins(1, 22, 1, 5);
}

// Qt gives screens and windows in logical pixels: a screen at scale 2 keeps
// its origin in device pixels and halves its size.
QRect logicalScreen(const QRect& device, int scale)
{
    return {device.topLeft(), device.size() / scale};
}

QRect scaled(const QRect& logical, int scale)
{
    return {logical.topLeft() * scale, logical.size() * scale};
}

// The parts of the critical-hit window never to cover, most important first:
// its title bar, the effect, the Roll button.
QList<QRect> criticalParts(const QRect& outer, const QMargins& frame)
{
    const QPoint inside = outer.topLeft() + QPoint(frame.left(), frame.top());
    return {QRect(outer.left(), outer.top(), outer.width(), frame.top()), kEffect.translated(inside),
            kRoll.translated(inside)};
}

// The critical-hit window centred on its screen as every designed window is, or moved by `shift`.
QRect criticalFrame(const QRect& screen, const QRect& available, const QMargins& frame, const QPoint& shift = {})
{
    return QRect(Placement::frameTopLeft(screen, available, kCritical, frame) + shift, kCritical.grownBy(frame));
}
} // namespace

class TestBesidePlacement : public QObject
{
    Q_OBJECT

private slots:
    void fittedSize_data();
    void fittedSize();
    void guideBesideCritical_data();
    void guideBesideCritical();
    void partsGivenUpLastFirst_data();
    void partsGivenUpLastFirst();
};

void TestBesidePlacement::fittedSize_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("preferred");
    QTest::addColumn<QSize>("least");
    QTest::addColumn<QSize>("inside");

    const QRect large(0, 0, 1280, 1024);
    QTest::newRow("fits: as preferred") << large << QSize(820, 600) << QSize(500, 300) << QSize(820, 600);
    QTest::newRow("640x480: narrowed and shortened to the work area")
        << QRect(0, 0, 640, 480) << QSize(820, 600) << QSize(500, 300) << QSize(638, 453);
    QTest::newRow("800x600 logical: narrowed, height kept")
        << QRect(0, 0, 800, 600) << QSize(820, 500) << QSize(500, 300) << QSize(798, 500);
    QTest::newRow("a panel takes its share")
        << QRect(0, 32, 640, 448) << QSize(820, 600) << QSize(500, 300) << QSize(638, 421);
    QTest::newRow("smaller than the least: the least wins")
        << QRect(0, 0, 640, 480) << QSize(820, 600) << QSize(700, 500) << QSize(700, 500);
    QTest::newRow("a remembered size smaller than the least: the least")
        << large << QSize(100, 80) << QSize(500, 300) << QSize(500, 300);
}

void TestBesidePlacement::fittedSize()
{
    QFETCH(QRect, available);
    QFETCH(QSize, preferred);
    QFETCH(QSize, least);
    QFETCH(QSize, inside);
    QCOMPARE(Placement::fittedSize(preferred, least, openboxFrame(1), available), inside);
}

void TestBesidePlacement::guideBesideCritical_data()
{
    QTest::addColumn<QRect>("screen"); // device pixels
    QTest::addColumn<int>("scale");
    QTest::addColumn<QMargins>("panels"); // device pixels the work area leaves out
    QTest::addColumn<QPoint>("shift");    // of the critical-hit window from the centre, logical pixels
    QTest::addColumn<QSize>("preferred");
    QTest::addColumn<QRect>("guide");   // its outer frame, logical pixels
    QTest::addColumn<bool>("besideIt"); // covers none of the critical-hit window

    const QMargins none;
    QTest::newRow("1280x1024: beside on the right, narrowed to the room")
        << QRect(0, 0, 1280, 1024) << 1 << none << QPoint() << kGuide << QRect(927, 312, 353, 647) << true;
    QTest::newRow("1920x1080: beside on the right at its full size")
        << QRect(0, 0, 1920, 1080) << 1 << none << QPoint() << kGuide << QRect(1247, 340, 562, 647) << true;
    QTest::newRow("1600x1200: beside on the right, not over the Roll button")
        << QRect(0, 0, 1600, 1200) << 1 << none << QPoint() << kGuide << QRect(1087, 400, 513, 647) << true;
    QTest::newRow("more room on the left: beside on the left")
        << QRect(0, 0, 1600, 1200) << 1 << none << QPoint(300, 0) << kGuide << QRect(251, 400, 562, 647) << true;
    QTest::newRow("critical window low on the screen: top level with it, moved up to fit")
        << QRect(0, 0, 1600, 1200) << 1 << none << QPoint(0, 380) << kGuide << QRect(1087, 553, 513, 647) << true;
    QTest::newRow("second screen to the right, panel at the top")
        << QRect(1280, 0, 1920, 1080) << 1 << QMargins(0, 30, 0, 0) << QPoint() << kGuide << QRect(2527, 340, 562, 647)
        << true;
    QTest::newRow("640x480: no room beside; right of the effect, below the Roll button")
        << QRect(0, 0, 640, 480) << 1 << none << QPoint() << kGuide << QRect(411, 295, 229, 185) << false;
    QTest::newRow("1600x1200 at scale 2 (800x600 logical): right of the effect, below the Roll button")
        << QRect(0, 0, 1600, 1200) << 2 << none << QPoint() << kGuide << QRect(491, 350, 309, 250) << false;
    QTest::newRow("1280x720 at scale 2 (640x360 logical): between the title bar and the Roll button")
        << QRect(0, 0, 1280, 720) << 2 << none << QPoint() << kGuide << QRect(78, 11, 562, 208) << false;
    QTest::newRow("800x600: a remembered size narrowed to the room beside")
        << QRect(0, 0, 800, 600) << 1 << none << QPoint(-110, 0) << QSize(300, 400) << QRect(577, 100, 223, 427)
        << true;
}

void TestBesidePlacement::guideBesideCritical()
{
    QFETCH(QRect, screen);
    QFETCH(int, scale);
    QFETCH(QMargins, panels);
    QFETCH(QPoint, shift);
    QFETCH(QSize, preferred);
    QFETCH(QRect, guide);
    QFETCH(bool, besideIt);

    const QRect logical = logicalScreen(screen, scale);
    const QRect available = logical.marginsRemoved(panels / scale);
    const QMargins frame = openboxFrame(scale);
    const QRect critical = criticalFrame(logical, available, frame, shift);
    const QList<QRect> parts = criticalParts(critical, frame);
    const QRect placed = BesidePlacement::outerFrame({
        .available = available,
        .opener = critical,
        .keepClear = parts,
        .preferred = preferred,
        .minimum = kGuideLeast,
        .frame = frame,
    });
    QCOMPARE(placed, guide);

    // What the user sees, in device pixels: the guide on screen, no smaller
    // than its least size, never over the title bar, the effect or Roll.
    QVERIFY(scaled(available, scale).contains(scaled(placed, scale)));
    QVERIFY(placed.width() >= kGuideLeast.width() + frame.left() + frame.right());
    QVERIFY(placed.height() >= kGuideLeast.height() + frame.top() + frame.bottom());
    QVERIFY(placed.width() <= preferred.width() + frame.left() + frame.right());
    QVERIFY(placed.height() <= preferred.height() + frame.top() + frame.bottom());
    for (const QRect& part : parts)
        QVERIFY2(
            !scaled(placed, scale).intersects(scaled(part, scale)),
            qPrintable(
                QStringLiteral("covers %1,%2 %3x%4").arg(part.x()).arg(part.y()).arg(part.width()).arg(part.height())));
    QCOMPARE(!placed.intersects(critical), besideIt);
}

void TestBesidePlacement::partsGivenUpLastFirst_data()
{
    QTest::addColumn<QSize>("least");
    QTest::addColumn<QRect>("guide");
    QTest::addColumn<int>("kept"); // how many of title bar, effect and Roll it leaves clear

    QTest::newRow("fits right of the effect: all three clear") << kGuideLeast << QRect(411, 295, 229, 185) << 3;
    QTest::newRow("too tall for the room below Roll: the Roll button given up")
        << QSize(220, 300) << QRect(411, 62, 229, 418) << 2;
    QTest::newRow("too wide beside the effect: only the title bar clear")
        << QSize(236, 380) << QRect(78, 62, 562, 418) << 1;
    QTest::newRow("larger than the screen: the work area's top-left corner")
        << QSize(700, 500) << QRect(0, 0, 702, 527) << 0;
}

void TestBesidePlacement::partsGivenUpLastFirst()
{
    QFETCH(QSize, least);
    QFETCH(QRect, guide);
    QFETCH(int, kept);

    const QRect available(0, 0, 640, 480);
    const QMargins frame = openboxFrame(1);
    const QRect critical = criticalFrame(available, available, frame);
    const QList<QRect> parts = criticalParts(critical, frame);
    const QRect placed = BesidePlacement::outerFrame({
        .available = available,
        .opener = critical,
        .keepClear = parts,
        .preferred = kGuide,
        .minimum = least,
        .frame = frame,
    });
    QCOMPARE(placed, guide);
    int clear = 0;
    while (clear < parts.size() && !placed.intersects(parts.at(clear)))
        ++clear;
    QCOMPARE(clear, kept);
}

QTEST_GUILESS_MAIN(TestBesidePlacement)
#include "tst_besideplacement.moc"
