/*
 * Shows the day and week rankings on two tabs and hands out the reward of a tapped row. Show and
 * ShowTab both go through Open, which subscribes to the row events and lets OnSelectTag choose
 * between a tip and a list. ShowList fills the rows, and a tap comes back as a ChallengeRankClick
 * event to OnRankClick, which opens a chest or pays the reward. The tabs follow the manager's
 * stored status, so CheckStatus should have run before the dialog opens.
 */
#include "game/challenge/ChallengeRankDialog.h"

#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/LayoutComponent.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "game/challenge/ChallengeBoxDialog.h"
#include "game/challenge/ChallengeManager.h"
#include "game/challenge/ChallengeRankItem.h"
#include "game/core/CoreDialogs.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "game/core/GoldFly.h"
#include "game/core/PropType.h"
#include "game/profile/GamePlayerPanel.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace manna {

namespace {

// Returns null both for a missing node and for a failed attach; only the latter is logged here.
ChallengeRankItem* AttachRow(Node* row) {
    if (!row) {
        return nullptr;
    }
    std::string error;
    ChallengeRankItem* item = AttachLayoutComponent<ChallengeRankItem>(*row, error);
    if (!item) {
        Log::Error("ChallengeRankDialog:Bind", error);
    }
    return item;
}

}  // namespace

const char* ChallengeRankDialog::DayName(int dayOfWeek) {
    static constexpr const char* kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};
    // The remainder keeps the sign in C++, so 7 is added before the second one: -1 becomes 6,
    // Saturday, and 7 becomes 0, Sunday.
    return kNames[((dayOfWeek % 7) + 7) % 7];
}

void ChallengeRankDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, m_goldFly);
    MANNA_BIND(binder, ImageTitle);
    MANNA_BIND(binder, TextDay);
    MANNA_BIND(binder, BtToday);
    MANNA_BIND(binder, TextToday);
    MANNA_BIND(binder, BtWeek);
    MANNA_BIND(binder, TextWeek);
    MANNA_BIND(binder, TextTip);
    MANNA_BIND(binder, ScrollView);
    MANNA_BIND(binder, BtBack);
    Node* mine = nullptr;
    binder.Bind(mine, "MineRankItem");
    MineRankItem = AttachRow(mine);
    // Cleared first so that binding again does not double the rows. Their order matters: Show
    // finds the player's row at rank - 1.
    RankItems.clear();
    for (int i = 0; i < kRows; ++i) {
        Node* row = nullptr;
        binder.Bind(row, "RankItem" + std::to_string(i));
        if (ChallengeRankItem* item = AttachRow(row)) {
            RankItems.push_back(item);
        }
    }
}

void ChallengeRankDialog::Start() {
    BtBack->onClick = [this] { OnClickBack(); };
    BtToday->onClick = [this] { OnClickToday(); };
    BtWeek->onClick = [this] { OnClickWeek(); };
}

void ChallengeRankDialog::Show() {
    const int today = ChallengeManager::instance->GetClock().Now().DayOfWeek();
    Open(today == 0 ? kWeekTab : kDayTab);
    // Read after Open, because filling the list there runs TakeMine before MinePlayer is used.
    const ChallengeRankPlayer& mine = ChallengeManager::instance->Ranking().MinePlayer;
    if (m_tagIdx == kWeekTab && mine.Rank >= 1 && mine.Rank <= ChallengeManager::kChestRanks &&
        !ChallengeManager::instance->Keys().WeekRankGot()) {
        // Sunday's chest comes by itself: the player's row taps its own gift.
        After(kAutoClaimSeconds, [this, rank = mine.Rank] {
            // The player may have closed the dialog or changed tabs during the delay. The rank was
            // captured by value when the delay began; rank 2 taps row 1.
            if (IsShown() && m_tagIdx == kWeekTab) {
                RankItems[static_cast<size_t>(rank - 1)]->OnClickGift();
            }
        });
    }
}

// Opens on the given tab without the automatic chest that Show adds on Sunday.
void ChallengeRankDialog::ShowTab(int idx) {
    Open(idx);
}

void ChallengeRankDialog::Open(int idx) {
    // Measured once, because ShowList changes both size and position; measuring again later could
    // take a stretched list as the base. Position is the centre, so the top edge lies half the
    // height above it.
    if (!IsInit) {
        IsInit = true;
        ScrollViewSize = ScrollView->size;
        ScrollViewTop = ScrollView->position + Vec2{0, ScrollViewSize.y / 2};
    }
    m_rankSub = EnumEventSystem::Subscribe(
        EnumEvent::ChallengeRankClick,
        EventListener::Bind(this, &ChallengeRankDialog::OnRankClick).OwnedBy(scope.Ref()));
    m_headSub = EnumEventSystem::Subscribe(
        EnumEvent::ChallengeHead,
        EventListener::Bind(this, &ChallengeRankDialog::OnHead).OwnedBy(scope.Ref()));
    // Tip and list both start hidden; OnSelectTag then turns on the one that applies.
    TextTip->GetNode()->SetActive(false);
    ScrollView->SetActive(false);
    TextDay->text = DayName(ChallengeManager::instance->GetClock().Now().DayOfWeek());
    OnSelectTag(idx);
    ShowPanelEvent();
}

void ChallengeRankDialog::Hide() {
    // Without this a hidden dialog would go on answering row taps and paying rewards.
    m_rankSub.Cancel();
    m_headSub.Cancel();
    DialogBase::Hide();
    RefreshHeader();
}

// Hide alone sends no event; closing with the back button goes through here so that listeners
// learn of it.
void ChallengeRankDialog::HideSelf() {
    Hide();
    EnumEventSystem::SendEvent(EnumEvent::ChallengeDailogEft);
}

void ChallengeRankDialog::OnClickBack() {
    GameUi::PlayClick();
    HideSelf();
}

void ChallengeRankDialog::OnClickToday() {
    // Tapping the open tab does nothing: no sound and no rebuilt list.
    if (m_tagIdx != kDayTab) {
        GameUi::PlayClick();
        OnSelectTag(kDayTab);
    }
}

void ChallengeRankDialog::OnClickWeek() {
    if (m_tagIdx != kWeekTab) {
        GameUi::PlayClick();
        OnSelectTag(kWeekTab);
    }
}

// Sets labels, sprites and content together, so a tab change should go through here rather than
// through m_tagIdx. The day label names the last closed round: round 1 from 11:30, round 2 from
// 23:30, and otherwise plain "today".
void ChallengeRankDialog::OnSelectTag(int idx) {
    ChallengeManager& manager = *ChallengeManager::instance;
    const ChallengeStatus status = manager.status;
    const char* day = "challenge_rank_today";
    if (status == ChallengeStatus::FIRST_DONE || status == ChallengeStatus::NEXT_WILL ||
        status == ChallengeStatus::NEXT_ING) {
        day = "challenge_rank_round1";
    } else if (status == ChallengeStatus::NEXT_DONE) {
        day = "challenge_rank_round2";
    }
    // On Monday the week tab is labelled as last week until the first round closes. The comparison
    // relies on the order of the ChallengeStatus values, so adding or moving one can change this
    // label.
    const bool lastWeek =
        manager.GetClock().Now().DayOfWeek() == 1 && status <= ChallengeStatus::FIRST_ING;
    const char* week = lastWeek ? "challenge_rank_lastweek" : "challenge_rank_thisweek";
    auto label = [](const char* key, bool selected) {
        return std::string(selected ? kSelectedColor : kOtherColor) + GameUi::TextByKey(key) +
               "</color>";
    };
    TextToday->text = label(day, idx == kDayTab);
    TextWeek->text = label(week, idx == kWeekTab);
    BtToday->GetNode()->Get<Image>()->sprite = TagSprites[idx == kDayTab ? 1 : 0];
    BtWeek->GetNode()->Get<Image>()->sprite = TagSprites[idx == kWeekTab ? 1 : 0];
    m_tagIdx = idx;

    if (idx == kDayTab) {
        if (status == ChallengeStatus::WEEK_DAY || status == ChallengeStatus::START ||
            status == ChallengeStatus::FIRST_WILL) {
            ShowTip("challenge_rank_soon");
        } else if (status == ChallengeStatus::FIRST_ING) {
            // While the first round runs there is no closed round to rank, so the list is not even
            // asked for.
            ShowTip("challenge_rank_calc");
        } else if (std::vector<ChallengeRankPlayer> list = manager.GetTodayRank(); !list.empty()) {
            ShowList(list, true);
        } else {
            ShowTip("challenge_rank_calc");
        }
    } else {
        std::vector<ChallengeRankPlayer> list = manager.GetWeekRank();
        // Only the first row's score is tested; a leader with 0 points counts as no data.
        if (!list.empty() && list.front().Score > 0) {
            ShowList(list, false);
        } else {
            ShowTip("challenge_rank_nodata");
        }
    }
}

// Hides the player's own row too, which ShowList turns on again when it is needed.
void ChallengeRankDialog::ShowTip(const char* key) {
    ScrollView->SetActive(false);
    TextTip->GetNode()->SetActive(true);
    TextTip->text = GameUi::TextByKey(key);
    MineRankItem->GetNode()->SetActive(false);
}

void ChallengeRankDialog::ShowList(const std::vector<ChallengeRankPlayer>& list, bool isDay) {
    ChallengeRanking& ranking = ChallengeManager::instance->Ranking();
    ranking.TakeMine(list);
    TextTip->GetNode()->SetActive(false);
    ScrollView->SetActive(true);
    for (size_t i = 0; i < RankItems.size(); ++i) {
        // Rows without an entry are hidden: a list of 7 leaves the rows from index 7 on off.
        // Entries beyond the last row are not shown.
        RankItems[i]->GetNode()->SetActive(i < list.size());
        if (i < list.size()) {
            RankItems[i]->SetData(list[i], isDay);
        }
    }
    const ChallengeRankPlayer mine = ranking.MinePlayer;
    // A rank of 0 or below counts as outside the list, so the separate row appears for it as well.
    const bool inTop = mine.Rank >= 1 && mine.Rank <= kRows;
    MineRankItem->GetNode()->SetActive(!inTop);
    if (!inTop) {
        MineRankItem->SetData(mine, isDay);
    }
    // The list keeps its top edge and takes the player's row's room while that is hidden.
    const float height = ScrollViewSize.y + (inTop ? kMineRowHeight : 0.0f);
    ScrollView->size = {ScrollViewSize.x, height};
    // Half the new height below the saved top edge. If the top is at 300 and the height grows from
    // 600 to 700, the centre moves from 0 to -50 and the top stays at 300.
    ScrollView->position = ScrollViewTop - Vec2{0, height / 2};
    // The type needs its namespace here because the member ScrollView hides the class name.
    if (auto* scroll = ScrollView->Get<manna::ScrollView>()) {
        scroll->SetOffset({0, 0});
    }
}

// The payload holds the player, the day flag (true if absent) and the tap position, in that order.
// Nothing here checks or marks the claim, and each event with a reward pays, so the sender must
// claim first and send once.
void ChallengeRankDialog::OnRankClick(int key, EventPayload* param) {
    (void)key;
    const ChallengeRankPlayer player = PayloadValue<ChallengeRankPlayer>(param, 0);
    const bool isDay = PayloadValue<bool>(param, 1, true);
    const Vec2 pos = PayloadValue<Vec2>(param, 2);
    ChallengeManager& manager = *ChallengeManager::instance;
    // Week ranks 1-3 have no single reward (RankReward gives none), so the chest dialog takes
    // over.
    if (!isDay && player.Rank >= 1 && player.Rank <= ChallengeManager::kChestRanks) {
        if (!BoxDialog) {
            BoxDialog = CoreDialogs::FindOrCreate<ChallengeBoxDialog>(*GetNode()->Root());
        }
        if (BoxDialog) {
            BoxDialog->Show(player.Rank, pos, false);
        }
        return;
    }
    std::optional<GoodsInfo> reward = manager.RankReward(player.Rank, isDay);
    if (!reward) {
        return;
    }
    ChallengeManager::GrantGood(*reward);
    if (reward->GoodsId == static_cast<int>(PropType::Diamond)) {
        GameUi::PlayEffect(AudioEffect::Diamond);
        // The diamonds are already in the balance; the flight is only for show. The header is
        // refreshed from its callback so that the number does not jump ahead of the coins.
        m_goldFly->InitFlyGoldShow(pos, BalanceTarget(), [this] { RefreshHeader(); });
    } else {
        RefreshHeader();
    }
}

void ChallengeRankDialog::OnHead(int key, EventPayload* param) {
    (void)key;
    (void)param;
    // Looked up or created at the first tap and kept for later ones.
    if (!PlayerPanel) {
        PlayerPanel = CoreDialogs::FindOrCreate<GamePlayerPanel>(*GetNode()->Root());
    }
    if (PlayerPanel) {
        PlayerPanel->Show();
    }
}

}  // namespace manna
