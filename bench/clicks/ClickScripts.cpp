// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClickScripts.h"

#include "ClickProbe.h"

#include "app/AniPushButton.h"
#include "app/FormRegistry.h"
#include "app/FormWindow.h"
#include "app/Forms.h"
#include "app/MainMenu.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace ClickProbe;

namespace {
// Time between steps, so that each click starts from a quiet window, as a
// user's next click does.
constexpr int kSettleMs = 15;
// Time from the menu's first paint to the first click.
constexpr int kFirstClickMs = 100;
// A step that has not ended by then has hung.
constexpr int kStepLimitMs = 30000;

// The scripts hold references to a Tool across their waits, so each one has to outlive the event
// loop, as the static entries of kToolButtons do.
struct Tool
{
    const char* form;
    const char* menuButton;
    const char* closeButton;
};

constexpr Tool kToolButtons[] = {
    {"frmDice", "abDice", "apClose"},
    {"frmCritical", "abCritical", "apClose"},
    {"frmMoraleRoll", "abMorale", "abClose"},
    {"frmWeapon", "abInt", "cmdClose"},
};

const Tool* toolNamed(const QString& form)
{
    for (const Tool& tool : kToolButtons)
        if (form == QLatin1String(tool.form))
            return &tool;
    return nullptr;
}

QTimer* g_watchdog = nullptr;
const char* g_step = "start";

// Ends the child by _exit, which skips the exit handlers, so no "end" line is printed. It doesn't
// flush stdio either, hence the explicit flush. The parent sees status 2 and drops every sample of
// this child.
[[noreturn]] void fail(const char* what, const char* name)
{
    std::fprintf(stderr, "click bench: %s %s (step: %s)\n", what, name, g_step);
    std::fflush(stderr);
    _exit(2);
}

// Restarting the single-shot timer gives each step its own full limit, pauses included. Only the
// pointer is kept, so `name` must stay valid until the next step; a literal or a Tool's field
// does.
void step(const char* name)
{
    g_step = name;
    g_watchdog->start(kStepLimitMs);
}

// A null `run` prints nothing, but a co_await written in the argument list has run by then, so the
// click still happens. The parent splits the line at spaces, so no part may hold one: "open",
// "frmDice", "cold", 12.5 gives "sample open:frmDice cold 12.5000".
void report(const char* key, const char* form, const char* run, double ms)
{
    if (!run)
        return;
    std::printf("sample %s:%s %s %.4f\n", key, form, run, ms);
    std::fflush(stdout);
}

FormWindow* loadedWindow(const char* form)
{
    FormWindow* window = FormRegistry::instance().loaded(QString::fromUtf8(form));
    if (!window)
        fail("window not loaded:", form);
    return window;
}

// Searches all descendants by type and object name, so a control of another type counts as
// missing. As fail() doesn't return, callers get no null.
template <class T> T* need(const QWidget* window, const char* name)
{
    T* widget = window->findChild<T*>(QString::fromUtf8(name));
    if (!widget)
        fail("no control named", name);
    return widget;
}

// Passes only the top-level widget itself, not its children. The name is captured by value because
// the test is kept after this call returns.
WidgetTest isWindow(const char* form)
{
    const QString name = QString::fromUtf8(form);
    return [name](const QWidget* widget) { return widget->isWindow() && widget->objectName() == name; };
}

// A widget of `form` that is one of `names` or lies inside one of them.
WidgetTest isWithin(const char* form, QStringList names)
{
    const QString windowName = QString::fromUtf8(form);
    return [windowName, names](const QWidget* widget) {
        if (widget->window()->objectName() != windowName)
            return false;
        // The walk stops at the window, so a paint of the window's own background doesn't pass,
        // even if its name is listed.
        for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget())
            if (names.contains(w->objectName()))
                return true;
        return false;
    };
}

WidgetTest isMessageBox()
{
    return [](const QWidget* widget) { return qobject_cast<const QMessageBox*>(widget->window()) != nullptr; };
}

/// Blanks the labels or boxes that a roll fills, so that every roll changes what they show.
void blank(const QWidget* window, const QStringList& names)
{
    for (const QString& name : names) {
        auto* widget = window->findChild<QWidget*>(name);
        // A name that isn't found leaves `widget` null; both casts then give null and the last
        // branch reports it.
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->clear();
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->clear();
        else
            fail("no label or box named", name.toUtf8().constData());
    }
}

QStringList diceResults()
{
    QStringList names;
    for (int k = 1; k <= 12; ++k)
        names << QStringLiteral("txtResult%1").arg(k);
    return names;
}

/// A script that can be awaited by another: runs `body` and resumes the awaiting one after it.
struct Then
{
    std::function<Script(std::function<void()>)> body;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        // The body runs at once up to its first wait, inside this call, and must call the function
        // it is given exactly once. Resuming through a timer lets the inner coroutine return and
        // free its own frame before the outer one goes on.
        body([handle] { resumeLater(handle); });
    }
    void await_resume() const noexcept {}
};

// Lives on runChild's stack; the scripts refer to it from their frames, so it must last until the
// event loop has ended.
struct Session
{
    MainMenu* menu = nullptr;
    QTemporaryDir saves;
    int saved = 0;
};

// The tool's own actions, each once; `run` labels the samples, or nullptr leaves them untimed.
Script useTool(Session& session, const Tool& tool, const char* run, std::function<void()> then)
{
    const char* form = tool.form;
    FormWindow* window = loadedWindow(form);
    // A tool that rolls: its entries set, then the labels or boxes its roll writes.
    QStringList rollResults;
    const char* rollStep = nullptr;
    if (std::strcmp(form, "frmDice") == 0) {
        need<QLineEdit>(window, "txtNOD")->setText(QStringLiteral("3"));
        need<QComboBox>(window, "txtNOS")->setEditText(QStringLiteral("6"));
        // Indexes count from zero: 11 is the twelfth entry.
        need<QComboBox>(window, "cbRes")->setCurrentIndex(11);
        rollResults = diceResults();
        rollStep = "dice roll";
    } else if (std::strcmp(form, "frmCritical") == 0) {
        rollResults = {QStringLiteral("Label5"), QStringLiteral("lblAreaHit"), QStringLiteral("Label6"),
                       QStringLiteral("lblEffect")};
        rollStep = "critical roll";
    } else if (std::strcmp(form, "frmMoraleRoll") == 0) {
        // The rating and modifier windows: each opened by its button, then hidden by its Ok.
        struct Nested
        {
            const char* button;
            const char* form;
        };
        static constexpr Nested kNested[] = {{"abMorale", "frmMorale"}, {"abSituation", "frmSituation"}};
        for (const Nested& nested : kNested) {
            step(nested.form);
            // The awaited object must stay in place until the script resumes, since its callbacks
            // write to it through `this`; as a local it lives in the coroutine's frame.
            ClickToPaint open{need<AniPushButton>(window, nested.button), isWindow(nested.form)};
            report("open", nested.form, run, co_await open);
            co_await Pause{kSettleMs};
            step("ok");
            ClickToReturn ok{need<AniPushButton>(loadedWindow(nested.form), "abOk")};
            co_await ok;
            co_await Pause{kSettleMs};
        }
        rollResults = {QStringLiteral("lblRoll"), QStringLiteral("lblSuc")};
        rollStep = "morale roll";
    }
    if (rollStep) {
        blank(window, rollResults);
        // Lets the paint of the blanked fields pass before the watch is set. Otherwise that paint
        // would match the same test and be timed as the roll's result.
        co_await Pause{kSettleMs};
        step(rollStep);
        ClickToPaint roll{need<AniPushButton>(window, "abRoll"), isWithin(form, rollResults)};
        report("roll", form, run, co_await roll);
    }
    if (std::strcmp(form, "frmWeapon") == 0) {
        step("generate");
        const QStringList reportView = {QStringLiteral("lblPrint")};
        ClickToPaint generate{need<AniPushButton>(window, "cmdGenerate"), isWithin("frmPrint", reportView)};
        report("generate", "frmPrint", run, co_await generate);
        co_await Pause{kSettleMs};
        FormWindow* print = loadedWindow("frmPrint");
        // A new number for each save keeps the check below from passing on a file left by an
        // earlier round. The first path ends in "report-1", and the file looked for is
        // "report-1.rtf".
        const QString path = session.saves.filePath(QStringLiteral("report-%1").arg(++session.saved));
        need<QLineEdit>(print, "txtDir")->setText(path);
        co_await Pause{kSettleMs};
        step("save");
        ClickToReturn save{need<AniPushButton>(print, "cmdToFile")};
        const double ms = co_await save;
        // size() is 0 for a file that doesn't exist, so this catches both a missing and an empty
        // report. It comes after the timed span and before the sample is printed.
        if (QFileInfo(path + QStringLiteral(".rtf")).size() <= 0)
            fail("report not written to", path.toUtf8().constData());
        report("save", "frmPrint", run, ms);
        co_await Pause{kSettleMs};
        step("close report");
        ClickToReturn closeReport{need<AniPushButton>(print, "cmdClose")};
        co_await closeReport;
        co_await Pause{kSettleMs};
    }
    then();
}

// Opens the tool from the menu, uses it and closes it.
Script visitTool(Session& session, const Tool& tool, const char* run, std::function<void()> then)
{
    step(tool.form);
    ClickToPaint open{need<AniPushButton>(session.menu, tool.menuButton), isWindow(tool.form)};
    report("open", tool.form, run, co_await open);
    co_await Pause{kSettleMs};
    Then use{
        [&session, &tool, run](std::function<void()> done) { return useTool(session, tool, run, std::move(done)); }};
    co_await use;
    step("close tool");
    ClickToReturn close{need<AniPushButton>(loadedWindow(tool.form), tool.closeButton)};
    co_await close;
    co_await Pause{kSettleMs};
    then();
}

// Exit, "Are you sure?", Yes: the moment of the Yes goes to the parent,
// which times the rest up to the end of this process.
Script exitSequence(Session& session)
{
    step("exit question");
    // The question runs its own event loop inside this click, so the script goes on from that loop
    // while the click has yet to return.
    ClickToPaint question{need<AniPushButton>(session.menu, "abExit"), isMessageBox()};
    co_await question;
    co_await Pause{kSettleMs};
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->button(QMessageBox::Yes))
        fail("no question", "Are you sure?");
    step("exit");
    QPointer<QAbstractButton> yes = box->button(QMessageBox::Yes);
    // The lambda owns a copy of the guarded pointer, because the coroutine's frame is gone when
    // the timer fires.
    QTimer::singleShot(0, qApp, [yes] {
        if (!yes)
            return;
        sendMouse(yes, QEvent::MouseButtonPress);
        // The click takes effect on release, so the time is read just before it. Printing and
        // flushing fall inside the measured exit time.
        std::printf("yes %lld\n", monotonicNs());
        std::fflush(stdout);
        sendMouse(yes, QEvent::MouseButtonRelease);
    });
}

Script coldScript(Session& session, const Tool& tool)
{
    // The script runs up to this wait as soon as it is called, before runChild shows the menu, so
    // the first paint can't be missed.
    Painted menuShown{isWindow("frmIndex")};
    co_await menuShown;
    co_await Pause{kFirstClickMs};
    Then visit{
        [&session, &tool](std::function<void()> done) { return visitTool(session, tool, "cold", std::move(done)); }};
    co_await visit;
    // Not awaited: nothing follows it, and it refers to runChild's session rather than to this
    // frame.
    exitSequence(session);
}

Script warmScript(Session& session, int runs)
{
    Painted menuShown{isWindow("frmIndex")};
    co_await menuShown;
    co_await Pause{kFirstClickMs};
    // Round 0 is the untimed one, so 30 runs make 31 rounds and 30 samples of each action.
    for (int round = 0; round <= runs; ++round) {
        for (const Tool& tool : kToolButtons) {
            Then visit{[&session, &tool, round](std::function<void()> done) {
                return visitTool(session, tool, round > 0 ? "warm" : nullptr, std::move(done));
            }};
            co_await visit;
        }
    }
    exitSequence(session);
}
} // namespace

int ClickScripts::runChild(int argc, char* argv[], const QString& mode, const QString& argument)
{
    // Registered first, so it runs after every later registered exit handler
    // and static destructor: the end of this process's own exit work.
    std::atexit([] {
        std::printf("end %lld\n", monotonicNs());
        std::fflush(stdout);
    });
    // As the program's own main does.
    ProbeApplication app(argc, argv);
    setUpApplication();

    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { fail("step took too long:", g_step); });
    g_watchdog = &watchdog;

    registerAllForms();
    Session session;
    session.menu = new MainMenu;
    // Setting this variable to anything but an empty text leaves the preparation out, so that the
    // openings can be timed without it.
    if (qEnvironmentVariableIsEmpty("WYRMHOLD_BENCH_UNPREPARED"))
        prepareFormsAfterFirstPaint(session.menu);
    if (mode == QLatin1String("cold")) {
        const Tool* tool = toolNamed(argument);
        if (!tool)
            fail("no tool named", argument.toUtf8().constData());
        coldScript(session, *tool);
    } else {
        // toInt() gives 0 for text that is no number, which becomes one timed round.
        warmScript(session, std::max(1, argument.toInt()));
    }
    step("menu");
    session.menu->show();
    const int status = QApplication::exec();
    delete session.menu;
    // The loop has ended and won't carry out pending deleteLater() calls, so they are run here
    // while the application object still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
