// The engine layer including the game: the layer check must refuse it.
#include "game/flow/GameManager.h"
