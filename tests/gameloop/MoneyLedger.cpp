/*
 * Rebuilds the money sum of a saved game from the content's prices and a dump of its store.
 * FromContent walks the objects of the project's scenes, resolving templates from disk, and
 * collects zone prices and upgrade price tables by ID. Read then applies that book to one store,
 * so a single book can serve many dumps. What was spent is not read from a running total but
 * derived from remaining prices and levels, which lets it be checked against the balance and the
 * earnings.
 */
#include "tests/gameloop/MoneyLedger.h"

#include <charconv>
#include <stdexcept>

namespace gameloop_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return json::parse(in);
}

// The component of `type` on a content object, with a template copy's overrides applied.
std::optional<json> Component(const json& object, const std::string& type, const fs::path& content) {
    // Stays empty when neither the template chain nor the object has the type, so callers can tell
    // an absent component from one with no fields.
    std::optional<json> found;
    if (object.contains("template")) {
        const json root = ReadJson(content / "templates" / (object["template"].get<std::string>() + ".json"));
        // The template is resolved first, recursively, so that the fields of the copy overwrite it
        // below.
        found = Component(root, type, content);
    }
    for (const json& component : object.value("components", json::array())) {
        if (component.value("type", "") != type || component.contains("object"))
            continue;
        if (!found)
            found = json::object();
        // The merge goes field by field and is shallow: an object or array given by the copy
        // replaces the template's whole value.
        for (const auto& [field, value] : component.items())
            (*found)[field] = value;
    }
    return found;
}

// Every object of a scene or template, children and template copies' own objects included.
template <class Visit>
void EachObject(const json& object, const fs::path& content, const Visit& visit) {
    visit(object);
    for (const json& child : object.value("children", json::array()))
        EachObject(child, content, visit);
    // The template's root is not visited itself, since Component already merges it into the copy;
    // visiting it too would present one component twice.
    if (object.contains("template")) {
        const json root = ReadJson(content / "templates" / (object["template"].get<std::string>() + ".json"));
        for (const json& child : root.value("children", json::array()))
            EachObject(child, content, visit);
    }
}

std::vector<std::int64_t> Prices(const json& levelAssets, const fs::path& content) {
    std::vector<std::int64_t> prices;
    // The order is kept because a level number is used as the index into this list.
    for (const json& asset : levelAssets)
        prices.push_back(ReadJson(content / "data" / (asset.get<std::string>() + ".json")).value("price", 0));
    return prices;
}

std::optional<std::int64_t> ParseMoney(const json& value) {
    if (!value.is_string())
        return std::nullopt;
    const std::string text = value.get<std::string>();
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be a number: "120" gives 120, while "120x", an empty string or an
    // overflowing value gives nothing.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return number;
}

}  // namespace

PriceBook PriceBook::FromContent(const fs::path& content) {
    PriceBook book;
    const json project = ReadJson(content / "project.json");
    for (const json& scene : project["scenes"]) {
        const json file = ReadJson(content / scene.get<std::string>());
        for (const json& root : file.value("objects", json::array())) {
            EachObject(root, content, [&](const json& object) {
                if (const auto transaction = Component(object, "Transaction", content);
                    transaction && !transaction->value("resetOnLoad", false))
                    book.zonePrice[transaction->value("transactionID", "")] =
                        transaction->value("totalPrice", 0);
                // The offer panels charge the prices of their own level tables.
                for (const auto& [type, table] : {std::pair{"UpgradePlayerUI", "playerLevels"},
                                                  std::pair{"UpgradeWorkerUI", "workerLevels"}}) {
                    if (const auto panel = Component(object, type, content); panel && panel->contains(table))
                        book.levelPrices[panel->value("ID", "")] = Prices((*panel)[table], content);
                }
            });
        }
    }
    return book;
}

Ledger PriceBook::Read(const json& store) const {
    Ledger ledger;
    if (store.contains("PLAYER_balance")) {
        ledger.balance = ParseMoney(store["PLAYER_balance"]);
        if (!ledger.balance)
            ledger.problem = "PLAYER_balance is " + store["PLAYER_balance"].dump();
    } else {
        ledger.balance = 0;
    }
    ledger.earned =
        store.contains("PLAYER_earned") ? ParseMoney(store["PLAYER_earned"]) : std::optional<std::int64_t>(0);
    // Reached only when the key exists, as a missing one counts as 0 above; the const lookup of an
    // absent key would be undefined.
    if (!ledger.earned)
        ledger.problem = "PLAYER_earned is " + store["PLAYER_earned"].dump();
    for (const auto& [id, price] : zonePrice) {
        // An untouched zone has no saved remainder and defaults to its full price, adding nothing.
        // A price of 50 with 20 remaining adds 30.
        const std::int64_t remaining = store.value(id + "_remainingPrice", price);
        ledger.paidIntoZones += price - remaining;
        ledger.zonesStarted += remaining < price ? 1 : 0;
        ledger.zonesBought += store.value(id + "_state", 0) == 1 ? 1 : 0;
    }
    for (const auto& [id, prices] : levelPrices) {
        const std::int64_t level = store.value(id + "_level", id == "Player" ? 0 : -1);
        // Entry 0 is never charged. With prices 0, 100, 250, level 2 adds 350, and level -1 or 0
        // adds nothing; levels beyond the table add no more.
        for (std::int64_t i = 1; i <= level && i < static_cast<std::int64_t>(prices.size()); ++i)
            ledger.upgradesPaid += prices[static_cast<std::size_t>(i)];
    }
    return ledger;
}

std::string Ledger::Describe() const {
    auto text = [](const std::optional<std::int64_t>& v) {
        // An unparsable amount prints as "?", keeping it distinct from a real 0.
        return v ? std::to_string(*v) : std::string("?");
    };
    std::string line = "balance " + text(balance) + " + zones " + std::to_string(paidIntoZones) +
                       " + upgrades " + std::to_string(upgradesPaid) + " vs earned " + text(earned);
    if (!problem.empty())
        line += " (" + problem + ")";
    return line;
}

}  // namespace gameloop_test
