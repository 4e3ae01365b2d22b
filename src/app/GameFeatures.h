#pragma once

#include <memory>
#include <vector>

namespace manna {

class Feature;

// The game's features in start-up order, one line each: the outside services first (what
// everything reports through), then the player store with localization and audio, then the
// features built on them.
std::vector<std::unique_ptr<Feature>> GameFeatures();

}  // namespace manna
