#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "game/core/EventListener.h"
#include "game/core/Subscription.h"

namespace manna {

class Button;
class GameHead;
class Image;
class LayoutBinder;
class Node;
class Text;
struct KeyEvent;

// The home screen of scene "Start": on the first visit of a process a 2.5 s loading
// animation, then the home view with the level label, Play, the side buttons and the daily
// offer (the daily reward when due, else the lucky wheel). Every later visit shows the home
// view at once. The side buttons are the entries features register (HomeEntries): each
// registered button shows and opens what its feature says; every other button of the home
// view but Play, the avatar and the test button stays hidden.
class StartManager : public Behaviour {
public:
    static constexpr const char* kLayout = "Start";
    static constexpr const char* kSceneName = "Start";
    // The node of the loading view in the layout.
    static constexpr const char* kLoadingPart = "LoadingPart";
    static constexpr float kLoadingSeconds = 2.5f;
    // Where the loading marker ends, local x of the bar.
    static constexpr float kLoadingMarkerEndX = 245.0f;
    static constexpr float kDailyOfferDelay = 0.25f;

    // Loading view.
    Node* LoadingPart = nullptr;
    Image* LoadingFill = nullptr;
    Node* QzLoadGO = nullptr;
    Node* QzEftGO = nullptr;
    Image* LoadingImage = nullptr;
    // Pictures the loading view picks one of.
    std::vector<std::string> LoadingSprites;
    // Home view.
    Image* ImgLogo = nullptr;
    Node* HomePart = nullptr;
    Text* TextLevel = nullptr;
    Button* BtPlay = nullptr;
    Button* BtAvatar = nullptr;
    Image* AvatarIconImage = nullptr;
    Text* AvatarNameText = nullptr;
    Button* TestButton = nullptr;
    Node* DialogNode = nullptr;  // parent of the panels opened over the home screen

    bool isClick = false;

    static std::unique_ptr<Node> Build(std::string& error);

    void Bind(LayoutBinder& binder);
    void Start();
    bool OnKey(const KeyEvent& key) override;

    void Init();
    void DoLoading();
    void ShowUI();
    // The daily reward when it is due (after 0.25 s), otherwise the automatic lucky wheel.
    void StartDailyOffer();
    void ShowDialyReward();
    void ShowLuckyWheel(bool bAuto);
    // Shows the registered side buttons (those whose feature says so) and hides every other.
    void ShowEntries();
    // Each registered side button's badges and labels.
    void RefreshEntries();
    void InitAvatarInfo();
    void FloatTips(const std::string& text);

    void OnClickBtPlay();
    void OnClickTestButton();
    void OpenSettings();
    void OnLevelAsset(int key, EventPayload* param);
    // Event 402: the player's name or avatar changed (wherever the profile panel was opened).
    void OnProfileChanged(int key, EventPayload* param);

    // The App tells the screen when the game goes to or returns from the background.
    static void OnApplicationPause(bool paused);

private:
    void SetLevelText();
    // Taps on the registered side buttons open what their features say.
    void WireEntries();
    // Whether a button of the home view is one of the screen's own (not a side button).
    bool IsOwnButton(const Button& button) const;
    Subscription m_levelAssetSub;
    Subscription m_profileSub;
};

}  // namespace manna
