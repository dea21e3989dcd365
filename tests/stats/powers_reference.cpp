// SPDX-License-Identifier: GPL-3.0-or-later
// Generates weapons from a fixed seed and prints how many had each number of
// extraordinary powers, as the table the statistics compare logged weapons
// with. Usage: stats_powers_reference [weapons] [seed]

#include "SeededRandom.h"

#include "weapon/WeaponGenerator.h"
#include "weapon/WeaponSheet.h"

#include <QTextStream>

#include <array>
#include <cstdlib>

int main(int argc, char** argv)
{
    const long long weapons = argc > 1 ? std::atoll(argv[1]) : 10'000'000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261214;
    SeededRandom source(seed);
    std::array<long long, WeaponSheet::kSlots + 1> counts{};
    for (long long i = 0; i < weapons; ++i) {
        WeaponSheet sheet;
        WeaponGenerator::generate(sheet, true, true);
        ++counts[static_cast<std::size_t>(sheet.powerCount())];
    }
    QTextStream out(stdout);
    out << "// " << weapons << " weapons, seed " << seed << '\n';
    for (std::size_t k = 0; k < counts.size(); ++k)
        out << "{" << k << ", " << counts[k] << "},\n";
    return 0;
}
