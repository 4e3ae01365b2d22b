/*
 * Connects the lucky wheel and the daily reward to the home screen and to the text-driven dialog
 * openers. Registration builds the wheel manager from its JSON configuration first, because the
 * home entry keeps a reference to it. From then on a refresh of the wheel button asks the manager
 * for its state, and a tap goes through the same function that can also show the wheel as opened
 * by itself.
 */
#include "game/rewards/RewardsFeature.h"

#include <string>
#include <utility>
#include <vector>

#include "game/core/CoreDialogs.h"
#include "game/core/FeatureContext.h"
#include "game/core/GameUi.h"
#include "game/core/HomeEntries.h"
#include "game/rewards/DialyRewardDialog.h"
#include "game/rewards/LuckyWheelConfig.h"
#include "game/rewards/LuckyWheelDialog.h"
#include "game/rewards/LuckyWheelManager.h"

namespace manna {

std::function<void(Node& homeRoot)> RewardsFeature::afterAutoWheel;

void RewardsFeature::Register(FeatureContext& context) {
    auto& wheel = context.Make<LuckyWheelManager>(
        context.store, context.clock,
        LuckyWheelConfig::Load(context.options.assetsDir / "config" / "LuckyWheelConfig.json"));
    RegisterOpeners();
    RegisterHomeEntries(wheel);
}

void RewardsFeature::RegisterOpeners() {
    CoreDialogs::RegisterOpener<LuckyWheelDialog>(
        [](LuckyWheelDialog& dialog, const std::vector<std::string>& args) {
            // Accepts no argument or exactly "auto"; the answer is a usage text on a mismatch and
            // empty once the dialog is shown.
            if (args.size() > 1 || (args.size() == 1 && args[0] != "auto")) {
                return std::string("usage: dialog LuckyWheelDialog [auto]");
            }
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

void RewardsFeature::RegisterHomeEntries(const LuckyWheelManager& wheel) {
    HomeEntries::Entry entry;
    entry.button = kWheelButton;
    // The manager is captured by reference and must outlive this entry. The state is read at each
    // refresh, so the badges follow newly marked spins; Over hides both.
    entry.refresh = [&wheel](Node& button) {
        HomeEntries::SetLabel(button, kWheelLabel, GameUi::TextByKey(LuckyWheelDialog::kTitleKey));
        HomeEntries::SetLabel(button, kWheelFreeLabel, GameUi::TextByKey("wheel_1"));
        WheelState state = wheel.GetWheelState();
        HomeEntries::SetShown(button, kWheelFreeBadge, state == WheelState::Free);
        HomeEntries::SetShown(button, kWheelVideoBadge, state == WheelState::Video);
    };
    entry.open = [](const HomeEntries::Screen& screen) {
        ShowLuckyWheel(screen.root, false, screen.refresh);
    };
    HomeEntries::Register(std::move(entry));
}

LuckyWheelDialog* RewardsFeature::ShowLuckyWheel(Node& homeRoot, bool bAuto,
                                                 std::function<void()> refreshHome) {
    LuckyWheelDialog* dialog = CoreDialogs::FindOrCreate<LuckyWheelDialog>(homeRoot);
    if (dialog) {
        // Both callbacks are replaced on each call, so a dialog that is found again does not keep
        // those of an earlier home root.
        dialog->refreshHomeButton = std::move(refreshHome);
        // The root is captured by reference and must still exist when the dialog closes.
        dialog->onAutoClosed =
            afterAutoWheel ? [&homeRoot] { afterAutoWheel(homeRoot); } : std::function<void()>();
        dialog->Show(WheelState::Free, false, bAuto);
    }
    return dialog;
}

}  // namespace manna
