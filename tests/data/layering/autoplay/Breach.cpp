// Autoplay sees the engine layer only.
#include "game/painting/Player.h"
