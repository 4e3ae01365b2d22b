/*
 * Registers openers that show the wheel and daily reward dialogs from text arguments, or answer
 * with a usage text when the arguments do not fit.
 */
#include "game/rewards/RewardsScreens.h"

#include <string>
#include <vector>

#include "game/core/CoreDialogs.h"
#include "game/rewards/DialyRewardDialog.h"
#include "game/rewards/LuckyWheelDialog.h"

namespace manna {

void RewardsScreens::RegisterLayoutComponents() {}

void RewardsScreens::RegisterOpeners() {
    CoreDialogs::RegisterOpener<LuckyWheelDialog>(
        [](LuckyWheelDialog& dialog, const std::vector<std::string>& args) {
            // Checks the count before reading args[0], which an empty list does not have.
            if (args.size() > 1 || (args.size() == 1 && args[0] != "auto")) {
                return std::string("usage: dialog LuckyWheelDialog [auto]");
            }
            // Past the check above, a non-empty list can only hold "auto".
            dialog.Show(WheelState::Free, false, !args.empty());
            return std::string();
        });
    CoreDialogs::RegisterOpener<DialyRewardDialog>(
        [](DialyRewardDialog& dialog, const std::vector<std::string>& args) {
            if (!args.empty()) {
                return std::string("usage: dialog DialyRewardDialog");
            }
            dialog.Show();
            return std::string();
        });
}

}  // namespace manna
