/*
 * Turns scenario words into opened dialogs through openers registered with CoreDialogs. Each
 * opener checks its arguments before touching the dialog, and returns an error text or, once the
 * dialog is shown, an empty string.
 */
#include "game/settings/SettingsScreens.h"

#include <vector>

#include "game/core/CoreDialogs.h"
#include "game/settings/NetworkPanel.h"
#include "game/settings/SettingDialog.h"
#include "game/settings/TestDialog.h"

namespace manna {

// Writes to place only on a match, so a caller can preset a default and keep it when the word is
// unknown.
bool SettingsScreens::ParsePlace(const std::string& word, SettingPlace& place) {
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

void SettingsScreens::RegisterOpeners() {
    CoreDialogs::RegisterOpener<SettingDialog>(
        [](SettingDialog& dialog, const std::vector<std::string>& args) {
            SettingPlace place = SettingPlace::Home;
            // The size is tested before args[0] is read, so an empty list never reaches the index
            // and opens the home variant.
            if (args.size() > 1 || (args.size() == 1 && !ParsePlace(args[0], place))) {
                return std::string("SettingDialog takes one of home, chapter, infinite");
            }
            dialog.Show(place);
            return std::string{};
        });
    CoreDialogs::RegisterOpener<NetworkPanel>(
        [](NetworkPanel& panel, const std::vector<std::string>& args) {
            // Extra words are an error, not ignored, and the panel stays as it was.
            if (!args.empty()) {
                return std::string("NetworkPanel takes no arguments");
            }
            // There is no waiting load here, so Retry has nothing to run.
            panel.InitNetworkPanel(nullptr);
            return std::string{};
        });
    CoreDialogs::RegisterOpener<TestDialog>(
        [](TestDialog& dialog, const std::vector<std::string>& args) {
            if (!args.empty()) {
                return std::string("TestDialog takes no arguments");
            }
            dialog.Show();
            return std::string{};
        });
}

}  // namespace manna
