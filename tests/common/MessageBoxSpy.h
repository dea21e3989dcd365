// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "UnexpectedMessageBoxes.h"
#include "app/Messages.h"

#include <QList>
#include <QTest>

/// Answers the program's message boxes in tests and records what they said.
/// Installs itself while it lives; a box it was not told to expect answers
/// with its default button and is recorded as unexpected.
class MessageBoxSpy
{
public:
    MessageBoxSpy()
    {
        Messages::setHook([this](const MessageRequest& request) {
            m_requests.append(request);
            if (m_answers.isEmpty()) {
                ++m_unexpected;
                return request.defaultButton;
            }
            return m_answers.takeFirst();
        });
    }
    ~MessageBoxSpy() { Messages::setHook({}); }

    MessageBoxSpy(const MessageBoxSpy&) = delete;
    MessageBoxSpy& operator=(const MessageBoxSpy&) = delete;

    /// The next box is answered with `button`.
    void expect(QMessageBox::StandardButton button = QMessageBox::Ok) { m_answers.append(button); }

    const QList<MessageRequest>& requests() const { return m_requests; }
    QStringList texts() const
    {
        QStringList texts;
        for (const MessageRequest& request : m_requests)
            texts << request.text;
        return texts;
    }
    int unexpected() const { return m_unexpected; }
    qsizetype unanswered() const { return m_answers.size(); }

    /// True when every expected box came and no other did.
    bool allAnswered() const { return m_unexpected == 0 && m_answers.isEmpty(); }

    void clear()
    {
        m_requests.clear();
        m_answers.clear();
        m_unexpected = 0;
    }

private:
    QList<MessageRequest> m_requests;
    QList<QMessageBox::StandardButton> m_answers;
    int m_unexpected = 0;
};
