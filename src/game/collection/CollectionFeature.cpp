/*
 * Hooks the picture collection into the rest of the game. Register makes the rules object,
 * registers the layout components, then adds the dialog openers and a button entry for the home
 * screen and one for the play screen. The callbacks run later and find progress and rules through
 * the instance pointers of DataManager and CollectionManager, so both must exist by then.
 */
#include "game/collection/CollectionFeature.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/LayoutComponent.h"
#include "engine/Node.h"
#include "engine/ScreenContext.h"
#include "game/collection/CollectDialog.h"
#include "game/collection/CollectGift.h"
#include "game/collection/CollectItem.h"
#include "game/collection/CollectQuestionItem.h"
#include "game/collection/CollectQuestionPanel.h"
#include "game/collection/CollectionManager.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/FeatureContext.h"
#include "game/core/GameUi.h"
#include "game/core/HomeEntries.h"
#include "game/play/PlayEntries.h"
#include "game/play/PropButtons.h"

namespace manna {

namespace {

bool AnyGiftReady() {
    // The highest chapter sets how many gifts are looked at; the current chapter decides whether
    // one of them is ready.
    const DataManager& data = *DataManager::instance;
    return CollectionManager::instance->AnyGiftReady(data.CurrentChapter(), data.MaxChapter());
}

}  // namespace

void CollectionFeature::Register(FeatureContext& context) {
    context.Make<CollectionManager>(context.store);
    RegisterLayoutComponent<CollectItem>();
    RegisterLayoutComponent<CollectGift>();
    RegisterLayoutComponent<CollectQuestionItem>();
    RegisterOpeners();
    RegisterEntries();
    context.AtTeardown([] { PlayEntries::Clear(); });
}

void CollectionFeature::RegisterOpeners() {
    CoreDialogs::RegisterOpenerWithoutArguments<CollectDialog>(
        [](CollectDialog& dialog) { dialog.Show(); });
    CoreDialogs::RegisterOpener<CollectQuestionPanel>(
        [](CollectQuestionPanel& panel, const std::vector<std::string>& args) {
            // Stays the default when no argument is given. One argument must parse as a number; a
            // second one, or text such as "x", returns the usage line.
            int chapter = DataManager::instance->CurrentChapter();
            if (args.size() > 1 || (args.size() == 1 && !CoreDialogs::ParseInt(args[0], chapter))) {
                return std::string("usage: dialog CollectQuestionPanel [CHAPTER]");
            }
            panel.Show(chapter);
            return std::string();
        });
}

void CollectionFeature::RegisterEntries() {
    HomeEntries::Entry home;
    home.button = kButton;
    home.refresh = [](Node& button) {
        HomeEntries::SetLabel(button, kLabel, GameUi::TextById(CollectDialog::kTitleTextId));
        HomeEntries::SetShown(button, kBadge, AnyGiftReady());
    };
    home.open = [](const HomeEntries::Screen& screen) {
        GameUi::PlayClick();
        // ShowOn may give no dialog, and then there is nothing to hook the refresh to.
        if (CollectDialog* dialog = CollectDialog::ShowOn(screen.root)) {
            // An opened gift takes the badge away.
            dialog->onClosed = screen.refresh;
        }
    };
    HomeEntries::Register(std::move(home));

    PlayEntries::Register(kButton, [](Node& canvas) {
        ScreenContext* screen = ScreenContext::Of(canvas);
        PropButtons* props = screen ? screen->Get<PropButtons>() : nullptr;
        if (!props) {
            return;
        }
        // The root pointer is captured by value because the callback runs after this function has
        // returned; the root must still exist then.
        Node* root = canvas.Root();
        props->ShowCollect([root] { CollectDialog::ShowOn(*root); });
    });
}

}  // namespace manna
