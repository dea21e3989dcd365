// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AniPushButton.h"
#include "app/Artwork.h"
#include "app/CaptionLabel.h"
#include "app/FormRegistry.h"
#include "app/FormWindow.h"
#include "app/Messages.h"
#include "app/Palette.h"

#include "MessageBoxSpy.h"
#include "WindowTest.h"

#include <QAccessible>
#include <QCheckBox>
#include <QColorSpace>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {
// At 96 dots per inch, where a pixel is 15 twips, this is 299.2 by 316.8, so a window of 299 by
// 317 pixels.
constexpr WindowSpec kSampleWindow{.name = "frmSample", .caption = "Sample", .widthTwips = 4488, .heightTwips = 4752};

// clang-format off
constexpr ControlSpec kSampleControls[] = {
    {.name = "Label7", .kind = ControlKind::Label, .caption = "Sample", .box = {0, 120, 4452, 852}, .points = 28.2,
     .align = TextAlign::Center, .flags = RedText},
    {.name = "Label1", .kind = ControlKind::Label, .caption = "# Of dice", .box = {360, 960, 1092, 252},
     .points = 10.2, .align = TextAlign::Center, .flags = Bold, .buddy = "txtNOD"},
    {.name = "txtNOD", .kind = ControlKind::TextBox, .caption = "1", .box = {480, 1200, 852, 288},
     .flags = TypedInput},
    {.name = "Label2", .kind = ControlKind::Label, .caption = "Sides", .box = {1560, 960, 1332, 252},
     .buddy = "txtNOS"},
    {.name = "txtNOS", .kind = ControlKind::ComboEdit, .caption = "4", .box = {1800, 1200, 852, 288}},
    {.name = "Frame1", .kind = ControlKind::Frame, .caption = "Weapon Size", .box = {120, 1600, 2892, 1812},
     .points = 10.2, .flags = RedText | Bold},
    {.name = "optML", .kind = ControlKind::Option, .caption = "Smaller", .box = {120, 240, 1812, 372},
     .flags = Checked, .parent = "Frame1"},
    {.name = "chkType", .kind = ControlKind::CheckBox, .caption = "Roll type", .box = {3000, 1600, 1400, 255},
     .flags = BoxAtRight},
    {.name = "abRoll", .kind = ControlKind::AniButton, .caption = "&Roll", .box = {960, 4200, 1092, 372}},
};
// clang-format on

// A window whose closing button hides it and counts how often it was asked to close.
class SampleWindow : public FormWindow
{
    Q_OBJECT

public:
    explicit SampleWindow(QWidget* parent = nullptr) : FormWindow(kSampleWindow, parent)
    {
        // The controls must exist before the tab order is chained, because the chain refers to
        // them by name. The chain puts abRoll before txtNOS, the reverse of the table, so
        // tabOrder() can tell a chained order from the order of creation.
        buildControls(this, kSampleControls);
        chainTabOrder(this, {"txtNOD", "abRoll", "txtNOS"});
    }
    // Public, so that the tests can read how often closing was asked for.
    int closeRequests = 0;

protected:
    // Hiding instead of deleting keeps the object alive, so a test can show the same window again
    // and go on counting.
    void closeRequested() override
    {
        ++closeRequests;
        hide();
    }
};

// Has the widget paint itself into a picture, so the colour does not depend on what lies over it
// on the screen.
QColor centrePixel(QWidget* widget)
{
    return widget->grab().toImage().pixelColor(widget->width() / 2, widget->height() / 2);
}
} // namespace

// Two kinds of window are used: some tests build a SampleWindow on the stack, which goes at the
// end of the test, and others load "frmSample" through the shared registry, which cleanup()
// unloads.
class TestFormWindow : public QObject
{
    Q_OBJECT

private slots:
    void sharedIconIsThePictureOfItsOwnPath_data();
    void sharedIconIsThePictureOfItsOwnPath();
    void everyPictureIsItsPngPixelForPixel();
    void initTestCase();
    void cleanup();

    void sizeFromTwips();
    void centredTopFirstThenLeft();
    void windowFlags();
    void paletteAndPointer();
    void controlsFromTheirTable();
    void accessibleNamesAndBuddies();
    void tabOrder();
    void unknownControlNameStopsTheBuild_data();
    void unknownControlNameStopsTheBuild();
    void closingByPlatformMeansDoesWhatTheButtonDoes();
    void aniButtonClicksByKeyboard_data();
    void aniButtonClicksByKeyboard();
    void aniButtonShowsDarkerFaceWhenPressed();
    void captionLabelNotifiesOnChange();

    void registryLoadsOnceAndUnloadsToDesign();
    void registryLeavesUnloadedWindowsAlone();
    void showModalReturnsWhenHiddenOrUnloaded_data();
    void showModalReturnsWhenHiddenOrUnloaded();
    void hiddenWindowKeepsStateAndPlace();

    void informHasAppTitleOkAndNoIcon();
    void realConfirmBoxAnswersYesOnEnter();
};

void TestFormWindow::initTestCase()
{
    // Only the way to build the window is stored for the whole run; each load after an unload
    // calls it again and gets a fresh window.
    FormRegistry::instance().add(QStringLiteral("frmSample"), [] { return new SampleWindow; });
}

// Runs after each test and data row. The tests that expect nothing to be loaded at their start
// rely on it.
void TestFormWindow::cleanup()
{
    WindowTest::unloadAll();
    QVERIFY(WindowTest::visibleTopLevels().isEmpty());
}

void TestFormWindow::sharedIconIsThePictureOfItsOwnPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("die") << QStringLiteral(":/wyrmhold/icon-die.png");
    QTest::newRow("weapon") << QStringLiteral(":/wyrmhold/icon-weapon.png");
    QTest::newRow("sword") << QStringLiteral(":/wyrmhold/icon-sword.png");
}

void TestFormWindow::sharedIconIsThePictureOfItsOwnPath()
{
    QFETCH(QString, path);
    // Asked in turn for every path, the shared icons must not mix up their pictures.
    for (const QString& other :
         {QStringLiteral(":/wyrmhold/icon-die.png"), QStringLiteral(":/wyrmhold/icon-weapon.png"),
          QStringLiteral(":/wyrmhold/icon-sword.png")})
        QVERIFY(!Artwork::icon(other).isNull());
    // Rendered to images, so that the pixels are compared and not the icon objects.
    const QImage shared = Artwork::icon(path).pixmap(QSize(32, 32)).toImage();
    QVERIFY(!shared.isNull());
    // The reference is an icon built directly from the path, without going through Artwork.
    QCOMPARE(shared, QIcon(path).pixmap(QSize(32, 32)).toImage());
    // An unknown path must give an empty picture and not that of another icon.
    QVERIFY(Artwork::icon(QStringLiteral(":/wyrmhold/no-such-icon.png")).pixmap(QSize(32, 32)).isNull());
}

void TestFormWindow::everyPictureIsItsPngPixelForPixel()
{
    // The pictures are decoded when the program is built; each must be its
    // PNG as Qt decodes it: pixels, colour space and device pixel ratio.
    const QDir artwork(QStringLiteral(":/wyrmhold"));
    const QStringList names = artwork.entryList({QStringLiteral("*.png")});
    // With no names the loop below would check nothing and the test would pass.
    QVERIFY(!names.isEmpty());
    for (const QString& name : names) {
        const QString path = artwork.filePath(name);
        const QImage decoded(path);
        QVERIFY2(!decoded.isNull(), qPrintable(name));
        const QImage shown = Artwork::picture(path).toImage();
        // Ratio and colour space are compared on their own, so a failure shows which of them
        // differs.
        QCOMPARE(shown.devicePixelRatio(), decoded.devicePixelRatio());
        QCOMPARE(shown.colorSpace(), decoded.colorSpace());
        // Images of different formats are never equal, so the decoded one is first brought to the
        // format of the shown one.
        QVERIFY2(shown == decoded.convertToFormat(shown.format()), qPrintable(name));
    }
}

void TestFormWindow::sizeFromTwips()
{
    SampleWindow window;
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    QCOMPARE(window.width(), qRound(4488 * dpi / 1440));
    QCOMPARE(window.height(), qRound(4752 * dpi / 1440));
    // Equal limits mean that the user cannot resize the window.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(twipsToPixels(1440), qRound(dpi));
}

// The expected place is worked out in floating point and rounded once. On a screen 1080 high, a
// window of 317 gives 540 - 158.5 = 381.5, so 382, where whole-number division of 763 by 2 would
// give 381.
void TestFormWindow::centredTopFirstThenLeft()
{
    SampleWindow window;
    // The full screen is meant, with no room taken off for panels or docks.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(window.y(), screen.top() + qRound(screen.height() / 2.0f - window.height() / 2.0f));
    QCOMPARE(window.x(), screen.left() + qRound(screen.width() / 2.0f - window.width() / 2.0f));

    // Moved away and centred again: back to the same place.
    window.move(0, 0);
    // The window is built centred; this shows that centre() can also be called later and does not
    // depend on where the window was.
    window.centre();
    QCOMPARE(window.y(), screen.top() + qRound(screen.height() / 2.0f - window.height() / 2.0f));
}

void TestFormWindow::windowFlags()
{
    SampleWindow tool;
    const Qt::WindowFlags flags = tool.windowFlags();
    QVERIFY(flags.testFlag(Qt::Dialog));
    // This flag turns off the platform's default title bar buttons, so only those named explicitly
    // appear.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(tool.objectName(), QStringLiteral("frmSample"));
    QCOMPARE(tool.windowTitle(), QStringLiteral("Sample"));

    // Built straight from FormWindow with the menu style, the only style here that is given close
    // and minimise buttons. The sample window names no style and so gets the default.
    FormWindow menu(
        {.name = "frmMenu", .caption = "Menu", .widthTwips = 1440, .heightTwips = 1440, .style = WindowStyle::Menu});
    QVERIFY(menu.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(menu.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!menu.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

void TestFormWindow::paletteAndPointer()
{
    SampleWindow window;
    QCOMPARE(window.palette().color(QPalette::Window), WyrmholdPalette::black());
    QCOMPARE(window.palette().color(QPalette::WindowText), WyrmholdPalette::yellow());
    // The RedText flag in the table overrides the yellow that the window sets for its text.
    QCOMPARE(window.control<CaptionLabel>("Label7")->palette().color(QPalette::WindowText), WyrmholdPalette::red());
    QCOMPARE(window.control<QGroupBox>("Frame1")->palette().color(QPalette::WindowText), WyrmholdPalette::red());

    const QCursor cursor = window.cursor();
    // The window has a picture of its own as pointer, 32 by 32, pointing with its top left corner.
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), QPoint(0, 0));
    QCOMPARE(cursor.pixmap().size(), QSize(32, 32));

    // In Qt a child without a cursor of its own shows its parent's, so each of these must have
    // been given one.
    QCOMPARE(window.control<QLineEdit>("txtNOD")->cursor().shape(), Qt::IBeamCursor);
    QCOMPARE(window.control<CaptionLabel>("Label1")->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(window.control<AniPushButton>("abRoll")->cursor().shape(), Qt::ArrowCursor);
    // Text boxes keep the platform's colours.
    QCOMPARE(window.control<QLineEdit>("txtNOD")->palette().color(QPalette::Base),
             QGuiApplication::palette().color(QPalette::Base));
}

void TestFormWindow::controlsFromTheirTable()
{
    SampleWindow window;
    auto* title = window.control<CaptionLabel>("Label7");
    QCOMPARE(title->text(), QStringLiteral("Sample"));
    // At 96 dots per inch this is 0, 8, 297, 57: each number is converted and rounded by itself.
    QCOMPARE(title->geometry(), QRect(0, twipsToPixels(120), twipsToPixels(4452), twipsToPixels(852)));
    QCOMPARE(title->font().family(), QStringLiteral("Times New Roman"));
    // The fraction must survive; a size set in whole points would lose it.
    QCOMPARE(title->font().pointSizeF(), 28.2);
    QVERIFY(title->alignment().testFlag(Qt::AlignHCenter));
    QVERIFY(window.control<CaptionLabel>("Label1")->font().bold());

    // For a text box or an editable combo box the caption in the table is the text it starts with.
    QCOMPARE(window.control<QLineEdit>("txtNOD")->text(), QStringLiteral("1"));
    QCOMPARE(window.control<QComboBox>("txtNOS")->currentText(), QStringLiteral("4"));
    QVERIFY(window.control<QComboBox>("txtNOS")->isEditable());

    auto* option = window.control<QRadioButton>("optML");
    QCOMPARE(option->parentWidget(), window.control<QGroupBox>("Frame1"));
    QVERIFY(option->isChecked());
    // The box counts from the frame, not the window: 8 and 16 pixels at 96 dots per inch, although
    // Frame1 itself starts 1600 twips down.
    QCOMPARE(option->pos(), QPoint(twipsToPixels(120), twipsToPixels(240)));

    // Right-to-left layout is what puts the box to the right of its text.
    QCOMPARE(window.control<QCheckBox>("chkType")->layoutDirection(), Qt::RightToLeft);
    QVERIFY(!window.control<QCheckBox>("chkType")->isChecked());
}

void TestFormWindow::accessibleNamesAndBuddies()
{
    SampleWindow window;
    // The "&" that marks the shortcut letter must not be part of the name read out.
    QCOMPARE(window.control<AniPushButton>("abRoll")->accessibleName(), QStringLiteral("Roll"));
    QCOMPARE(window.control<CaptionLabel>("Label1")->buddy(), window.control<QLineEdit>("txtNOD"));
    // An input has no caption to be named by, so its name comes from the label that has it as
    // buddy. The check box below has no such label and uses its own caption.
    QCOMPARE(window.control<QLineEdit>("txtNOD")->accessibleName(), QStringLiteral("# Of dice"));
    QCOMPARE(window.control<QComboBox>("txtNOS")->accessibleName(), QStringLiteral("Sides"));
    QCOMPARE(window.control<QCheckBox>("chkType")->accessibleName(), QStringLiteral("Roll type"));
}

void TestFormWindow::tabOrder()
{
    SampleWindow window;
    QCOMPARE(WindowTest::tabOrder(window.control<QLineEdit>("txtNOD"), 3),
             QStringList({QStringLiteral("txtNOD"), QStringLiteral("abRoll"), QStringLiteral("txtNOS")}));
}

void TestFormWindow::unknownControlNameStopsTheBuild_data()
{
    // The fault is the argument that tells the child process what to get wrong; the name is the
    // unknown one that its output must quote.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("name");
    QTest::newRow("frame of an option") << QStringLiteral("parent") << QStringLiteral("Frame2");
    QTest::newRow("label's buddy") << QStringLiteral("buddy") << QStringLiteral("txtNmae");
    QTest::newRow("tab order") << QStringLiteral("tab") << QStringLiteral("txtC");
}

// The faulty window is built in a child process, because the build is expected to end the whole
// process, which would take this test with it.
void TestFormWindow::unknownControlNameStopsTheBuild()
{
#ifdef QT_NO_DEBUG
    QSKIP("the builder checks the names in debug builds");
#else
    QFETCH(QString, fault);
    QFETCH(QString, name);
    const auto run = [](const QString& argument) {
        QProcess child;
        // Puts the error output, where Qt's messages usually go, into the text that is searched
        // below.
        child.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Lets the child run without a display, whatever platform this test uses.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(WYRMHOLD_BADNAME_CHILD), {argument});
        if (!child.waitForFinished(60000))
            child.kill();
        // Success needs both a normal exit and code 0, so a child that aborts counts as not built.
        return std::make_pair(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                              QString::fromLocal8Bit(child.readAll()));
    };
    // The same window with its names right builds.
    const auto [rightBuilt, rightOutput] = run(QStringLiteral("none"));
    // Without this run, a child that fails for any other reason, such as not starting, would look
    // like a caught fault.
    QVERIFY2(rightBuilt, qPrintable(rightOutput));
    const auto [built, output] = run(fault);
    QVERIFY2(!built, qPrintable(output));
    // The child must stop before it reports a finished window; stopping later would not do.
    QVERIFY2(!output.contains(QStringLiteral("built")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("\"%1\"").arg(name)), qPrintable(output));
    // The message has to name the window as well as the control, so that the faulty table can be
    // found.
    QVERIFY2(output.contains(QStringLiteral("frmBad")), qPrintable(output));
#endif
}

void TestFormWindow::closingByPlatformMeansDoesWhatTheButtonDoes()
{
    SampleWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::keyClick(&window, Qt::Key_Escape);
    // Exactly one: the hide() inside closeRequested() must not count as another request to close.
    QCOMPARE(window.closeRequests, 1);
    QVERIFY(!window.isVisible());

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Takes the other way in, through the close event, and must end in the same closeRequested(),
    // which brings the count to 2.
    window.close(); // the window manager's close
    QCOMPARE(window.closeRequests, 2);
    QVERIFY(!window.isVisible());
}

void TestFormWindow::aniButtonClicksByKeyboard_data()
{
    // Key and modifiers travel as plain numbers and are cast back where the key is sent.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    // The Enter key of the number pad arrives with the keypad modifier, so a button that accepts
    // only unmodified keys would miss it.
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

void TestFormWindow::aniButtonClicksByKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);

    SampleWindow window;
    window.show();
    // Waits for the window to be active and not merely visible, because the button gets keyboard
    // focus only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* button = window.control<AniPushButton>("abRoll");
    QSignalSpy clicks(button, &AniPushButton::clicked);
    button->setFocus();
    QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Keeps trying while events are handled, so the click may come a little after the key.
    QTRY_COMPARE(clicks.count(), 1);
    window.hide();
}

void TestFormWindow::aniButtonShowsDarkerFaceWhenPressed()
{
    SampleWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* button = window.control<AniPushButton>("abRoll");
    QSignalSpy clicks(button, &AniPushButton::clicked);

    const QColor up = centrePixel(button);
    // Changes only the look: setDown() sends no click, so the count below is from the keyboard
    // shortcut alone.
    button->setDown(true);
    const QColor down = centrePixel(button);
    button->setDown(false);
    QVERIFY2(down.lightness() < up.lightness(), "the pressed face must be darker");

    // Sent to the window and not the button, so it has to be found through the "&" in "&Roll".
    QTest::keyClick(&window, Qt::Key_R, Qt::AltModifier);
    QTRY_COMPARE(clicks.count(), 1);
    window.hide();
}

void TestFormWindow::captionLabelNotifiesOnChange()
{
    CaptionLabel label;
    QSignalSpy changes(&label, &CaptionLabel::captionChanged);
    label.setCaption(QStringLiteral("-14"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(label.caption(), QStringLiteral("-14"));
    // Setting the same text again must stay silent, or listeners would be told of a change that
    // did not happen.
    label.setCaption(QStringLiteral("-14"));
    QCOMPARE(changes.count(), 1);
}

void TestFormWindow::registryLoadsOnceAndUnloadsToDesign()
{
    FormRegistry& registry = FormRegistry::instance();
    // Holds because cleanup() has unloaded what earlier tests loaded.
    QVERIFY(!registry.loaded(QStringLiteral("frmSample")));
    auto* first = registry.load<SampleWindow>(QStringLiteral("frmSample"));
    QVERIFY(first);
    QVERIFY(!first->isVisible()); // an implicit load does not show
    // While the window is loaded, a second load returns the same object and not a new one.
    QCOMPARE(registry.load<SampleWindow>(QStringLiteral("frmSample")), first);

    first->control<QLineEdit>("txtNOD")->setText(QStringLiteral("7"));
    // Becomes null when the object is deleted, which makes the deletion visible without touching
    // freed memory.
    QPointer<SampleWindow> old = first;
    registry.unload(QStringLiteral("frmSample"));
    QVERIFY(!registry.loaded(QStringLiteral("frmSample")));
    // The registry forgets the window at once, but the object may still wait for its deferred
    // deletion, so pending deletions are carried out first.
    WindowTest::flushDeletes();
    QVERIFY(old.isNull());

    auto* again = registry.load<SampleWindow>(QStringLiteral("frmSample"));
    // The "7" typed above went with the old window; the new one starts from the table again.
    QCOMPARE(again->control<QLineEdit>("txtNOD")->text(), QStringLiteral("1"));
}

void TestFormWindow::registryLeavesUnloadedWindowsAlone()
{
    FormRegistry& registry = FormRegistry::instance();
    // Neither a known window that is not loaded nor an unknown name may cause harm or load
    // anything.
    registry.unload(QStringLiteral("frmSample"));
    registry.unload(QStringLiteral("frmNoSuchWindow"));
    QVERIFY(!registry.loaded(QStringLiteral("frmSample")));
    // An unknown name gives null instead of stopping the program.
    QVERIFY(!registry.load(QStringLiteral("frmNoSuchWindow")));
    QVERIFY(registry.loadedNames().isEmpty());
}

void TestFormWindow::showModalReturnsWhenHiddenOrUnloaded_data()
{
    QTest::addColumn<bool>("unload");
    QTest::newRow("hidden") << false;
    QTest::newRow("unloaded") << true;
}

void TestFormWindow::showModalReturnsWhenHiddenOrUnloaded()
{
    QFETCH(bool, unload);
    FormRegistry& registry = FormRegistry::instance();
    bool wasModal = false;
    // Must be set up before showModal(), which does not return until the window is hidden or
    // unloaded. Nothing after that call could end it.
    WindowTest::onNextModal([&](QWidget* modal) {
        // Only recorded here and checked after the return, so a wrong window cannot leave the
        // modal loop running.
        wasModal = modal->objectName() == QStringLiteral("frmSample") && modal->isVisible();
        if (unload)
            registry.unload(QStringLiteral("frmSample"));
        else
            modal->hide();
    });
    registry.showModal(QStringLiteral("frmSample"));
    QVERIFY(wasModal);
    // Both ways end the modal state, but only unloading removes the window; a hidden one stays
    // loaded with its contents.
    QCOMPARE(registry.loaded(QStringLiteral("frmSample")) == nullptr, unload);
}

void TestFormWindow::hiddenWindowKeepsStateAndPlace()
{
    FormRegistry& registry = FormRegistry::instance();
    auto* window = registry.load<SampleWindow>(QStringLiteral("frmSample"));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->control<QLineEdit>("txtNOD")->setText(QStringLiteral("9"));
    window->move(10, 20);
    window->hide();
    window->show();
    // Showing the window again must not centre it again: it stays where it was moved.
    QCOMPARE(window->pos(), QPoint(10, 20));
    QCOMPARE(window->control<QLineEdit>("txtNOD")->text(), QStringLiteral("9"));
    window->hide();
}

void TestFormWindow::informHasAppTitleOkAndNoIcon()
{
    MessageBoxSpy spy;
    // The answer has to be queued before the box is asked for, since inform() returns only once it
    // is answered.
    spy.expect(QMessageBox::Ok);
    Messages::inform(nullptr, QStringLiteral("Invalid Character"));
    QVERIFY(spy.allAnswered());
    const MessageRequest& request = spy.requests().constFirst();
    QCOMPARE(request.text, QStringLiteral("Invalid Character"));
    QCOMPARE(request.title, QStringLiteral("Wyrmhold"));
    QCOMPARE(request.icon, QMessageBox::NoIcon);
    QCOMPARE(request.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void TestFormWindow::realConfirmBoxAnswersYesOnEnter()
{
    // Lets real message boxes appear for as long as this object lives, here until the end of the
    // test.
    const UnexpectedMessageBoxes::RealBoxes real;
    QString title;
    QString text;
    WindowTest::onNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return;
        // Copied before the key is sent, because the key closes the box.
        title = box->windowTitle();
        text = box->text();
        // Return presses the default button, so a true result below shows that Yes is that
        // default.
        QTest::keyClick(box, Qt::Key_Return);
    });
    QVERIFY(Messages::confirm(nullptr, QStringLiteral("Are you sure?"), QStringLiteral("Exit Program")));
    QCOMPARE(title, QStringLiteral("Exit Program"));
    QCOMPARE(text, QStringLiteral("Are you sure?"));
}

QTEST_MAIN(TestFormWindow)
#include "tst_formwindow.moc"
