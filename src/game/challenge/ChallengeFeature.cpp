/*
 * Connects the Challenge to the rest of the game: Register makes the manager if the country allows
 * it, then hands callbacks to the profile, the scene list, the dialog openers and the home screen.
 * These are registered with or without a manager, so the ones that need it test for it when they
 * run. On the home screen, the button and the return from a game both end in ShowChallengeDialog.
 */
#include "game/challenge/ChallengeFeature.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "game/challenge/ChallengeBoxDialog.h"
#include "game/challenge/ChallengeDialog.h"
#include "game/challenge/ChallengeInfoDialog.h"
#include "game/challenge/ChallengeMainManager.h"
#include "game/challenge/ChallengeManager.h"
#include "game/challenge/ChallengeRankDialog.h"
#include "game/challenge/ChallengeResultDialog.h"
#include "game/core/CoreDialogs.h"
#include "game/core/FeatureContext.h"
#include "game/core/GameUi.h"
#include "game/core/HomeEntries.h"
#include "game/core/LanguageManager.h"
#include "game/core/SdkManager.h"
#include "game/profile/AchievementManager.h"

namespace manna {

namespace {

const char* const kOff = "the Challenge is off for this country";

// Tested at each call, because the manager is made once, in Register. After a change of country
// this can be false with a manager still there, or stay false in an enabled country because none
// was made.
bool Enabled() {
    return ChallengeManager::instance && LanguageManager::instance &&
           LanguageManager::instance->IsChallengeEnbled();
}

}  // namespace

void ChallengeFeature::Register(FeatureContext& context) {
    // Enabled() can't be used for this test: it asks for the manager, which is only made here.
    if (LanguageManager::instance && LanguageManager::instance->IsChallengeEnbled()) {
        context.Make<ChallengeManager>(context.store, context.clock, context.random,
                                       SdkManager::instance);
    }
    if (AchievementManager* profile = AchievementManager::Instance) {
        ConnectProfile(*profile);
    }
    // Registered even without a manager; the scene's Start then sends the player back home.
    context.engine.Scenes().Register(ChallengeMainManager::kSceneName, [](std::string& error) {
        return ChallengeMainManager::Build(error);
    });
    RegisterOpeners();
    RegisterHomeEntry();
}

void ChallengeFeature::ConnectProfile(AchievementManager& profile) {
    // Without a manager any nick is accepted; otherwise CheckNick decides.
    profile.checkNick = [](const std::string& nick) {
        return !ChallengeManager::instance || ChallengeManager::instance->CheckNick(nick);
    };
    profile.resetMinePlayer = [](const std::string& oldNick) {
        if (ChallengeManager::instance) {
            ChallengeManager::instance->ResetMinePlayer(oldNick);
        }
    };
}

// An opener returns an empty string once it has called Show, else a usage line or kOff. Arguments
// are checked before Enabled(), so a wrong call gets its usage line even where the Challenge is
// off.
void ChallengeFeature::RegisterOpeners() {
    CoreDialogs::RegisterOpener<ChallengeDialog>(
        [](ChallengeDialog& dialog, const std::vector<std::string>& args) {
            if (args.size() > 1 || (args.size() == 1 && args[0] != "back")) {
                return std::string("usage: dialog ChallengeDialog [back]");
            }
            if (!Enabled()) {
                return std::string(kOff);
            }
            // After the check above the only possible argument is "back", so having one at all
            // means isBack.
            dialog.Show(!args.empty());
            return std::string();
        });
    CoreDialogs::RegisterOpener<ChallengeRankDialog>(
        [](ChallengeRankDialog& dialog, const std::vector<std::string>& args) {
            if (args.size() > 1 || (args.size() == 1 && args[0] != "day" && args[0] != "week")) {
                return std::string("usage: dialog ChallengeRankDialog [day|week]");
            }
            if (!Enabled()) {
                return std::string(kOff);
            }
            // As the Challenge dialog would have left it: today's phase and reset.
            ChallengeManager::instance->CheckStatus();
            ChallengeManager::instance->CheckReset();
            if (args.empty()) {
                dialog.Show();
            } else {
                dialog.ShowTab(args[0] == "day" ? ChallengeRankDialog::kDayTab
                                                : ChallengeRankDialog::kWeekTab);
            }
            return std::string();
        });
    CoreDialogs::RegisterOpener<ChallengeBoxDialog>(
        [](ChallengeBoxDialog& dialog, const std::vector<std::string>& args) {
            int rank = 0;
            // The order matters: the size is tested before args[0] is read, and the range only
            // after ParseInt has filled rank. A plain 0 parses, then fails on rank < 1.
            if (args.size() != 1 || !CoreDialogs::ParseInt(args[0], rank) || rank < 1 ||
                rank > ChallengeManager::kChestRanks) {
                return std::string("usage: dialog ChallengeBoxDialog RANK (1-3)");
            }
            if (!Enabled()) {
                return std::string(kOff);
            }
            // No ranking row was tapped here, so the chest flies in from the world's origin.
            dialog.Show(rank, Vec2{0, 0}, false);
            return std::string();
        });
    // The rules need no manager, so there is no Enabled() test.
    CoreDialogs::RegisterOpenerWithoutArguments<ChallengeInfoDialog>(
        [](ChallengeInfoDialog& dialog) { dialog.Show(); });
    CoreDialogs::RegisterOpener<ChallengeResultDialog>([](ChallengeResultDialog& dialog,
                                                          const std::vector<std::string>& args) {
        int score = 0;
        int right = 0;
        int wrong = 0;
        // Takes all three numbers or none. With none, the stored values are left as they are; one
        // or two numbers get the usage line.
        if (!args.empty() &&
            (args.size() != 3 || !CoreDialogs::ParseInt(args[0], score) ||
             !CoreDialogs::ParseInt(args[1], right) || !CoreDialogs::ParseInt(args[2], wrong))) {
            return std::string("usage: dialog ChallengeResultDialog [SCORE RIGHT WRONG]");
        }
        if (!Enabled()) {
            return std::string(kOff);
        }
        if (!args.empty()) {
            ChallengeStore& keys = ChallengeManager::instance->Keys();
            keys.SetCurrentScore(score);
            keys.SetCurrentRight(right);
            keys.SetCurrentWrong(wrong);
        }
        dialog.Show();
        return std::string();
    });
}

void ChallengeFeature::RegisterHomeEntry() {
    HomeEntries::Entry entry;
    entry.button = kButton;
    entry.shown = [] { return Enabled(); };
    entry.refresh = [](Node& button) {
        HomeEntries::SetLabel(button, kButtonLabel, GameUi::TextByKey("challenge_title"));
    };
    entry.open = [](const HomeEntries::Screen& screen) {
        // Logged only if the dialog was shown: null comes back when the Challenge is off or no
        // dialog could be had.
        if (ShowChallengeDialog(screen.root, false)) {
            GameUi::LogEvent("challenge:click:start");
        }
    };
    HomeEntries::Register(std::move(entry));
    HomeEntries::RegisterResume([](const HomeEntries::Screen& screen) {
        ChallengeManager* manager = ChallengeManager::instance;
        if (!manager || !manager->ChallengeToStart) {
            return false;
        }
        // Cleared before showing, so one return from a game opens the dialog at most once, even if
        // this attempt gives null. The next resume finds false and leaves.
        manager->ChallengeToStart = false;
        return ShowChallengeDialog(screen.root, true) != nullptr;
    });
}

ChallengeDialog* ChallengeFeature::ShowChallengeDialog(Node& homeRoot, bool isBack) {
    if (!Enabled()) {
        return nullptr;
    }
    ChallengeDialog* dialog = CoreDialogs::FindOrCreate<ChallengeDialog>(homeRoot);
    if (dialog) {
        dialog->Show(isBack);
    }
    return dialog;
}

}  // namespace manna
