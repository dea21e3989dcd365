// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/HouseRules.h"

#include "critical/EffectTables.h"
#include "critical/EffectTexts.h"
#include "log/LogStore.h"
#include "weapon/WeaponContent.h"
#include "weapon/WeaponTables.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <optional>

namespace HouseRules {
namespace {
// Presents the built-in critical-hit and weapon texts as tables, and lets the game master's texts
// replace them row by row. An imported table becomes a house version in houseVersionFrom(), and
// HouseStore keeps it as a JSON document under the table's id. install() registers lookups that
// ask houseTexts(), which fills one shared state from the store on the first lookup and keeps it
// until reload() or a change of store. Saving or removing a version doesn't refresh that state, so
// reload() has to follow.
const QLatin1String kOn{"on"};
const QLatin1String kTexts{"texts"};

// The names of the enumerations' values, in their order.
constexpr std::array kWeaponNames = {"Slashing", "Piercing", "Blunt"};
constexpr std::array kTargetNames = {"Humanoid", "Animal", "Monster"};
constexpr std::array kRegionNames = {"Leg", "Tail", "Abdomen", "Torso", "Arm", "Head"};

// at() throws std::out_of_range for a value beyond the names, so an enumerator added at the end
// without a name is not read past the array.
template <class Enum, std::size_t N> QString nameOf(const std::array<const char*, N>& names, Enum value)
{
    return QString::fromLatin1(names.at(static_cast<std::size_t>(value)));
}

QString weaponName(WeaponType weapon)
{
    return nameOf(kWeaponNames, weapon);
}

QString targetName(TargetKind target)
{
    return nameOf(kTargetNames, target);
}

QString regionName(BodyRegion region)
{
    return nameOf(kRegionNames, region);
}

struct WeaponTableSpec
{
    const char* id;
    const char* name;
    WeaponTables::TextTable table;
};

// ruleRows() refers to the first two entries by position, so these must stay in front.
constexpr WeaponTableSpec kWeaponTables[] = {
    {"weapon/primary-abilities", "Weapon: primary abilities", WeaponTables::TextTable::PrimaryAbilities},
    {"weapon/powers", "Weapon: extraordinary powers", WeaponTables::TextTable::Powers},
    {"weapon/purposes", "Weapon: special purposes", WeaponTables::TextTable::Purposes},
    {"weapon/purpose-powers", "Weapon: special purpose powers", WeaponTables::TextTable::PurposePowers},
    {"weapon/alignments", "Weapon: alignments", WeaponTables::TextTable::Alignments},
    {"weapon/sword-types", "Weapon: sword types", WeaponTables::TextTable::SwordTypes},
};

// The rows of a d100 table read by thresholds: each from just above its threshold to the next.
template <std::size_t N> QList<std::pair<int, int>> spans(const std::array<double, N>& thresholds)
{
    // The thresholds must ascend. With 0, 25 and 60 the rows become 1-25, 26-60 and 61-100: the
    // last has no next threshold and ends at 100.
    QList<std::pair<int, int>> all;
    for (std::size_t k = 0; k < N; ++k)
        all.append({int(thresholds[k]) + 1, k + 1 < N ? int(thresholds[k + 1]) : 100});
    return all;
}

template <class Row, std::size_t N> std::array<double, N> thresholdsOf(const std::array<Row, N>& rows)
{
    std::array<double, N> all{};
    for (std::size_t k = 0; k < N; ++k)
        all[k] = rows[k].above;
    return all;
}

// Rows keep the order of the source table, because the lookup in install() uses the entry number
// as the row number.
Tables::Table weaponTable(const WeaponTableSpec& spec)
{
    Tables::Table table;
    table.id = QString::fromLatin1(spec.id);
    table.name = QString::fromLatin1(spec.name);
    table.formula = QStringLiteral("1d100");
    const auto add = [&table](const std::pair<int, int>& span, const QString& text) {
        table.rows.append({.low = span.first, .high = span.second, .weight = 1, .text = text});
    };
    using WeaponTables::TextTable;
    switch (spec.table) {
    case TextTable::PrimaryAbilities: {
        const auto rows = spans(thresholdsOf(WeaponTables::kPrimary));
        for (qsizetype k = 0; k < rows.size(); ++k) {
            // Only a row of kind Entry has its text in kPrimaryAbilities. The other two kinds get
            // a fixed text, and their entry is not used as an index.
            const WeaponTables::PrimaryRow& row = WeaponTables::kPrimary[std::size_t(k)];
            add(rows.at(k), row.kind == WeaponTables::PrimaryKind::Entry
                                ? QString::fromUtf8(WeaponContent::kPrimaryAbilities[std::size_t(row.entry)])
                            : row.kind == WeaponTables::PrimaryKind::RollTwice
                                ? QStringLiteral("Roll twice: this slot and its partner")
                                : QStringLiteral("An extraordinary power instead"));
        }
        break;
    }
    case TextTable::Powers: {
        const auto rows = spans(thresholdsOf(WeaponTables::kPowers));
        for (qsizetype k = 0; k < rows.size(); ++k) {
            const int entry = WeaponTables::kPowers[std::size_t(k)].entry;
            add(rows.at(k), entry == WeaponTables::kPlayerChoice
                                ? QString::fromUtf8(WeaponContent::kPlayerChoosesPower)
                                : QString::fromUtf8(WeaponContent::kPowers[std::size_t(entry)]));
        }
        break;
    }
    case TextTable::Purposes: {
        const auto rows = spans(WeaponTables::kPurpose);
        for (qsizetype k = 0; k < rows.size(); ++k)
            add(rows.at(k), QString::fromUtf8(WeaponContent::kPurposes[std::size_t(k)]));
        break;
    }
    case TextTable::PurposePowers: {
        const auto rows = spans(WeaponTables::kPurposePower);
        for (qsizetype k = 0; k < rows.size(); ++k)
            add(rows.at(k), QString::fromUtf8(WeaponContent::kPurposePowers[std::size_t(k)]));
        break;
    }
    case TextTable::Alignments: {
        const auto rows = spans(thresholdsOf(WeaponTables::kAlignment));
        for (qsizetype k = 0; k < rows.size(); ++k)
            add(rows.at(k), QString::fromUtf8(WeaponTables::kAlignment[std::size_t(k)].text));
        break;
    }
    case TextTable::SwordTypes: {
        const auto rows = spans(thresholdsOf(WeaponTables::kSwordType));
        for (qsizetype k = 0; k < rows.size(); ++k)
            add(rows.at(k), QString::fromUtf8(WeaponTables::kSwordType[std::size_t(k)].text));
        break;
    }
    }
    return table;
}

// JSON keys must be strings, so band 3 is written as "3", and readVersion() turns it back into a
// number.
QString body(const HouseVersion& version)
{
    QJsonObject texts;
    for (auto it = version.texts.cbegin(); it != version.texts.cend(); ++it)
        texts.insert(QString::number(it.key()), it.value());
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{kOn, version.on}, {kTexts, texts}}).toJson(QJsonDocument::Compact));
}

// Gives nothing when the body is no JSON object. Otherwise a missing "on" counts as on, and
// unusable texts are dropped one by one while the rest stay.
std::optional<HouseVersion> readVersion(const StoredDocument& document)
{
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(document.body.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    HouseVersion version;
    version.table = document.id;
    version.on = json.object().value(kOn).toBool(true);
    version.revision = document.revision;
    const QJsonObject texts = json.object().value(kTexts).toObject();
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
        bool number = false;
        const int band = it.key().toInt(&number);
        // Passes over keys such as "x" or "-1" and blank texts. The lookups in install() return an
        // empty string for "no house text", so an empty text could not be told from none.
        if (number && band >= 0 && it.value().isString() && !it.value().toString().trimmed().isEmpty())
            version.texts.insert(band, it.value().toString());
    }
    return version;
}

// The house texts in use, by table id, read when first needed.
struct InUse
{
    std::function<LogStore*()> store;
    LogStore* readFrom = nullptr; // the store the texts were read from
    bool read = false;
    // Holds only versions that are on, by table id and then by row from 0.
    QHash<QString, QMap<int, QString>> texts;
};

InUse& inUse()
{
    static InUse state;
    return state;
}

// Runs on each lookup but reads the store only when the read flag is down or another store pointer
// comes back. The returned reference is to the shared state, so a later read changes what it
// shows.
const QHash<QString, QMap<int, QString>>& houseTexts()
{
    InUse& state = inUse();
    LogStore* store = state.store ? state.store() : nullptr;
    if (store != state.readFrom)
        state.read = false;
    if (!state.read && store) {
        state.read = true;
        state.readFrom = store;
        // Cleared first, so a version removed or turned off since the last read doesn't linger.
        state.texts.clear();
        for (const HouseVersion& version : HouseStore(*store).load())
            if (version.on)
                state.texts.insert(version.table, version.texts);
    }
    return state.texts;
}
} // namespace

// The table list and the lookup in install() both build the id here, so they agree. House versions
// are kept under it, so rewording a name in the arrays above would part them from their table.
QString criticalTableId(WeaponType weapon, TargetKind target, BodyRegion region)
{
    return QStringLiteral("critical/%1/%2/%3")
        .arg(weaponName(weapon).toLower(), targetName(target).toLower(), regionName(region).toLower());
}

QList<Tables::Table> criticalTables()
{
    QList<Tables::Table> tables;
    for (const EffectTableBands& effect : effectTables()) {
        Tables::Table table;
        table.id = criticalTableId(effect.weapon, effect.target, effect.region);
        table.name = QStringLiteral("Critical hit: %1 vs %2, %3")
                         .arg(weaponName(effect.weapon), targetName(effect.target), regionName(effect.region));
        table.formula = QStringLiteral("1d28/2+2");
        for (const EffectBand& band : effect.bands)
            table.rows.append({.low = band.low, .high = band.high, .weight = 1, .text = effectText(band.entry)});
        tables.append(table);
    }
    return tables;
}

QList<Tables::Table> weaponTables()
{
    QList<Tables::Table> tables;
    for (const WeaponTableSpec& spec : kWeaponTables)
        tables.append(weaponTable(spec));
    return tables;
}

const QList<Tables::Table>& builtInTables()
{
    // Built once on first use and not changed afterwards, so the pointers builtInTable() gives
    // stay valid.
    static const QList<Tables::Table> tables = criticalTables() + weaponTables();
    return tables;
}

const Tables::Table* builtInTable(const QString& id)
{
    for (const Tables::Table& table : builtInTables())
        if (table.id == id)
            return &table;
    return nullptr;
}

// Counted from 0: rows 11 and 12 of the first weapon table and row 15 of the second. The numbers
// are fixed here, so moving rows in either table means changing them too.
QList<int> ruleRows(const QString& id)
{
    if (id == QLatin1String(kWeaponTables[0].id))
        return {10, 11};
    if (id == QLatin1String(kWeaponTables[1].id))
        return {14};
    return {};
}

// Compares band by band with the built-in table and keeps the texts that differ. The first
// mismatch ends the work, and `error` is written only then. The result keeps the defaults: on,
// with revision 0.
std::optional<HouseVersion> houseVersionFrom(const Tables::Table& table, QString* error)
{
    const Tables::Table* builtIn = builtInTable(table.id);
    const auto refuse = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("\"%1\": %2").arg(table.name, why);
        return std::nullopt;
    };
    if (!builtIn)
        return refuse(QStringLiteral("the program has no table %1").arg(table.id));
    if (table.weighted || table.rows.size() != builtIn->rows.size())
        return refuse(QStringLiteral("it has %1 bands where %2 has %3")
                          .arg(table.rows.size())
                          .arg(builtIn->name)
                          .arg(builtIn->rows.size()));
    HouseVersion version;
    version.table = table.id;
    for (int band = 0; band < table.rows.size(); ++band) {
        const Tables::Row& row = table.rows.at(band);
        const Tables::Row& own = builtIn->rows.at(band);
        if (row.low != own.low || row.high != own.high)
            return refuse(QStringLiteral("band %1 (%2-%3) is no band of %4")
                              .arg(band + 1)
                              .arg(row.low)
                              .arg(row.high)
                              .arg(builtIn->name));
        const QString text = row.text.trimmed();
        if (text.isEmpty())
            return refuse(QStringLiteral("band %1: the text is empty").arg(band + 1));
        // Tested before the rule rows, so a rule row with its built-in text passes and only a
        // changed one is refused. A table equal to the built-in one gives a version without texts.
        if (text == own.text)
            continue;
        if (ruleRows(table.id).contains(band))
            return refuse(QStringLiteral("row %1 carries a rule, and its text stays as it is").arg(band + 1));
        version.texts.insert(band, text);
    }
    return version;
}

// Works on its own copy of the table. Band numbers beyond the rows are passed over, since
// readVersion() sets no upper limit on them.
Tables::Table withHouseTexts(Tables::Table table, const HouseVersion& version)
{
    for (auto it = version.texts.cbegin(); it != version.texts.cend(); ++it)
        if (it.key() >= 0 && it.key() < table.rows.size())
            table.rows[it.key()].text = it.value();
    return table;
}

QList<HouseVersion> HouseStore::load(LogResult* result)
{
    QList<HouseVersion> versions;
    for (const StoredDocument& document : m_store.documents(kDocumentKind, result))
        if (const std::optional<HouseVersion> version = readVersion(document))
            versions.append(*version);
    return versions;
}

// saveWithTables() works on a copy in a list, so the new revision is brought back from there, and
// only after success.
LogResult HouseStore::save(HouseVersion& version)
{
    QList<HouseVersion> versions{version};
    QList<Tables::StoredTable> none;
    const LogResult result = saveWithTables(versions, none);
    if (result.ok())
        version.revision = versions.constFirst().revision;
    return result;
}

// Versions go first and tables after them, and this order leads each new revision back to its
// owner: with 2 versions, documents 0 and 1 are theirs and document 2 is the first table's.
LogResult HouseStore::saveWithTables(QList<HouseVersion>& versions, QList<Tables::StoredTable>& tables)
{
    QList<StoredDocument> documents;
    documents.reserve(versions.size() + tables.size());
    for (const HouseVersion& version : std::as_const(versions))
        documents.append({.id = version.table,
                          .kind = kDocumentKind,
                          .name = version.table,
                          .body = body(version),
                          .state = {},
                          .revision = version.revision});
    for (const Tables::StoredTable& stored : std::as_const(tables))
        documents.append(Tables::tableDocument(stored));
    // The new revisions are read from the same list after the save; on failure the caller's
    // revisions stay as they were.
    const LogResult result = m_store.saveDocuments(documents);
    if (!result.ok())
        return result;
    for (qsizetype i = 0; i < versions.size(); ++i)
        versions[i].revision = documents.at(i).revision;
    for (qsizetype i = 0; i < tables.size(); ++i)
        tables[i].revision = documents.at(versions.size() + i).revision;
    return result;
}

LogResult HouseStore::remove(const QString& table)
{
    QList<StoredDocument> none;
    return m_store.saveDocuments(none, {table});
}

void install(std::function<LogStore*()> store)
{
    // Noted before the move below, since a moved-from std::function can't be relied on to tell.
    const bool on = static_cast<bool>(store);
    inUse() = InUse{std::move(store), nullptr, false, {}};
    if (!on) {
        setHouseEffects({});
        WeaponTables::setHouseTexts({});
        return;
    }
    // Holds nothing itself and asks houseTexts() on each call, so reload() or a change of store
    // takes effect without installing it again.
    WeaponTables::setHouseTexts([](WeaponTables::TextTable table, int entry) {
        const auto& texts = houseTexts();
        if (texts.isEmpty())
            return QString();
        for (const WeaponTableSpec& spec : kWeaponTables)
            if (spec.table == table)
                return texts.value(QLatin1String(spec.id)).value(entry); // row k is entry k
        return QString();
    });
    setHouseEffects([](WeaponType weapon, TargetKind target, BodyRegion region, int band) {
        const auto& texts = houseTexts();
        // Returning here spares building the table id on each lookup while no house version is in
        // use.
        if (texts.isEmpty())
            return QString();
        return texts.value(criticalTableId(weapon, target, region)).value(band);
    });
}

// Only lowers the flag; the next lookup does the reading, so several calls in a row cost one read.
void reload()
{
    inUse().read = false;
}
} // namespace HouseRules
