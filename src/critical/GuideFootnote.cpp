// SPDX-License-Identifier: GPL-3.0-or-later
#include "critical/GuideFootnote.h"

#include "app/LabelLink.h"
#include "critical/GuideTerms.h"
#include "critical/GuideWindow.h"

#include <QLabel>
#include <QPointer>
#include <QShortcut>

namespace GuideFootnote {
// Ties a window's footnote and F1 to a single guide per window. Both triggers set up by attach()
// run one handler, which reads the effect and lead as they are at that moment and passes them to
// open(). There setLead() runs even for an empty lead, so a reused guide drops its old line.
GuideWindow* open(QWidget* window, const QString& effect, const QString& lead)
{
    auto* guide = window->findChild<GuideWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!guide) {
        guide = new GuideWindow(window);
        guide->setAttribute(Qt::WA_DeleteOnClose);
    }
    guide->setLead(lead);
    guide->showAt(GuideTerms::anchorFor(effect));
    return guide;
}

void attach(QWidget* window, QLabel* footnote, const QLabel* effect, std::function<QString()> lead)
{
    // Becomes null once the label is destroyed; the guide then opens at its top.
    const QPointer<const QLabel> shown(effect);
    const auto openHere = [window, shown, lead] {
        open(window, shown ? shown->text() : QString(), lead ? lead() : QString());
    };
    QObject::connect(new LabelLink(footnote), &LabelLink::activated, window, openHere);
    auto* help = new QShortcut(QKeySequence::HelpContents, window);
    help->setContext(Qt::WindowShortcut);
    QObject::connect(help, &QShortcut::activated, window, openHere);
}
} // namespace GuideFootnote
