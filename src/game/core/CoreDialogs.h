#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"
#include "game/core/DialogBase.h"
#include "game/core/DialogOpeners.h"
#include "game/core/GoodsInfo.h"

namespace manna {

class ScenarioCommands;

// Wiring of the common dialogs into the engine: the layout components they bring, the
// openers of the scenario command `dialog NAME ARG...` and that command itself. The App calls
// the first two once at start; the scenario host registers the command.
class CoreDialogs {
public:
    // "BreathObject" (no arguments) and "GoldFly" (no arguments; the node must hold the
    // diamonds Gold0..Gold9, as the GoldFly layout does).
    static void RegisterLayoutComponents();
    // TipsDialog (the words are the message), TipsFloatDialog (the words are the tip),
    // LoadingDialog, QuitDialog and RewardDialog (words ID:COUNT, and "added" when the
    // diamonds are already paid).
    static void RegisterOpeners();
    // The scenario verb `dialog NAME [ARG ...]`: opens a registered dialog over the scene.
    static void RegisterScenarioVerbs(ScenarioCommands& commands);

    // A whole word as an int (no sign of anything else); false otherwise.
    static bool ParseInt(const std::string& word, int& out);
    // Parses RewardDialog opener words; "" when fine, else the reason.
    static std::string ParseGoods(const std::vector<std::string>& args,
                                  std::vector<GoodsInfo>& goods, bool& added);

    // The dialog T under sceneRoot (by its layout name), created hidden there when absent;
    // null with the reason on a load error.
    template <class T>
    static T* FindOrCreate(Node& sceneRoot, std::string& error) {
        if (Node* node = sceneRoot.Find(T::kLayout)) {
            if (T* dialog = node->Get<T>()) {
                return dialog;
            }
        }
        return DialogBase::Create<T>(sceneRoot, error);
    }
    // The same for callers with nothing to add to a load error (Create logs it).
    template <class T>
    static T* FindOrCreate(Node& sceneRoot) {
        std::string error;
        return FindOrCreate<T>(sceneRoot, error);
    }

    // Registers the scenario opener of dialog T: found in the scene or created there, then
    // shown by `show(dialog, words)`, which returns "" or the reason it could not.
    template <class T, class ShowFn>
    static void RegisterOpener(ShowFn show) {
        DialogOpeners::Register(T::kLayout,
                                [show](Node& root, const std::vector<std::string>& args) {
                                    std::string error;
                                    T* dialog = FindOrCreate<T>(root, error);
                                    return dialog ? show(*dialog, args) : error;
                                });
    }
};

}  // namespace manna
