/*
 * Wires cross-promotion into the game: it creates the SpreadManager, registers the dialog opener
 * and adds the home screen entry. The entry's refresh loads the list and sets the button at once
 * from cached banners; banners that arrive later reach the button and an open dialog through
 * OnBannerAdded.
 */
#include "game/content/SpreadFeature.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "game/content/SpreadDialog.h"
#include "game/content/SpreadManager.h"
#include "game/core/CoreDialogs.h"
#include "game/core/FeatureContext.h"
#include "game/core/GameUi.h"
#include "game/core/HomeEntries.h"
#include "game/core/SdkManager.h"

namespace manna {

void SpreadFeature::Register(FeatureContext& context) {
    // SdkManager::instance is dereferenced here, so it must be set before Register runs. The
    // callbacks below hold the manager by reference, so it has to outlive them.
    auto& manager = context.Make<SpreadManager>(context.store, context.http, *SdkManager::instance,
                                                context.engine.Sprites(), context.options.dataDir);
    manager.onBannerAdded = [&manager] { OnBannerAdded(manager); };
    CoreDialogs::RegisterOpenerWithoutArguments<SpreadDialog>(
        [](SpreadDialog& dialog) { dialog.ShowDialog(); });
    RegisterHomeEntry(manager);
}

void SpreadFeature::RegisterHomeEntry(SpreadManager& manager) {
    HomeEntries::Entry entry;
    entry.button = kButton;
    entry.shown = [&manager] { return ShowsButton(manager); };
    // The home screen refreshes its entries each time its view shows: the list loads then.
    entry.refresh = [&manager](Node& button) {
        // Loading comes first, so banners taken from the cache already count when the button's
        // visibility is decided.
        manager.LoadSpreader();
        button.SetActive(ShowsButton(manager));
        HomeEntries::SetLabel(button, kButtonLabel, GameUi::TextByKey(SpreadDialog::kTitleKey));
    };
    entry.open = [](const HomeEntries::Screen& screen) {
        GameUi::PlayClick();
        ShowSpreadDialog(screen.root);
    };
    HomeEntries::Register(std::move(entry));
}

SpreadDialog* SpreadFeature::ShowSpreadDialog(Node& sceneRoot) {
    SpreadDialog* dialog = CoreDialogs::FindOrCreate<SpreadDialog>(sceneRoot);
    if (dialog) {
        dialog->ShowDialog();
    }
    return dialog;
}

bool SpreadFeature::ShowsButton(const SpreadManager& manager) {
    // Downloads on the way do not count: the button stays hidden until a first banner is ready.
    return !manager.SpreaderDataList.empty();
}

void SpreadFeature::OnBannerAdded(const SpreadManager& manager) {
    // A download can end at any moment, so the scene, the button and the dialog may each be
    // absent.
    Node* scene = SceneManager::instance ? SceneManager::instance->Current() : nullptr;
    if (!scene) {
        return;
    }
    if (Node* button = scene->Find(kButton)) {
        button->SetActive(ShowsButton(manager));
    }
    Node* node = scene->Find(SpreadDialog::kLayout);
    SpreadDialog* dialog = node ? node->Get<SpreadDialog>() : nullptr;
    // A hidden dialog needs no update, because ShowDialog lays the banners out on the next
    // opening.
    if (dialog && dialog->IsShown()) {
        dialog->ShowItems();
    }
}

}  // namespace manna
