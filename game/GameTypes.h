#pragma once
// The game's spawn table: every component and data asset type that content may name.

namespace platform {
class ContentTypes;
}

namespace game {

void RegisterGameTypes(platform::ContentTypes& types);

}  // namespace game
