/*
 * Finds or creates the rewarded-video dialog under the given scene root and shows it with its
 * default offer; without a dialog it logs the reason and returns false.
 */
#include "game/ads/AdsDialogs.h"

#include <string>

#include "game/ads/RewardVideoDialog.h"
#include "game/core/CoreDialogs.h"
#include "platform/Log.h"

namespace manna {

bool AdsDialogs::OpenDiamondOffer(Node& sceneRoot) {
    std::string error;
    RewardVideoDialog* dialog = CoreDialogs::FindOrCreate<RewardVideoDialog>(sceneRoot, error);
    if (!dialog) {
        Log::Error("AdsDialogs:OpenDiamondOffer", error);
        return false;
    }
    dialog->Show(RewardVideoDialog::kDefaultType, RewardVideoDialog::kDefaultCount);
    return true;
}

}  // namespace manna
