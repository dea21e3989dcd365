// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "log/LogEntry.h"

#include <QJsonDocument>
#include <QTest>

namespace LogEntryCheck {
/// Checks an entry a tool built: its summary, its first detail line, no empty
/// last detail line and values that are a JSON object.
inline void check(const LogEntry& entry, const QString& summary, const QString& firstDetail)
{
    QCOMPARE(entry.summary, summary);
    QCOMPARE(entry.detail.value(0), firstDetail);
    QVERIFY(!entry.detail.last().isEmpty());
    QVERIFY(QJsonDocument::fromJson(entry.data.toUtf8()).isObject());
}
} // namespace LogEntryCheck
