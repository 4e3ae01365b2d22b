/*
 * Registers the functions that open the settings dialogs by name, so that a scenario can show
 * them. Each opener gets the dialog it should show; the one for SettingDialog also reads an
 * optional place and answers with an empty string on success or a message on failure.
 */
#include "game/settings/SettingsFeature.h"

#include <string>
#include <vector>

#include "game/core/CoreDialogs.h"
#include "game/settings/NetworkPanel.h"
#include "game/settings/SettingDialog.h"
#include "game/settings/SettingPlace.h"
#include "game/settings/TestDialog.h"

namespace manna {

namespace {

// "home", "chapter" or "infinite"; false for anything else.
bool ParsePlace(const std::string& word, SettingPlace& place) {
    // The match is exact and case-sensitive: "Home" is refused. On a refusal the caller's place
    // keeps its value.
    if (word == "home") {
        place = SettingPlace::Home;
    } else if (word == "chapter") {
        place = SettingPlace::Chapter;
    } else if (word == "infinite") {
        place = SettingPlace::Infinite;
    } else {
        return false;
    }
    return true;
}

}  // namespace

void SettingsFeature::Register(FeatureContext& context) {
    (void)context;
    RegisterOpeners();
}

void SettingsFeature::RegisterOpeners() {
    CoreDialogs::RegisterOpener<SettingDialog>(
        [](SettingDialog& dialog, const std::vector<std::string>& args) {
            SettingPlace place = SettingPlace::Home;
            // No argument keeps Home; two or more fail before any word is parsed.
            if (args.size() > 1 || (args.size() == 1 && !ParsePlace(args[0], place))) {
                return std::string("SettingDialog takes one of home, chapter, infinite");
            }
            dialog.Show(place);
            return std::string{};
        });
    // With a null action, a successful Retry just hides the panel and resumes play.
    CoreDialogs::RegisterOpenerWithoutArguments<NetworkPanel>(
        [](NetworkPanel& panel) { panel.InitNetworkPanel(nullptr); });
    CoreDialogs::RegisterOpenerWithoutArguments<TestDialog>(
        [](TestDialog& dialog) { dialog.Show(); });
}

}  // namespace manna
