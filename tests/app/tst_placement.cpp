// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Placement.h"

#include <QTest>

// Checks Placement::frameTopLeft() with fixed numbers, without a window or a screen. The data
// method lists rows of screen, scale, panels, window size and frame with the corner expected for
// them, and QtTest runs the test method once for each row. That method turns the device-pixel
// values into logical ones before the call. Values must be streamed in the order the columns are
// added, and the column names must match those that are fetched.
class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void frameTopLeft_data();
    void frameTopLeft();
};

void TestPlacement::frameTopLeft_data()
{
    QTest::addColumn<QRect>("screen"); // in device pixels
    QTest::addColumn<int>("scale");
    QTest::addColumn<QMargins>("panels"); // device pixels the work area leaves out
    QTest::addColumn<QSize>("inside");    // the window without its frame, logical pixels
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QPoint>("topLeft"); // the frame's, logical pixels

    // A 450x475 inside becomes a 452x502 frame: (1280 - 452) / 2 = 414 and (1024 - 502) / 2 = 261.
    const QMargins openbox(1, 22, 1, 5);
    QTest::newRow("fits: centred as ever, top first")
        << QRect(0, 0, 1280, 1024) << 1 << QMargins() << QSize(450, 475) << openbox << QPoint(414, 261);
    // Across, (1280 - 639) / 2 = 320.5 is expected as 321; down, 275 is exact.
    QTest::newRow("half pixels round as single precision does")
        << QRect(0, 0, 1280, 1024) << 1 << QMargins() << QSize(639, 474) << QMargins() << QPoint(321, 275);
    QTest::newRow("no frame known: by the inside")
        << QRect(0, 0, 1280, 1024) << 1 << QMargins() << QSize(450, 475) << QMargins() << QPoint(415, 275);
    QTest::newRow("640x480: too wide and too tall, frame at the top-left")
        << QRect(0, 0, 640, 480) << 1 << QMargins() << QSize(684, 454) << QMargins(4, 26, 4, 4) << QPoint(0, 0);
    // The axes are independent: (640 - 602) / 2 = 19 across, while the 497 pixel height exceeds
    // 480 and goes to 0.
    QTest::newRow("640x480: fits across, too tall")
        << QRect(0, 0, 640, 480) << 1 << QMargins() << QSize(600, 470) << openbox << QPoint(19, 0);
    QTest::newRow("640x480: fits down, too wide")
        << QRect(0, 0, 640, 480) << 1 << QMargins() << QSize(700, 300) << openbox << QPoint(0, 77);
    QTest::newRow("1280x720 at scale 2: 640x360 logical, title bar on screen")
        << QRect(0, 0, 1280, 720) << 2 << QMargins() << QSize(684, 454) << QMargins(4, 26, 4, 4) << QPoint(0, 0);
    QTest::newRow("2560x2048 at scale 2: centred")
        << QRect(0, 0, 2560, 2048) << 2 << QMargins() << QSize(450, 475) << openbox << QPoint(414, 261);
    // Centring in the work area would give 276; 261 shows that the whole screen counts as long as
    // the frame clears the panel.
    QTest::newRow("panel at the top, window fits: centred on the screen")
        << QRect(0, 0, 1280, 1024) << 1 << QMargins(0, 30, 0, 0) << QSize(450, 475) << openbox << QPoint(414, 261);
    // Centred, the 957 pixel frame would start at 33.5, under the panel; the 964 pixels left below
    // it are enough, so it starts at 60.
    QTest::newRow("panel at the top, window just fits: moved below it")
        << QRect(0, 0, 1280, 1024) << 1 << QMargins(0, 60, 0, 0) << QSize(450, 930) << openbox << QPoint(414, 60);
    QTest::newRow("panel at the top, too tall: title bar below the panel")
        << QRect(0, 0, 1280, 768) << 1 << QMargins(0, 32, 0, 0) << QSize(450, 760) << openbox << QPoint(414, 32);
    QTest::newRow("panel at the left, too wide: frame right of the panel")
        << QRect(0, 0, 800, 600) << 1 << QMargins(48, 0, 0, 0) << QSize(790, 300) << openbox << QPoint(48, 137);
    QTest::newRow("panel at the bottom, too tall: top of the screen")
        << QRect(0, 0, 640, 480) << 1 << QMargins(0, 0, 0, 40) << QSize(450, 475) << openbox << QPoint(94, 0);
    QTest::newRow("second screen to the right")
        << QRect(1280, 0, 1920, 1080) << 1 << QMargins() << QSize(450, 475) << openbox << QPoint(1280 + 734, 289);
    QTest::newRow("second screen to the left, above") << QRect(-1024, -768, 1024, 768) << 1 << QMargins()
                                                      << QSize(450, 475) << openbox << QPoint(-1024 + 286, -768 + 133);
    // The origin stays at 1280 while the size halves to 640x360, too small for the 686x481 frame.
    QTest::newRow("small second screen at scale 2, too big")
        << QRect(1280, 0, 1280, 720) << 2 << QMargins(0, 0, 0, 0) << QSize(684, 454) << openbox << QPoint(1280, 0);
}

void TestPlacement::frameTopLeft()
{
    QFETCH(QRect, screen);
    QFETCH(int, scale);
    QFETCH(QMargins, panels);
    QFETCH(QSize, inside);
    QFETCH(QMargins, frame);
    QFETCH(QPoint, topLeft);

    // Qt gives screens and windows in logical pixels: a screen at scale 2
    // keeps its origin in device pixels and halves its size.
    const QRect logical(screen.topLeft(), screen.size() / scale);
    // Panels are given in device pixels too, so they are divided by the same scale before they
    // come off the logical rectangle.
    const QRect available = logical.marginsRemoved(panels / scale);
    const QPoint placed = Placement::frameTopLeft(logical, available, inside, frame);
    QCOMPARE(placed, topLeft);
    // The title bar's corner is always inside the work area.
    QVERIFY(available.contains(placed));
}

QTEST_GUILESS_MAIN(TestPlacement)
#include "tst_placement.moc"
