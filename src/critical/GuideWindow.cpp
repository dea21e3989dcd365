// SPDX-License-Identifier: GPL-3.0-or-later
#include "critical/GuideWindow.h"

#include "app/AniPushButton.h"
#include "app/Messages.h"
#include "app/PrintDialogs.h"
#include "critical/GuideTerms.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
// The block that carries `anchor` as one of its anchor names; an invalid block if none does.
QTextBlock blockWithAnchor(const QTextDocument* document, const QString& anchor)
{
    // The first match in document order wins. The name can sit on the block's own character format
    // or on just one fragment of its text, so both are checked.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.charFormat().anchorNames().contains(anchor))
            return block;
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().anchorNames().contains(anchor))
                return block;
    }
    return {};
}

// Ordinary paragraphs have heading level 0.
bool isHeading(const QTextBlock& block)
{
    return block.blockFormat().headingLevel() > 0;
}
} // namespace

// Builds the search row, the lead line, the guide text and the buttons, and loads the guide once;
// showAt() later only moves within it. Typing searches through findAsTyped(), while Enter and the
// find shortcuts go to findNext(), and both work from the text cursor of m_text, which marks the
// current match.
GuideWindow::GuideWindow(QWidget* parent)
    : OwnWindow(QStringLiteral("frmGuide"), QStringLiteral("Bloodwork Guide"), parent)
{
    auto* findLabel = new QLabel(QStringLiteral("&Find:"), this);
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("txtFind"));
    m_find->setPlaceholderText(QStringLiteral("Search the guide"));
    m_find->setClearButtonEnabled(true);
    plainControl(m_find);
    findLabel->setBuddy(m_find);
    m_found = new QLabel(this);
    m_found->setObjectName(QStringLiteral("lblFound"));
    // Reserves room for the message in advance, so the search field keeps its width when "Not
    // found" appears.
    m_found->setMinimumWidth(m_found->fontMetrics().horizontalAdvance(QStringLiteral("Not found")) + 8);

    m_lead = new QLabel(this);
    m_lead->setObjectName(QStringLiteral("lblLead"));
    m_lead->setTextFormat(Qt::PlainText);
    m_lead->setWordWrap(true);
    m_lead->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Stays hidden until setLead() gets a text that is not empty.
    m_lead->hide();

    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("txtGuide"));
    m_text->setAccessibleName(QStringLiteral("Bloodwork guide"));
    m_text->setOpenExternalLinks(false);
    m_text->setOpenLinks(true);
    m_text->setHtml(GuideTerms::html());
    plainControl(m_text);
    m_text->viewport()->setCursor(Qt::IBeamCursor);

    auto* printButton = redButton(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), this);
    auto* closeButton = redButton(QStringLiteral("cmdClose"), QStringLiteral("&Close"), this);

    auto* search = new QHBoxLayout;
    search->addWidget(findLabel);
    search->addWidget(m_find, 1);
    search->addWidget(m_found);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(printButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(m_lead);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
    setTabOrder(m_find, m_text);
    setTabOrder(m_text, printButton);
    setTabOrder(printButton, closeButton);
    resize(560, 620);
    // Beside the critical-hit window, so that the effect it explains stays in view.
    openBeside(parent);

    auto* find = new QAction(QStringLiteral("Find"), this);
    find->setShortcuts(QKeySequence::Find);
    auto* next = new QAction(QStringLiteral("Find Next"), this);
    next->setShortcuts(QKeySequence::FindNext);
    auto* previous = new QAction(QStringLiteral("Find Previous"), this);
    previous->setShortcuts(QKeySequence::FindPrevious);
    auto* print = new QAction(QStringLiteral("Print\u2026"), this);
    print->setObjectName(QStringLiteral("actPrint"));
    print->setShortcuts(QKeySequence::Print);
    // No menu or button carries these actions, so they must be added to the window itself for
    // their shortcuts to work. The window context lets them fire whichever of its controls has the
    // focus.
    for (QAction* action : {find, next, previous, print}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }

    connect(find, &QAction::triggered, this, [this] {
        m_find->setFocus(Qt::ShortcutFocusReason);
        m_find->selectAll();
    });
    connect(m_find, &QLineEdit::textChanged, this, &GuideWindow::findAsTyped);
    connect(m_find, &QLineEdit::returnPressed, this, [this] { findNext(); });
    connect(next, &QAction::triggered, this, [this] { findNext(); });
    connect(previous, &QAction::triggered, this, [this] { findNext(QTextDocument::FindBackward); });
    connect(print, &QAction::triggered, this, &GuideWindow::print);
    connect(printButton, &AniPushButton::clicked, this, &GuideWindow::print);
    connect(closeButton, &AniPushButton::clicked, this, &GuideWindow::close);
}

void GuideWindow::setLead(const QString& text)
{
    m_lead->setText(text);
    // A screen reader reads a label by its name: the text it shows.
    m_lead->setAccessibleName(text);
    // A hidden label takes no space in the layout, so without a lead the guide text moves up.
    m_lead->setVisible(!text.isEmpty());
}

QString GuideWindow::lead() const
{
    return m_lead->text();
}

void GuideWindow::showAt(const QString& anchor)
{
    // An empty or unknown anchor gives an invalid block, and the guide then opens at its
    // beginning.
    const QTextBlock block = anchor.isEmpty() ? QTextBlock() : blockWithAnchor(m_text->document(), anchor);
    QTextCursor cursor(block.isValid() ? block : m_text->document()->begin());
    show();
    raise();
    activateWindow();
    // The reader starts in the text, on the heading of the entry it was opened at.
    m_text->setFocus(Qt::OtherFocusReason);
    // Placing the cursor also drops any selection left by a search, and the next search starts
    // from here. It may scroll just far enough to show the cursor, so the scrolling that brings
    // the entry to the top has to follow it.
    m_text->setTextCursor(cursor);
    if (block.isValid())
        m_text->scrollToAnchor(anchor);
    else
        m_text->verticalScrollBar()->setValue(0);
}

QString GuideWindow::currentHeading() const
{
    // Takes the block at the top left of the visible text and walks back to the nearest heading,
    // so a view that starts in the third paragraph of an entry still reports that entry. Above the
    // first heading the result is empty.
    QTextBlock block = m_text->cursorForPosition(QPoint(4, 4)).block();
    while (block.isValid() && !isHeading(block))
        block = block.previous();
    return block.isValid() ? block.text() : QString();
}

bool GuideWindow::findNext(QTextDocument::FindFlags flags)
{
    const QString wanted = m_find->text();
    if (wanted.isEmpty()) {
        m_found->clear();
        return false;
    }
    // The search goes on from the current selection, after it or, backwards, before it, so
    // repeated calls step from match to match.
    bool found = m_text->find(wanted, flags);
    if (!found) {
        // Wrap around: start again from the other end.
        const QTextCursor before = m_text->textCursor();
        // A forward search restarts at the top, a backward one at the end. If the only match is
        // already selected, the second search finds it again and the result is still true. When
        // that fails too, the saved cursor is put back so the reader keeps their place.
        m_text->moveCursor((flags & QTextDocument::FindBackward) ? QTextCursor::End : QTextCursor::Start);
        found = m_text->find(wanted, flags);
        if (!found)
            m_text->setTextCursor(before);
    }
    m_found->setText(found ? QString() : QStringLiteral("Not found"));
    return found;
}

void GuideWindow::findAsTyped()
{
    // Search again from the start of the current match, so that typing more
    // letters keeps the match where it is while it still fits.
    QTextCursor cursor = m_text->textCursor();
    // Setting the position also clears the selection. If "st" is selected at 100 to 102 and "u" is
    // typed, the search restarts at 100 and finds "stu" there; from 102 it would jump to a later
    // match. Emptying the field just removes the highlight.
    cursor.setPosition(cursor.selectionStart());
    m_text->setTextCursor(cursor);
    findNext();
}

void GuideWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    // Nothing is printed unless the dialog returns true.
    if (!PrintDialogs::choosePrinter(this, printer))
        return;
    m_text->document()->print(&printer);
    // Printing a document returns no result, so a failure shows only in the printer's state
    // afterwards.
    if (printer.printerState() == QPrinter::Error)
        Messages::inform(this, QStringLiteral("The guide could not be printed."));
}
