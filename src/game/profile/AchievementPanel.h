#pragma once

#include "game/core/DialogBase.h"

namespace manna {

class Button;
class GoldFly;
class Image;
class Text;

// The detail of one achievement over the achievement dialog: still open, with the grey
// badge, what it takes and the way there; or reached, with the coloured badge and, until it
// was shared once, the share button that pays diamonds for a completed share.
class AchievementPanel : public DialogBase {
public:
    static constexpr const char* kLayout = "AchievementPanel";
    static constexpr int kOpenTitleTextId = 80;
    static constexpr int kTipTextId = 81;
    static constexpr int kReachedTitleTextId = 82;

    Button* BackButton() const override { return BtPanelClose; }
    Button* DefaultButton() const override;
    bool ShowsBalance() const override { return true; }

    Text* PanelTitleText = nullptr;
    Text* TipText = nullptr;
    Node* DoneImage = nullptr;
    Node* BadgeBackground = nullptr;
    Image* ImgBadgeGrey = nullptr;
    Node* BadgeForeground = nullptr;
    Image* ImgBadgeColor = nullptr;
    Image* PanelFillImage = nullptr;
    Text* PanelScoreText = nullptr;
    Button* BtShare = nullptr;
    Node* ImgShareDiamond = nullptr;
    Text* ShareRewardText = nullptr;
    Button* BtPanelClose = nullptr;
    GoldFly* m_goldFly = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();

    void InitWithData(int achievementId);
    void OnClickShare();
    void FlyDiamond();
    void OnClickClose();
    void Hide() override;

    int AchievementId() const { return m_nId; }
    bool IsSharing() const { return m_bSharing; }

private:
    // The share of achievement id ended: 1 shared, 0 cancelled or failed.
    void OnShareEnded(int id, int result);

    int m_nId = 0;
    bool m_bSharing = false;
    // Counts the openings, so a flight of an earlier opening never closes a later one.
    int m_nOpening = 0;
};

}  // namespace manna
