#pragma once

#include <functional>

#include "game/core/DialogBase.h"

namespace manna {

class Button;
class Text;

// Blocks chapter play while a question picture cannot be fetched: Retry runs the waiting
// load again once the network is back (three taps while offline, then only Quit is left),
// Quit ends the game. Pauses the play screen's countdown while shown.
class NetworkPanel : public DialogBase {
public:
    static constexpr const char* kLayout = "NetworkPanel";
    static constexpr int kRetries = 3;

    // The panel of the current scene; set when created.

    Text* TitleText = nullptr;
    Text* TipsText = nullptr;
    Text* QuitText = nullptr;
    Text* RetryText = nullptr;
    Button* RetryButton = nullptr;
    Button* QuitButton = nullptr;
    // What to run when the network is back.
    std::function<void()> CloseAction;
    // Retries left while offline.
    int clickCount = kRetries;

    void Bind(LayoutBinder& binder);
    void Start();

    void InitNetworkPanel(std::function<void()> action);
    void OnRetryButtonClick();
    void OnQuitButtonCLick();

private:
    // Quit sits beside Retry, or alone in the middle once Retry is gone.
    void PlaceQuit();

    float m_fQuitX = 0;
};

}  // namespace manna
