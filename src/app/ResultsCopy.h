// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class FormWindow;
class QAction;

/// "Copy Results" for a tool window: the standard Copy keys (Ctrl+C, Ctrl+Insert,
/// the Copy key) and the context menu of the window's ground put the window's
/// results on the clipboard as plain text. A text box with a selection keeps
/// its own Copy. Until the window hands over results there is nothing to copy
/// and the clipboard is left alone.
class ResultsCopy : public QObject
{
    Q_OBJECT

public:
    /// Adds the action to `window`, whose text boxes must already exist.
    explicit ResultsCopy(FormWindow* window);

    /// The text the next copy puts on the clipboard; empty disables copying.
    void setResults(const QString& text);
    QString results() const { return m_results; }

    QAction* action() const { return m_action; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void copy();

    QAction* m_action;
    QString m_results;
};
