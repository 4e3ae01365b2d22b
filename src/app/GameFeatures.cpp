/*
 * Builds the list of features that make up the game, handing their ownership to the caller. The
 * order of the Add calls becomes the order of the vector, and so the start-up order.
 */
#include "app/GameFeatures.h"

#include "game/ads/AdsFeature.h"
#include "game/challenge/ChallengeFeature.h"
#include "game/collection/CollectionFeature.h"
#include "game/content/ContentFeature.h"
#include "game/content/SpreadFeature.h"
#include "game/core/CoreFeature.h"
#include "game/faith/FaithFeature.h"
#include "game/home/HomeFeature.h"
#include "game/infinite/InfiniteFeature.h"
#include "game/online/OnlineFeature.h"
#include "game/online/SocialFeature.h"
#include "game/play/PlayFeature.h"
#include "game/profile/ProfileFeature.h"
#include "game/rewards/RewardsFeature.h"
#include "game/services/ServicesFeature.h"
#include "game/settings/SettingsFeature.h"
#include "game/tasks/TasksFeature.h"

namespace manna {

namespace {

// T must derive from Feature and have a default constructor, because the new object is stored as a
// pointer to its base.
template <class T>
void Add(std::vector<std::unique_ptr<Feature>>& features) {
    features.push_back(std::make_unique<T>());
}

}  // namespace

std::vector<std::unique_ptr<Feature>> GameFeatures() {
    std::vector<std::unique_ptr<Feature>> features;
    // A feature that relies on another one at start-up belongs below it in this list.
    Add<ServicesFeature>(features);
    Add<CoreFeature>(features);
    Add<ContentFeature>(features);
    Add<OnlineFeature>(features);
    Add<AdsFeature>(features);
    Add<RewardsFeature>(features);
    Add<ProfileFeature>(features);
    Add<FaithFeature>(features);
    Add<PlayFeature>(features);
    Add<ChallengeFeature>(features);
    Add<SettingsFeature>(features);
    Add<InfiniteFeature>(features);
    Add<HomeFeature>(features);
    Add<TasksFeature>(features);
    Add<CollectionFeature>(features);
    // The source folder does not decide the place: SpreadFeature shares game/content with
    // ContentFeature but starts much later.
    Add<SpreadFeature>(features);
    Add<SocialFeature>(features);
    return features;
}

}  // namespace manna
