#pragma once

namespace platform {

class ContentTypes;

// Registers the engine's own component and asset types (the game registers its own after).
void RegisterPlatformTypes(ContentTypes& types);

}  // namespace platform
