#pragma once

#include <array>
#include <vector>

#include "engine/Math.h"
#include "game/challenge/ChallengeRankPlayer.h"
#include "game/core/DialogBase.h"
#include "game/core/EventListener.h"
#include "game/core/Subscription.h"

namespace manna {

class Button;
class ChallengeBoxDialog;
class ChallengeRankItem;
class GamePlayerPanel;
class GoldFly;
class LayoutBinder;
class Node;
class Text;

// The Challenge ranking: today's (by round) and this week's ten best against the rivals, with
// the player's own row below the list when outside them, or a message instead of a list
// while there is none. The player's row claims the rank reward: a day rank 1-10 after the
// evening round, a week rank 1-10 on Sunday (ranks 1-3 open a chest), diamonds flying into
// the head bar's counter.
class ChallengeRankDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "ChallengeRankDialog";
    static constexpr int kRows = 10;
    static constexpr int kDayTab = 0;
    static constexpr int kWeekTab = 1;
    // The list grows by the player's row when that row is not shown.
    static constexpr float kMineRowHeight = 95.0f;
    static constexpr float kAutoClaimSeconds = 1.0f;
    static constexpr const char* kSelectedColor = "<color=#FFFFFF>";
    static constexpr const char* kOtherColor = "<color=#C6BAFF>";

    Button* BackButton() const override { return BtBack; }
    bool ShowsBalance() const override { return true; }

    GoldFly* m_goldFly = nullptr;
    Node* ImageTitle = nullptr;
    Text* TextDay = nullptr;
    Button* BtToday = nullptr;
    Text* TextToday = nullptr;
    Button* BtWeek = nullptr;
    Text* TextWeek = nullptr;
    Text* TextTip = nullptr;
    Node* ScrollView = nullptr;
    Button* BtBack = nullptr;
    ChallengeRankItem* MineRankItem = nullptr;
    std::vector<ChallengeRankItem*> RankItems;
    // Tab faces: 0 not selected, 1 selected.
    static constexpr std::array<const char*, 2> TagSprites = {"shape:panel_dark",
                                                              "shape:button_blue"};
    ChallengeBoxDialog* BoxDialog = nullptr;
    GamePlayerPanel* PlayerPanel = nullptr;
    int m_tagIdx = kDayTab;
    Vec2 ScrollViewSize;
    Vec2 ScrollViewTop;
    bool IsInit = false;

    void Bind(LayoutBinder& binder);
    void Start();

    // Opens on the day tab (the week tab on Sunday, claiming a week chest by itself).
    void Show();
    // Opens on the given tab.
    void ShowTab(int idx);
    void Hide() override;
    // Hides and tells the Challenge dialog (ChallengeDailogEft).
    void HideSelf();
    void OnClickBack();
    void OnClickToday();
    void OnClickWeek();
    void OnSelectTag(int idx);

    // The weekday's name in English, Sunday first.
    static const char* DayName(int dayOfWeek);

private:
    void Open(int idx);
    void ShowList(const std::vector<ChallengeRankPlayer>& list, bool isDay);
    void ShowTip(const char* key);
    void OnRankClick(int key, EventPayload* param);
    void OnHead(int key, EventPayload* param);

    Subscription m_rankSub;
    Subscription m_headSub;
};

}  // namespace manna
