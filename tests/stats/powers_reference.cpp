// SPDX-License-Identifier: GPL-3.0-or-later
// Generates weapons from a fixed seed and prints how many had each number of
// extraordinary powers, as the table the statistics compare logged weapons
// with. Usage: stats_powers_reference [weapons] [seed]

#include "PowerCounts.h"

#include "stats/Distributions.h"

#include <QTextStream>

#include <cstdlib>

int main(int argc, char** argv)
{
    const long long weapons = argc > 1 ? std::atoll(argv[1]) : Distributions::kPowersReferenceRun;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261214;
    const QList<long long> counts = countPowers(weapons, seed);
    QTextStream out(stdout);
    out << "// " << weapons << " weapons, seed " << seed << '\n';
    for (qsizetype k = 0; k < counts.size(); ++k)
        out << "{" << k << ", " << counts[k] << "},\n";
    return 0;
}
