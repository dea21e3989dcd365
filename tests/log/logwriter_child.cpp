// SPDX-License-Identifier: GPL-3.0-or-later
// Writes entries into the log given as its argument until it is killed,
// printing a line after each entry is stored. An entry that must wait (the
// file held by the test) is written with the next.
#include "log/LogStore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    LogStore store(QString::fromLocal8Bit(argv[1]));
    for (int k = 0;; ++k) {
        LogEntry entry{.tool = QStringLiteral("dice"),
                       .summary = QStringLiteral("burst %1").arg(k),
                       .detail = {QStringLiteral("Result 1: %1").arg(k)}};
        if (!store.append(entry).ok())
            continue;
        std::printf("%d\n", k);
        std::fflush(stdout);
    }
}
