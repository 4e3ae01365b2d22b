#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"
#include "game/core/DialogBase.h"
#include "game/core/DialogOpeners.h"

namespace manna {

// The helpers every dialog's caller and every scenario opener shares: find a dialog in the
// scene or create it there, and register the opener of `dialog NAME ARG...` for it.
class CoreDialogs {
public:
    // A whole word as an int (no sign of anything else); false otherwise.
    static bool ParseInt(const std::string& word, int& out);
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
    // The same for a dialog that takes no words: `show(dialog)` opens it; any word is
    // refused with "NAME takes no arguments".
    template <class T, class ShowFn>
    static void RegisterOpenerWithoutArguments(ShowFn show) {
        RegisterOpener<T>([show](T& dialog, const std::vector<std::string>& args) {
            if (!args.empty()) {
                return std::string(T::kLayout) + " takes no arguments";
            }
            show(dialog);
            return std::string{};
        });
    }
};

}  // namespace manna
