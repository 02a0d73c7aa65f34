// A game file that reaches a library directly: the layer check must refuse it.
#include <SDL.h>
#include <glm/vec3.hpp>
#include <vector>
