/*
 * Holds the one shared pointer, null until a screen sets it.
 */
#include "game/play/BoardChallenge.h"

namespace manna {

BoardChallenge* BoardChallenge::active = nullptr;

}  // namespace manna
