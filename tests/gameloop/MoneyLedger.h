#pragma once
// Where the player's money went, read from a dumped store and the game's content: what the
// wallet holds, what was paid into the purchase zones (their full prices, from the scenes, less
// what they still ask), and what the upgrades bought so far cost (the offer panels' level prices
// up to each stored level). Together they must come to what the wallet has been paid in its life.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gameloop_test {

struct Ledger {
    std::optional<std::int64_t> balance;
    std::optional<std::int64_t> earned;
    std::int64_t paidIntoZones = 0;
    std::int64_t upgradesPaid = 0;
    int zonesBought = 0;
    int zonesStarted = 0;  // paid into, bought or not
    std::string problem;   // a stored value the ledger cannot read

    bool Balances() const {
        return problem.empty() && balance && earned && *balance + paidIntoZones + upgradesPaid == *earned;
    }
    std::string Describe() const;
};

// The prices the content sets.
struct PriceBook {
    std::map<std::string, std::int64_t> zonePrice;                 // by transaction id
    std::map<std::string, std::vector<std::int64_t>> levelPrices;  // by painter id, index = level

    static PriceBook FromContent(const std::filesystem::path& content);
    Ledger Read(const nlohmann::json& store) const;
};

}  // namespace gameloop_test
