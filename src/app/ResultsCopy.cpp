// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ResultsCopy.h"

#include "app/FormWindow.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextEdit>

namespace {
bool hasSelection(QObject* widget)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->hasSelectedText();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->lineEdit() && combo->lineEdit()->hasSelectedText();
    if (auto* text = qobject_cast<QTextEdit*>(widget))
        return text->textCursor().hasSelection();
    return false;
}
} // namespace

ResultsCopy::ResultsCopy(FormWindow* window)
    : QObject(window), m_action(new QAction(QStringLiteral("Copy Results"), window))
{
    m_action->setObjectName(QStringLiteral("actCopyResults"));
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Copy);
    // The keyboard's own Copy key, where the platform does not count it already.
    if (!keys.contains(QKeySequence(Qt::Key_Copy)))
        keys << QKeySequence(Qt::Key_Copy);
    m_action->setShortcuts(keys);
    m_action->setShortcutContext(Qt::WindowShortcut);
    m_action->setEnabled(false);
    connect(m_action, &QAction::triggered, this, &ResultsCopy::copy);
    window->addAction(m_action);
    // Labels, buttons and frames leave their right-clicks to the window's ground.
    window->setContextMenuPolicy(Qt::ActionsContextMenu);

    // A text box claims the Copy keys for itself even with nothing selected;
    // then they are the window's.
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    for (QWidget* child : children)
        if (qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child) || qobject_cast<QTextEdit*>(child))
            child->installEventFilter(this);
}

void ResultsCopy::setResults(const QString& text)
{
    m_results = text;
    m_action->setEnabled(!text.isEmpty());
}

bool ResultsCopy::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && m_action->isEnabled()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) && !hasSelection(watched)) {
            key->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ResultsCopy::copy()
{
    if (m_results.isEmpty())
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_results);
}
