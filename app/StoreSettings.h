#pragma once
// The store as the command line sees it: --set KEY=VALUE pairs going in, --dump-store JSON
// coming out.

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/PersistentStore.h"

namespace app {

struct StoreSetting {
    std::string key;
    platform::PersistentStore::Value value;
};

// "level=4" is an integer, "speed=1.5" a float, 'name="Bob"' text (the quotes are part of the
// argument, so the shell needs them quoted). Anything else is an error saying why.
std::optional<StoreSetting> ParseSetting(std::string_view text, std::string* error);

void ApplySetting(const StoreSetting& setting, platform::PersistentStore& store);

// Every value, on one line: integers and floats as numbers, text as strings.
std::string StoreToJson(const platform::PersistentStore& store);

}  // namespace app
