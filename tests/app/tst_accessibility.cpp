// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader and a keyboard user meet in every window: the main
// menu and each window the tools register (found through the registry, so a
// tool's windows are covered as soon as it registers them).
#include "app/FormRegistry.h"
#include "app/FormWindow.h"
#include "app/Forms.h"
#include "app/MainMenu.h"

#include "MessageBoxSpy.h"
#include "ScriptedRandom.h"
#include "TextLiterals.h"
#include "WindowTest.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
const QString kMainMenu = QStringLiteral("(main menu)");

struct Finding
{
    QString control;
    QString problem;
};

QString describe(const QWidget* widget)
{
    return QStringLiteral("%1 (%2)").arg(widget->objectName(), QString::fromUtf8(widget->metaObject()->className()));
}

// The role a screen reader should announce for each kind of control.
QAccessible::Role expectedRole(const QWidget* widget)
{
    if (qobject_cast<const QRadioButton*>(widget))
        return QAccessible::RadioButton;
    if (qobject_cast<const QCheckBox*>(widget))
        return QAccessible::CheckBox;
    if (qobject_cast<const QAbstractButton*>(widget))
        return QAccessible::Button;
    if (qobject_cast<const QComboBox*>(widget))
        return QAccessible::ComboBox;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget))
        return QAccessible::EditableText;
    if (qobject_cast<const QGroupBox*>(widget))
        return QAccessible::Grouping;
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        // A label that leads somewhere when clicked (the critical-hit window's note) is a link.
        if (label->property("wyrmholdLabelLink").toBool())
            return QAccessible::Link;
        return label->pixmap().isNull() ? QAccessible::StaticText : QAccessible::Graphic;
    }
    return QAccessible::NoRole;
}

// Controls a user acts on or must be told about: these need a name.
bool needsName(const QWidget* widget)
{
    if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
        qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
        qobject_cast<const QGroupBox*>(widget))
        return true;
    auto* label = qobject_cast<const QLabel*>(widget);
    return label && (!label->pixmap().isNull() || label->property("wyrmholdLabelLink").toBool());
}

// Walks the accessibility tree below `parent`, collecting every widget met.
void walk(QAccessibleInterface* parent, QList<QWidget*>& met, int depth = 0)
{
    if (depth > 20)
        return;
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        if (!child || !child->isValid())
            continue;
        if (auto* widget = qobject_cast<QWidget*>(child->object()))
            met << widget;
        walk(child, met, depth + 1);
    }
}

QList<Finding> checkTree(QWidget* window)
{
    QList<Finding> findings;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    if (!root)
        return {{window->objectName(), QStringLiteral("has no accessible interface")}};
    if (root->text(QAccessible::Name).isEmpty())
        findings << Finding{window->objectName(), QStringLiteral("the window has no accessible name")};
    if (root->role() != QAccessible::Dialog && root->role() != QAccessible::Window)
        findings << Finding{window->objectName(), QStringLiteral("the window's role is %1").arg(root->role())};

    QList<QWidget*> met;
    walk(root, met);
    if (met.isEmpty())
        findings << Finding{window->objectName(), QStringLiteral("shows no controls to a screen reader")};
    // Every named control of the window must be reachable through the tree.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty() || widget->isHidden() || expectedRole(widget) == QAccessible::NoRole)
            continue;
        if (!met.contains(widget))
            findings << Finding{describe(widget), QStringLiteral("is missing from the accessibility tree")};
    }
    for (QWidget* widget : std::as_const(met)) {
        if (widget->objectName().isEmpty() || !widget->isVisibleTo(window))
            continue;
        const QAccessible::Role expected = expectedRole(widget);
        if (expected == QAccessible::NoRole)
            continue;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
        if (node->role() != expected)
            findings << Finding{describe(widget),
                                QStringLiteral("has role %1, expected %2").arg(node->role()).arg(expected)};
        if (needsName(widget) && node->text(QAccessible::Name).trimmed().isEmpty())
            findings << Finding{describe(widget), QStringLiteral("has no accessible name")};
    }
    return findings;
}

// What a label shows, as a screen reader should read it: the text without
// the access-key marker of a caption that labels a box.
QString shownText(const QLabel* label)
{
    QString text = label->text();
    if (label->buddy()) {
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    }
    return text;
}

// Every text label of `window` must read what it shows, and every text box
// must give what it shows as its value.
QList<Finding> checkLabelNames(QWidget* window)
{
    QList<Finding> findings;
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (box->objectName().isEmpty() || box->echoMode() != QLineEdit::Normal)
            continue;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(box);
        const QString value = node ? node->text(QAccessible::Value) : QString();
        if (value != box->text())
            findings << Finding{window->objectName() + QLatin1Char('.') + describe(box),
                                QStringLiteral("gives \"%1\" but shows \"%2\"").arg(value, box->text())};
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->objectName().isEmpty() || !label->pixmap().isNull())
            continue;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(label);
        const QString name = node ? node->text(QAccessible::Name) : QString();
        if (name != shownText(label))
            findings << Finding{window->objectName() + QLatin1Char('.') + describe(label),
                                QStringLiteral("reads \"%1\" but shows \"%2\"").arg(name, label->text())};
    }
    return findings;
}

QString report(const QList<Finding>& findings)
{
    QStringList lines;
    for (const Finding& finding : findings)
        lines << finding.control + QLatin1Char(' ') + finding.problem;
    return lines.join(QLatin1Char('\n'));
}
} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void unnamedControlsAreFound();

    void everyControlIsNamedWithItsRole_data();
    void everyControlIsNamedWithItsRole();
    void accessKeysAreDistinct_data();
    void accessKeysAreDistinct();
    void tabReachesEveryControl_data();
    void tabReachesEveryControl();
    void arrowsMoveThroughOptionGroups_data();
    void arrowsMoveThroughOptionGroups();
    void labelsReadWhatTheyShow_data();
    void labelsReadWhatTheyShow();
    void valuesReadAfterEachAction_data();
    void valuesReadAfterEachAction();
    void captionLabelsNameTheirValues_data();
    void captionLabelsNameTheirValues();
    void captionChangesAreAnnounced_data();
    void captionChangesAreAnnounced();

private:
    void windowRows();
    // The window of the row: the main menu or a registered window, loaded.
    QWidget* window(const QString& name);

    std::unique_ptr<MainMenu> m_menu;
};

void TestAccessibility::initTestCase()
{
    registerAllForms();
    QVERIFY(!FormRegistry::instance().names().isEmpty());
}

void TestAccessibility::cleanup()
{
    m_menu.reset();
    WindowTest::unloadAll();
    QVERIFY(WindowTest::visibleTopLevels().isEmpty());
}

void TestAccessibility::unnamedControlsAreFound()
{
    // A window of the kind the checks below pass must fail them with these faults.
    QWidget window;
    window.setObjectName(QStringLiteral("frmProbe"));
    window.setWindowTitle(QStringLiteral("Probe"));
    auto* unnamed = new QLineEdit(&window);
    unnamed->setObjectName(QStringLiteral("txtUnnamed"));
    auto* named = new QLineEdit(&window);
    named->setObjectName(QStringLiteral("txtNamed"));
    named->setAccessibleName(QStringLiteral("Named"));
    auto* blank = new QPushButton(&window);
    blank->setObjectName(QStringLiteral("cmdBlank"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString found = report(checkTree(&window));
    QVERIFY2(found.contains(QStringLiteral("txtUnnamed")), qPrintable(found));
    QVERIFY2(found.contains(QStringLiteral("cmdBlank")), qPrintable(found));
    QVERIFY2(!found.contains(QStringLiteral("txtNamed")), qPrintable(found));
}

void TestAccessibility::windowRows()
{
    QTest::addColumn<QString>("name");
    QTest::newRow(qPrintable(kMainMenu)) << kMainMenu;
    for (const QString& name : FormRegistry::instance().names())
        QTest::newRow(qPrintable(name)) << name;
}

QWidget* TestAccessibility::window(const QString& name)
{
    if (name == kMainMenu) {
        m_menu = std::make_unique<MainMenu>();
        return m_menu.get();
    }
    return FormRegistry::instance().load(name);
}

void TestAccessibility::everyControlIsNamedWithItsRole_data()
{
    windowRows();
}

void TestAccessibility::everyControlIsNamedWithItsRole()
{
    QFETCH(QString, name);
    QWidget* shown = window(name);
    QVERIFY(shown);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    const QList<Finding> findings = checkTree(shown);
    QVERIFY2(findings.isEmpty(), qPrintable(report(findings)));
    shown->hide();
}

void TestAccessibility::accessKeysAreDistinct_data()
{
    windowRows();
}

void TestAccessibility::accessKeysAreDistinct()
{
    // Two controls on one key: Alt+key reaches only one of them.
    QFETCH(QString, name);
    QWidget* shown = window(name);
    QVERIFY(shown);
    QHash<QKeySequence, QStringList> owners;
    for (QWidget* widget : shown->findChildren<QWidget*>()) {
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy())
            text = label->text();
        else if (auto* frame = qobject_cast<QGroupBox*>(widget))
            text = frame->title();
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty() && widget->isVisibleTo(shown))
            owners[key] << widget->objectName();
    }
    QStringList clashes;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        if (it.value().size() > 1)
            clashes << it.key().toString() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    }
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
}

void TestAccessibility::tabReachesEveryControl_data()
{
    windowRows();
}

void TestAccessibility::tabReachesEveryControl()
{
    QFETCH(QString, name);
    QWidget* shown = window(name);
    QVERIFY(shown);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));

    QList<QWidget*> reachable;
    for (QWidget* widget : shown->findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty() || !widget->isVisibleTo(shown) || !widget->isEnabled())
            continue;
        if (widget->focusPolicy() & Qt::TabFocus)
            reachable << widget;
    }
    // Walk the focus chain once round; every focusable control must be on it.
    QWidget* start = shown->nextInFocusChain();
    QList<QWidget*> chain;
    for (QWidget* widget = start; widget && widget != shown; widget = widget->nextInFocusChain()) {
        chain << widget;
        if (chain.size() > 1000)
            break;
    }
    QStringList missed;
    for (QWidget* widget : std::as_const(reachable)) {
        if (!chain.contains(widget))
            missed << widget->objectName();
    }
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QStringLiteral(", "))));
    shown->hide();
}

void TestAccessibility::arrowsMoveThroughOptionGroups_data()
{
    windowRows();
}

void TestAccessibility::arrowsMoveThroughOptionGroups()
{
    QFETCH(QString, name);
    QWidget* shown = window(name);
    QVERIFY(shown);
    shown->show();
    QApplication::setActiveWindow(shown);
    QVERIFY(QTest::qWaitForWindowActive(shown));

    // The option buttons of each group (frame or window), in their tab order.
    QHash<QWidget*, QList<QRadioButton*>> groups;
    for (QRadioButton* option : shown->findChildren<QRadioButton*>()) {
        if (option->isVisibleTo(shown) && option->isEnabled() && option->autoExclusive())
            groups[option->parentWidget()] << option;
    }
    int groupsTried = 0;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        const QList<QRadioButton*>& options = it.value();
        if (options.size() < 2)
            continue;
        ++groupsTried;
        // Qt's arrows set the option they move to once the group has a set option;
        // in a group with none set they move the focus, and Space sets it.
        QRadioButton* start = options.first();
        for (QRadioButton* option : options) {
            if (option->isChecked())
                start = option;
        }
        const bool hadChoice = start->isChecked();
        start->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(start->hasFocus());
        for (int key : {int(Qt::Key_Down), int(Qt::Key_Right), int(Qt::Key_Up), int(Qt::Key_Left)}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            auto* now = qobject_cast<QRadioButton*>(QApplication::focusWidget());
            QVERIFY2(now && options.contains(now),
                     qPrintable(QStringLiteral("%1 in %2: focus left the group").arg(key).arg(it.key()->objectName())));
            QVERIFY2(!hadChoice || now->isChecked(),
                     qPrintable(now->objectName() + QStringLiteral(" took focus but is not set")));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        auto* moved = qobject_cast<QRadioButton*>(QApplication::focusWidget());
        QVERIFY(moved && options.contains(moved));
        QTest::keyClick(moved, Qt::Key_Space);
        QVERIFY2(moved->isChecked(), qPrintable(moved->objectName() + QStringLiteral(": Space did not set it")));
    }
    if (groupsTried == 0)
        QSKIP("no option group in this window");
    shown->hide();
}

void TestAccessibility::labelsReadWhatTheyShow_data()
{
    windowRows();
}

void TestAccessibility::labelsReadWhatTheyShow()
{
    // As designed, and after every caption changes: the name follows the
    // text, so a screen reader never reads a design caption or a stale value.
    // (That each change is announced: captionChangesAreAnnounced.)
    QFETCH(QString, name);
    QWidget* shown = window(name);
    QVERIFY(shown);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QList<Finding> findings = checkLabelNames(shown);
    QVERIFY2(findings.isEmpty(), qPrintable(report(findings)));

    for (CaptionLabel* label : shown->findChildren<CaptionLabel*>())
        label->setCaption(label->text() + QStringLiteral(" 42"));
    findings = checkLabelNames(shown);
    QVERIFY2(findings.isEmpty(), qPrintable(report(findings)));
    shown->hide();
}

void TestAccessibility::valuesReadAfterEachAction_data()
{
    // A window, then the controls clicked in it one after the other.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("clicks");
    QTest::newRow("critical roll") << "frmCritical"_q << textList("abRoll|optHM|abRoll");
    QTest::newRow("morale roll") << "frmMoraleRoll"_q << textList("abRoll|abRoll");
    QTest::newRow("dice roll") << "frmDice"_q << textList("abRoll|abRoll");
    QTest::newRow("situation ticks") << "frmSituation"_q << textList("s2|s24|apUncheck");
}

void TestAccessibility::valuesReadAfterEachAction()
{
    QFETCH(QString, name);
    QFETCH(QStringList, clicks);
    MessageBoxSpy messages;
    ScriptedRandom random;
    random.setFallback(0.37f);
    QWidget* shown = window(name);
    QVERIFY(shown);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    for (const QString& control : std::as_const(clicks)) {
        auto* button = shown->findChild<QAbstractButton*>(control);
        QVERIFY2(button, qPrintable(control));
        QTest::mouseClick(button, Qt::LeftButton);
        // Every loaded window, since one window's action may write another's labels.
        for (const QString& loaded : FormRegistry::instance().loadedNames()) {
            const QList<Finding> findings = checkLabelNames(FormRegistry::instance().loaded(loaded));
            QVERIFY2(findings.isEmpty(), qPrintable(control + QStringLiteral(": ") + report(findings)));
        }
    }
    QVERIFY(messages.requests().isEmpty());
    shown->hide();
}

void TestAccessibility::captionLabelsNameTheirValues_data()
{
    windowRows();
}

void TestAccessibility::captionLabelsNameTheirValues()
{
    // A caption beside a value labels it (the labelled-by relation) and
    // describes it; the value itself keeps reading its own text.
    QFETCH(QString, name);
    QWidget* shown = window(name);
    QVERIFY(shown);
    int pairs = 0;
    for (QLabel* caption : shown->findChildren<QLabel*>()) {
        auto* value = qobject_cast<QLabel*>(caption->buddy());
        if (!value)
            continue;
        ++pairs;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(value);
        QCOMPARE(node->text(QAccessible::Name), value->text());
        QCOMPARE(node->text(QAccessible::Description), shownText(caption));
        bool labelled = false;
        const auto relations = node->relations(QAccessible::Label);
        for (const auto& relation : relations)
            labelled = labelled || relation.first->object() == caption;
        QVERIFY2(labelled,
                 qPrintable(value->objectName() + QStringLiteral(" is not labelled by ") + caption->objectName()));
    }
    if (pairs == 0)
        QSKIP("no value label with a caption beside it in this window");
}

namespace {
// The platform's accessibility: it tells whether a screen reader listens.
QPlatformAccessibility* platformAccessibility()
{
    const QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    return integration ? integration->accessibility() : nullptr;
}

/// Records the name-changed events sent to screen readers while it lives, in
/// place of the platform's accessibility bridge, which the offscreen platform
/// lacks. Qt sends no event at all while no screen reader listens, so the
/// platform is told that one does, as Qt's own accessibility tests do; the
/// handler and the state from before are put back afterwards.
class NameChangeRecorder
{
public:
    NameChangeRecorder() : m_wasActive(QAccessible::isActive())
    {
        s_recorder = this;
        m_previous = QAccessible::installUpdateHandler(&record);
        if (QPlatformAccessibility* platform = platformAccessibility())
            platform->setActive(true);
    }
    ~NameChangeRecorder()
    {
        if (QPlatformAccessibility* platform = platformAccessibility())
            platform->setActive(m_wasActive);
        QAccessible::installUpdateHandler(m_previous);
        s_recorder = nullptr;
    }
    NameChangeRecorder(const NameChangeRecorder&) = delete;
    NameChangeRecorder& operator=(const NameChangeRecorder&) = delete;

    /// How many events there have been so far, as a mark for count().
    qsizetype mark() const { return m_named.size(); }

    /// The name-changed events for `object` since `mark`.
    qsizetype count(const QObject* object, qsizetype mark) const
    {
        return std::count(m_named.cbegin() + mark, m_named.cend(), object);
    }

private:
    static void record(QAccessibleEvent* event)
    {
        if (!s_recorder)
            return;
        if (event->type() == QAccessible::NameChanged)
            s_recorder->m_named << event->object();
        if (s_recorder->m_previous)
            s_recorder->m_previous(event);
    }

    static inline NameChangeRecorder* s_recorder = nullptr;
    bool m_wasActive = false;
    QAccessible::UpdateHandler m_previous = nullptr;
    QList<const QObject*> m_named;
};

QList<CaptionLabel*> loadedCaptionLabels()
{
    QList<CaptionLabel*> labels;
    const FormRegistry& registry = FormRegistry::instance();
    for (const QString& name : registry.loadedNames())
        labels << registry.loaded(name)->findChildren<CaptionLabel*>();
    return labels;
}

QString labelPath(const QWidget* label)
{
    return label->window()->objectName() + QLatin1Char('.') + label->objectName();
}
} // namespace

void TestAccessibility::captionChangesAreAnnounced_data()
{
    // Windows shown side by side, then the controls clicked ("window.control"),
    // the draws the rolls take, and the labels that must change on the way.
    QTest::addColumn<QStringList>("windows");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<float>>("draws");
    QTest::addColumn<QStringList>("changing");
    QTest::newRow("critical results") << textList("frmCritical")
                                      << textList("frmCritical.abRoll|frmCritical.optHM|frmCritical.abRoll")
                                      << QList<float>{0.05f, 0.1f, 0.95f, 0.9f}
                                      << textList("frmCritical.Label5|frmCritical.lblAreaHit|frmCritical.Label6|"
                                                  "frmCritical.lblEffect");
    // The third roll repeats the second: nothing changes, nothing is announced.
    QTest::newRow("morale roll and outcome")
        << textList("frmMoraleRoll") << textList("frmMoraleRoll.abRoll|frmMoraleRoll.abRoll|frmMoraleRoll.abRoll")
        << QList<float>{drawForFloored(19, 2, 5), drawForFloored(19, 2, 19), drawForFloored(19, 2, 19)}
        << textList("frmMoraleRoll.lblRoll|frmMoraleRoll.lblSuc");
    // Two categories of the same rating: the second changes nothing.
    QTest::newRow("rating mirrored in the roll window")
        << textList("frmMoraleRoll|frmMorale") << textList("frmMorale.Moral(3)|frmMorale.Moral(10)|frmMorale.Moral(1)")
        << QList<float>{} << textList("frmMoraleRoll.lblMorale");
    QTest::newRow("modifier total and its mirror")
        << textList("frmMoraleRoll|frmSituation")
        << textList("frmSituation.s2|frmSituation.s24|frmSituation.s24|frmSituation.apUncheck") << QList<float>{}
        << textList("frmSituation.lblMod|frmMoraleRoll.lblAdj");
}

void TestAccessibility::captionChangesAreAnnounced()
{
    // A label's name is its caption: each change of it must reach a screen
    // reader as one name-changed event, and no label may change unannounced.
    QFETCH(QStringList, windows);
    QFETCH(QStringList, clicks);
    QFETCH(QList<float>, draws);
    QFETCH(QStringList, changing);
    MessageBoxSpy messages;
    ScriptedRandom random(draws);
    FormRegistry& registry = FormRegistry::instance();
    for (const QString& name : std::as_const(windows)) {
        FormWindow* shown = registry.load(name);
        QVERIFY2(shown, qPrintable(name));
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
    }

    const NameChangeRecorder recorder;
    QVERIFY2(QAccessible::isActive(), "the platform has no accessibility to tell of events");
    QStringList announced;
    for (const QString& click : std::as_const(clicks)) {
        const QString window = click.section(QLatin1Char('.'), 0, 0);
        const QString control = click.section(QLatin1Char('.'), 1);
        FormWindow* owner = registry.loaded(window);
        QVERIFY2(owner, qPrintable(window));
        auto* button = owner->findChild<QAbstractButton*>(control);
        QVERIFY2(button, qPrintable(click));

        const QList<CaptionLabel*> labels = loadedCaptionLabels();
        QList<QPointer<CaptionLabel>> watched;
        QStringList before;
        std::vector<std::unique_ptr<WindowTest::CaptionLog>> logs;
        for (CaptionLabel* label : labels) {
            watched << label;
            before << label->text();
            logs.push_back(std::make_unique<WindowTest::CaptionLog>(label));
        }
        const qsizetype mark = recorder.mark();
        QTest::mouseClick(button, Qt::LeftButton);

        for (qsizetype k = 0; k < watched.size(); ++k) {
            CaptionLabel* label = watched.at(k);
            QVERIFY2(label, qPrintable(click + QStringLiteral(": a label was destroyed")));
            const qsizetype changes = logs.at(static_cast<std::size_t>(k))->captions.size();
            const qsizetype sent = recorder.count(label, mark);
            const QString where = click + QStringLiteral(": ") + labelPath(label);
            QVERIFY2(
                sent == changes,
                qPrintable(where + QStringLiteral(" changed %1 times, announced %2 times").arg(changes).arg(sent)));
            QVERIFY2(label->text() == before.at(k) || sent > 0,
                     qPrintable(where + QStringLiteral(" changed unannounced to \"%1\"").arg(label->text())));
            if (sent > 0 && !announced.contains(labelPath(label)))
                announced << labelPath(label);
        }
    }
    for (const QString& label : std::as_const(changing))
        QVERIFY2(announced.contains(label), qPrintable(label + QStringLiteral(" was never announced")));
    QVERIFY(messages.requests().isEmpty());
    for (const QString& name : std::as_const(windows))
        registry.loaded(name)->hide();
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
