// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/HouseRules.h"

#include "critical/EffectTables.h"
#include "critical/EffectTexts.h"
#include "log/LogStore.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace HouseRules {
namespace {
const QLatin1String kOn{"on"};
const QLatin1String kTexts{"texts"};

QString weaponName(WeaponType weapon)
{
    switch (weapon) {
    case WeaponType::Slashing:
        return QStringLiteral("Slashing");
    case WeaponType::Piercing:
        return QStringLiteral("Piercing");
    case WeaponType::Blunt:
        return QStringLiteral("Blunt");
    }
    return {};
}

QString targetName(TargetKind target)
{
    switch (target) {
    case TargetKind::Humanoid:
        return QStringLiteral("Humanoid");
    case TargetKind::Animal:
        return QStringLiteral("Animal");
    case TargetKind::Monster:
        return QStringLiteral("Monster");
    }
    return {};
}

QString regionName(BodyRegion region)
{
    switch (region) {
    case BodyRegion::Leg:
        return QStringLiteral("Leg");
    case BodyRegion::Tail:
        return QStringLiteral("Tail");
    case BodyRegion::Abdomen:
        return QStringLiteral("Abdomen");
    case BodyRegion::Torso:
        return QStringLiteral("Torso");
    case BodyRegion::Arm:
        return QStringLiteral("Arm");
    case BodyRegion::Head:
        return QStringLiteral("Head");
    }
    return {};
}

QString body(const HouseVersion& version)
{
    QJsonObject texts;
    for (auto it = version.texts.cbegin(); it != version.texts.cend(); ++it)
        texts.insert(QString::number(it.key()), it.value());
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{kOn, version.on}, {kTexts, texts}}).toJson(QJsonDocument::Compact));
}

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
    QHash<QString, QMap<int, QString>> texts;
};

InUse& inUse()
{
    static InUse state;
    return state;
}

const QHash<QString, QMap<int, QString>>& houseTexts()
{
    InUse& state = inUse();
    LogStore* store = state.store ? state.store() : nullptr;
    if (store != state.readFrom)
        state.read = false;
    if (!state.read && store) {
        state.read = true;
        state.readFrom = store;
        state.texts.clear();
        for (const HouseVersion& version : HouseStore(*store).load())
            if (version.on)
                state.texts.insert(version.table, version.texts);
    }
    return state.texts;
}
} // namespace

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

const Tables::Table* builtInTable(const QString& id)
{
    static const QList<Tables::Table> tables = criticalTables();
    for (const Tables::Table& table : tables)
        if (table.id == id)
            return &table;
    return nullptr;
}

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
        if (text != own.text)
            version.texts.insert(band, text);
    }
    return version;
}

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

LogResult HouseStore::save(HouseVersion& version)
{
    QList<StoredDocument> documents{{.id = version.table,
                                     .kind = kDocumentKind,
                                     .name = version.table,
                                     .body = body(version),
                                     .state = {},
                                     .revision = version.revision}};
    const LogResult result = m_store.saveDocuments(documents);
    if (result.ok())
        version.revision = documents.constFirst().revision;
    return result;
}

LogResult HouseStore::remove(const QString& table)
{
    QList<StoredDocument> none;
    return m_store.saveDocuments(none, {table});
}

void install(std::function<LogStore*()> store)
{
    const bool on = static_cast<bool>(store);
    inUse() = InUse{std::move(store), nullptr, false, {}};
    if (!on) {
        setHouseEffects({});
        return;
    }
    setHouseEffects([](WeaponType weapon, TargetKind target, BodyRegion region, int band) {
        const auto& texts = houseTexts();
        if (texts.isEmpty())
            return QString();
        return texts.value(criticalTableId(weapon, target, region)).value(band);
    });
}

void reload()
{
    inUse().read = false;
}
} // namespace HouseRules
