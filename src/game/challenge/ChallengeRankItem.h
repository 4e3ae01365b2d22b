#pragma once

#include <array>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "game/challenge/ChallengeRankPlayer.h"
#include "game/core/EventListener.h"
#include "game/core/Subscription.h"

namespace manna {

class Button;
class Image;
class LayoutBinder;
class Node;
class Text;

// One row of the ranking dialog: place (a medal for 1-3), avatar, nick, score and the rank's
// reward (diamonds, or the week's chest for 1-3). The player's own row is highlighted; its
// gift claims the reward while it can be claimed, and outside the top ten it reads "N+" with
// the up and down badges. Layout "ChallengeRankItem".
class ChallengeRankItem : public Behaviour {
public:
    static constexpr const char* kLayout = "ChallengeRankItem";
    static constexpr const char* kMineColor = "<color=#EFFF42>";
    static constexpr const char* kOtherColor = "<color=#FFFFFF>";
    // The up and down badges show from this score on.
    static constexpr int kBadgeScore = 10;

    Node* ImageMine = nullptr;
    Image* ImageMedal = nullptr;
    Text* TextRank = nullptr;
    Image* ImageBox = nullptr;
    Image* ImageBoxTop = nullptr;
    Node* ImageDiamond = nullptr;
    Text* TextDiamond = nullptr;
    Text* TextNick = nullptr;
    Text* TextScore = nullptr;
    Node* ImageUpBg = nullptr;
    Text* TextUp = nullptr;
    Node* ImageDownBg = nullptr;
    Text* TextDown = nullptr;
    Button* GiftButton = nullptr;
    Button* HeadButton = nullptr;
    Image* ImageBoxOpen = nullptr;
    Image* ImageBoxOpenTop = nullptr;
    Image* HeadIcon = nullptr;

    static constexpr std::array<const char*, 3> MedalSprites = {
        "icons/medal1.svg", "icons/medal2.svg", "icons/medal3.svg"};
    static constexpr std::array<const char*, 3> BoxSprites = {
        "challenge/box1_bottom.svg", "challenge/box2_bottom.svg", "challenge/box3_bottom.svg"};
    static constexpr std::array<const char*, 3> BoxTopSprites = {
        "challenge/box1_top.svg", "challenge/box2_top.svg", "challenge/box3_top.svg"};

    ChallengeRankPlayer m_player;
    bool m_IsDay = true;

    void Bind(LayoutBinder& binder);
    void Start();

    void SetData(const ChallengeRankPlayer& player, bool IsDay);
    // The player's row: claims the reward once and sends ChallengeRankClick (the row's entry,
    // whether it is the day's, where its reward icon is).
    void OnClickGift();
    // The player's row: sends ChallengeHead (the profile panel opens).
    void OnClickHead();
    // World position of the reward icon, where flown diamonds start.
    Vec2 RewardPosition() const;

private:
    void ShowChest(bool open);
    void ShowNameAndIcon();
    void OnPlayer(int key, EventPayload* param);

    Subscription m_playerSub;
};

}  // namespace manna
