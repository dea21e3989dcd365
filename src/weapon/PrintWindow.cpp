#include "weapon/PrintWindow.h"

#include "weapon/RtfWriter.h"
#include "weapon/WeaponGenerator.h"
#include "weapon/WeaponReport.h"
#include "weapon/WeaponWindow.h"

#include "app/AniPushButton.h"
#include "app/FormRegistry.h"
#include "app/Messages.h"

#include <QLineEdit>
#include <QTextEdit>

namespace
{
constexpr WindowSpec kWindow{.name = "frmPrint", .caption = "View & Save", .widthTwips = 7896, .heightTwips = 4896};

constexpr ControlSpec kControls[] = {
    {.name = "lblPrint", .kind = ControlKind::RichText, .box = {360, 240, 7092, 3612}},
    {.name = "cmdToFile", .kind = ControlKind::AniButton, .caption = "&Save", .box = {840, 4080, 1332, 372}},
    {.name = "txtDir", .kind = ControlKind::TextBox, .box = {2280, 4080, 2652, 288}, .flags = TypedInput},
    {.name = "cmdClose", .kind = ControlKind::AniButton, .caption = "C&lose", .box = {5520, 4080, 1092, 372}},
};
} // namespace

PrintWindow::PrintWindow(QWidget* parent) : FormWindow(kWindow, parent)
{
    buildControls(this, kControls);
    chainTabOrder(this, {"cmdToFile", "cmdClose", "lblPrint", "txtDir"});

    auto* view = control<QTextEdit>("lblPrint");
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(10);
    view->setFont(font);
    view->document()->setDefaultFont(font);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Text, Qt::black);
    view->setPalette(palette);
    view->setAccessibleName(QStringLiteral("Report"));

    auto* path = control<QLineEdit>("txtDir");
    path->setAccessibleName(QStringLiteral("File path"));
    // Reading the weapon window's name loads that window if it is not loaded.
    auto* weapon = FormRegistry::instance().load(QStringLiteral("frmWeapon"));
    const auto* name = weapon ? weapon->control<QLineEdit>("txtName") : nullptr;
    path->setText(WeaponReport::defaultPath(name ? name->text() : QString()));

    connect(control<AniPushButton>("cmdToFile"), &AniPushButton::clicked, this, &PrintWindow::cmdToFile_Click);
    connect(control<AniPushButton>("cmdClose"), &AniPushButton::clicked, this, &PrintWindow::cmdClose_Click);
    control<AniPushButton>("cmdToFile")->setFocus();
}

void PrintWindow::setReport(const QString& report)
{
    m_report = report;
    control<QTextEdit>("lblPrint")->setPlainText(report);
}

void PrintWindow::cmdToFile_Click()
{
    const QString path = control<QLineEdit>("txtDir")->text() + QStringLiteral(".rtf");
    if (!saveRtfFile(path, m_report))
        Messages::inform(this, QStringLiteral("Invalid Path name"));
}

void PrintWindow::cmdClose_Click()
{
    FormRegistry& registry = FormRegistry::instance();
    if (auto* weapon = registry.load<WeaponWindow>(QStringLiteral("frmWeapon")))
        WeaponGenerator::resetSlots(weapon->sheet());
    registry.unload(QStringLiteral("frmPrint"));
}

void PrintWindow::closeRequested()
{
    // Escape and the window manager must not skip the reset that Close makes.
    cmdClose_Click();
}
