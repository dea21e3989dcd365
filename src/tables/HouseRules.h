// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/OwnTable.h"
#include "tables/TableStore.h"

#include "critical/CriticalHit.h"
#include "log/LogEntry.h"

#include <QLatin1String>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

class LogStore;

// House rules: the game master's own words for the built-in texts, kept as
// house versions of the built-in tables beside the log. A house version
// changes texts only: the bands, the rolls and every distribution stay.

namespace HouseRules {
/// The kind of the log's stored documents that are house versions.
inline constexpr QLatin1String kDocumentKind{"house"};

/// The house version of one built-in table.
struct HouseVersion
{
    QString table;            // the built-in table's id, such as "critical/slashing/humanoid/leg"
    bool on = true;           // used by the tools; off keeps it without using it
    QMap<int, QString> texts; // the game master's text per band (row, from 0); a band not here keeps its own
    qint64 revision = 0;      // as read; 0 for one never kept

    friend bool operator==(const HouseVersion&, const HouseVersion&) = default;
};

/// The built-in critical-hit tables as tables: one per weapon type, target
/// kind and region, a row per severity band, the formula the severity roll
/// of a weapon two or more sizes larger (it reaches every band).
QList<Tables::Table> criticalTables();
/// The id and name of the critical table of `weapon` against `target` on `region`.
QString criticalTableId(WeaponType weapon, TargetKind target, BodyRegion region);

/// The weapon generator's text tables as tables on a d100: primary
/// abilities, extraordinary powers, special purposes and special purpose
/// powers, each row an entry; the rows that carry a rule (roll twice, an
/// extraordinary power, the player's choice) after them.
QList<Tables::Table> weaponTables();

/// Every built-in table: the critical-hit tables, then the weapon's.
const QList<Tables::Table>& builtInTables();

/// The rows of built-in table `id` that carry a rule: their texts stay as they are.
QList<int> ruleRows(const QString& id);

/// The longest house text a weapon's report takes on one of its lines.
inline constexpr int kMaxWeaponTextLength = 120;

/// The built-in table `id`, or nullptr.
const Tables::Table* builtInTable(const QString& id);

/// The house version that `table`, read from a file under a built-in table's
/// id, stands for: its texts that differ from the built-in ones, by band.
/// Empty, with the reason in `error`, when its bands are not the built-in
/// table's or a text is empty.
std::optional<HouseVersion> houseVersionFrom(const Tables::Table& table, QString* error);

/// `table` with the texts of `version` in place of its own.
Tables::Table withHouseTexts(Tables::Table table, const HouseVersion& version);

/// The house versions kept in the log's file, and keeping them.
class HouseStore
{
public:
    explicit HouseStore(LogStore& store) : m_store(store) {}
    QList<HouseVersion> load(LogResult* result = nullptr);
    /// Saves `version` (its revision set anew); fails when another copy of the program changed it since it was read.
    LogResult save(HouseVersion& version);
    /// Saves `versions` and `tables` (an import that brings both) in one
    /// transaction, all or nothing; sets their new revisions.
    LogResult saveWithTables(QList<HouseVersion>& versions, QList<Tables::StoredTable>& tables);
    /// Removes the house version of `table`: its built-in texts stand again.
    LogResult remove(const QString& table);

private:
    LogStore& m_store;
};

/// Makes the tools use the house versions that are on, read from the store
/// `store` gives (the program's log file) when first needed, again after
/// reload() and whenever the store is another; an empty function stops it.
void install(std::function<LogStore*()> store);
/// Reads the house versions again, after they changed.
void reload();
} // namespace HouseRules
