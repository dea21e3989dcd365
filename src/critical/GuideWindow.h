// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/OwnWindow.h"

#include <QTextDocument>

class QLabel;
class QLineEdit;
class QTextBrowser;

/// The Bloodwork guide in a window of its own: the guide's text, a search box
/// (Ctrl+F) that finds as the user types (Enter or F3 for the next match,
/// Shift+F3 for the one before), and Ctrl+P to print the guide.
class GuideWindow : public OwnWindow
{
    Q_OBJECT

public:
    explicit GuideWindow(QWidget* parent = nullptr);

    /// Shows the window scrolled to the entry `anchor` (the top for an empty or
    /// unknown anchor), its heading at the top of the view and the text cursor on it.
    void showAt(const QString& anchor);

    /// Shows `text` at the top of the window, above the guide (plain text;
    /// hidden when empty), such as what a leg hit means for a snake.
    void setLead(const QString& text);
    QString lead() const;

    /// The text of the heading at the top of the view.
    QString currentHeading() const;

    /// Finds the search box's text from the current match on; wraps around at the
    /// end. False when the guide does not contain it.
    bool findNext(QTextDocument::FindFlags flags = {});

    /// Prints the guide through the print dialog.
    void print();

private:
    void findAsTyped();

    QTextBrowser* m_text = nullptr;
    QLineEdit* m_find = nullptr;
    QLabel* m_found = nullptr;
    QLabel* m_lead = nullptr;
};
