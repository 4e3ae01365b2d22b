#pragma once

#include <string>

#include "engine/Math.h"
#include "game/core/DialogBase.h"
#include "game/core/EventListener.h"
#include "game/core/Subscription.h"

namespace manna {

class Button;
class ChallengeInfoDialog;
class ChallengeRankDialog;
class LayoutBinder;
class Node;
class Text;

// The Challenge dialog of the home screen: the two rounds of the day with a countdown, their
// Play or Soon buttons, today's hearts and a video for one more, and the rules. It is what
// moves the Challenge day on: each refresh (on showing, every second while open, at a date
// change, when the app comes back) recomputes the phase and runs the daily reset.
class ChallengeDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "ChallengeDialog";
    static constexpr float kRefreshSeconds = 1.0f;
    static constexpr float kHeartAddRise = 32.0f;
    static constexpr float kHeartAddSeconds = 0.5f;

    Text* TextTitle = nullptr;
    Text* RemainText1 = nullptr;
    Button* PlayButton1 = nullptr;
    Button* SoonButton1 = nullptr;
    Text* RemainText2 = nullptr;
    Button* PlayButton2 = nullptr;
    Button* SoonButton2 = nullptr;
    Text* HeartText = nullptr;
    Text* HeartAddText = nullptr;
    Node* EftGO1 = nullptr;
    Node* EftGO2 = nullptr;
    Node* EftGO3 = nullptr;
    Button* BtClose = nullptr;
    Button* BtInfo = nullptr;
    Button* BtMore = nullptr;
    Button* BtRank = nullptr;

    ChallengeInfoDialog* InfoDialog = nullptr;
    ChallengeRankDialog* RankDialog = nullptr;
    Vec2 HeartAddTextLocalPos;
    float cdTime = 0;

    Button* BackButton() const override { return BtClose; }

    void Bind(LayoutBinder& binder);
    void Start();
    void Update(float dt, float unscaledDt) override;

    // isBack: coming back from a game; shown at once, with the ranking over it.
    void Show(bool isBack);
    void RefreshUI();
    void Hide() override;

    void OnClickClose();
    void OnClickInfo();
    void OnClickMore();
    void OnClickSoon();
    void OnClickPlay1();
    void OnClickPlay2();
    void OnClickRank();
    // Opens the ranking over the dialog.
    void ShowRank();

private:
    void Play(bool first);
    void FloatTips(const std::string& text);
    void OnHeart(int key, EventPayload* param);
    void OnEffects(int key, EventPayload* param);
    void OnResume(int key, EventPayload* param);

    Subscription m_heartSub;
    Subscription m_eftSub;
    Subscription m_resumeSub;
};

}  // namespace manna
