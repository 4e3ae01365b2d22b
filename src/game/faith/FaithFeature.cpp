/*
 * Wires the faith tree into the game: it builds the manager from its packaged configuration, loads
 * the stored state, then registers the dialog openers and the home button. The manager has to
 * exist first, because the openers and the home entry reach it through FaithManager::instance when
 * they run. An opener returns an empty string on success and otherwise the text of the problem.
 * The pop-up openers go through the faith screen, which hands out the panels they show.
 */
#include "game/faith/FaithFeature.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DialogOpeners.h"
#include "game/core/FeatureContext.h"
#include "game/core/GameUi.h"
#include "game/core/HomeEntries.h"
#include "game/faith/FaithCardGotPanel.h"
#include "game/faith/FaithCardPanel.h"
#include "game/faith/FaithManager.h"
#include "game/faith/FaithPanel.h"
#include "game/faith/FaithTaskPanel.h"

namespace manna {

namespace {

// The parent of the faith screen on a scene: its DialogNode, else the root.
Node& PanelParent(Node& sceneRoot) {
    Node* dialogs = sceneRoot.Find("DialogNode");
    return dialogs ? *dialogs : sceneRoot;
}

// Opens the faith screen over the scene; null when it could not be built.
FaithPanel* OpenPanel(Node& sceneRoot) {
    FaithManager& faith = *FaithManager::instance;
    // ShowFaithPanel returns nothing, so success is read back from Panel(). The parent is never
    // null here, so its own search for a Canvas is not used.
    faith.ShowFaithPanel(&PanelParent(sceneRoot), false);
    return faith.Panel();
}

// An opener of a pop-up panel of the faith screen, shown by show(panel, words).
template <class ShowFn>
void RegisterPanelOpener(const std::string& name, ShowFn show) {
    // The faith screen opens before show looks at the words, so wrong words are reported with the
    // screen already open. show is captured by value because the opener runs after this function
    // has returned.
    DialogOpeners::Register(name, [show](Node& root, const std::vector<std::string>& args) {
        FaithPanel* panel = OpenPanel(root);
        if (!panel) {
            return std::string("the faith screen could not be built");
        }
        return show(*panel, args);
    });
}

}  // namespace

void FaithFeature::Register(FeatureContext& context) {
    // Load may give none. The manager is made all the same, LoadFaithData then only logs a
    // warning, and the home button stays hidden.
    auto& faith = context.Make<FaithManager>(
        context.store, context.clock, context.random, context.engine,
        FaithDataConfig::Load(context.options.assetsDir / "config" / "FaithDataConfig.json"));
    faith.LoadFaithData();
    RegisterOpeners();
    RegisterHomeEntry();
}

void FaithFeature::RegisterOpeners() {
    DialogOpeners::Register(
        FaithPanel::kLayout, [](Node& root, const std::vector<std::string>& args) {
            if (!args.empty()) {
                return std::string("FaithPanel takes no arguments");
            }
            return std::string(OpenPanel(root) ? "" : "the faith screen could not be built");
        });
    // Shared by two opener names below, so the sign-in name leads to the task panel as well.
    auto tasks = [](FaithPanel& panel, const std::vector<std::string>& args) {
        if (!args.empty()) {
            return std::string("the task panel takes no arguments");
        }
        FaithTaskPanel* panelTasks = panel.GetTaskPanel();
        if (!panelTasks) {
            return std::string("the task panel could not be built");
        }
        panelTasks->Show();
        return std::string();
    };
    RegisterPanelOpener(FaithTaskPanel::kLayout, tasks);
    RegisterPanelOpener("FaithSignInPanel", tasks);
    RegisterPanelOpener(FaithCardPanel::kLayout,
                        [](FaithPanel& panel, const std::vector<std::string>& args) {
                            if (!args.empty()) {
                                return std::string("FaithCardPanel takes no arguments");
                            }
                            FaithCardPanel* cards = panel.GetCardPanel();
                            if (!cards) {
                                return std::string("the card panel could not be built");
                            }
                            cards->Show();
                            return std::string();
                        });
    RegisterPanelOpener(
        FaithCardGotPanel::kLayout, [](FaithPanel& panel, const std::vector<std::string>& args) {
            // Without a word the first card, 5001, is shown; a word such as 5007 replaces it. A
            // second word, or one that is no number, gives the usage text.
            int card = FaithDataConfig::kFirstCard;
            if (args.size() > 1 || (args.size() == 1 && !CoreDialogs::ParseInt(args[0], card))) {
                return std::string("usage: dialog FaithCardGotPanel [CARD]");
            }
            FaithCardGotPanel* got = panel.GetCardGotPanel();
            if (!got) {
                return std::string("the card panel could not be built");
            }
            got->Show(card);
            return std::string();
        });
}

void FaithFeature::RegisterHomeEntry() {
    HomeEntries::Entry entry;
    entry.button = kHomeButton;
    entry.shown = [] { return FaithManager::instance->GetFaithDataConfig() != nullptr; };
    entry.refresh = [](Node& button) {
        HomeEntries::SetLabel(button, kHomeLabel, GameUi::TextByKey("faith_home_1"));
        // HasSomethingToClaim may set a finished sign-in cycle back to 0 in the store, so a
        // refresh can write as well as read.
        HomeEntries::SetShown(button, kHomeBadge, FaithManager::instance->HasSomethingToClaim());
    };
    entry.open = [](const HomeEntries::Screen& screen) {
        FaithManager::instance->ShowFaithPanel(&PanelParent(screen.root), false);
        if (FaithPanel* panel = FaithManager::instance->Panel()) {
            // Claims made on the faith screen change the badge.
            panel->onClosed = screen.refresh;
        }
    };
    HomeEntries::Register(std::move(entry));
}

}  // namespace manna
