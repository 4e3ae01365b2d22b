/*
 * Lets the player edit a nickname and pick an avatar, and stores both only on confirm. Show loads
 * the stored profile into the field and the grid, then subscribes to the avatar event through
 * which icon clicks change m_nSelected. The dice fills the name field after a delay held in
 * m_rollScope, which Show and Hide both reset. Confirm passes the name and then the avatar to
 * AchievementManager, and a refusal of either keeps the panel open. Start must run before Show,
 * since it records the grid places and the dice faces.
 */
#include "game/profile/GamePlayerPanel.h"

#include "engine/AnimationPlayer.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/LayoutBinder.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Text.h"
#include "game/core/CoreDialogs.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/EventKeys.h"
#include "game/core/GameUi.h"
#include "game/core/LanguageManager.h"
#include "game/core/TipsFloatDialog.h"
#include "game/profile/AchievementManager.h"
#include "game/profile/NickName.h"
#include "platform/Random.h"

namespace manna {

void GamePlayerPanel::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TitleText);
    MANNA_BIND(binder, NameTitle);
    MANNA_BIND(binder, AvatarTitle);
    MANNA_BIND(binder, ConfirmText);
    MANNA_BIND(binder, NameInput);
    MANNA_BIND(binder, BtNameRandom);
    MANNA_BIND(binder, ImgDice);
    // The ImgDice node is bound a second time, here for its animation player besides its image.
    binder.Bind(DiceAnimation, "ImgDice");
    MANNA_BIND(binder, BtConfirm);
    MANNA_BIND(binder, BtClose);
    // Sized before the loop, which binds into the elements by index: index 0 takes AvatarIcon1.
    AvatarIcons.assign(kAvatarCount, nullptr);
    for (int i = 0; i < kAvatarCount; ++i) {
        binder.Bind(AvatarIcons[static_cast<size_t>(i)], "AvatarIcon" + std::to_string(i + 1));
    }
}

void GamePlayerPanel::Start() {
    BtConfirm->onClick = [this] { OnClickConfirm(); };
    BtClose->onClick = [this] { OnClickClose(); };
    BtNameRandom->onClick = [this] { OnClickNameRandom(); };
    NameInput->maxLength = NickName::kMaxLength;
    // Emptied first so that a repeated Start does not list the faces twice.
    RandomSprites.clear();
    for (int face = 1; face <= 6; ++face) {
        RandomSprites.push_back("profile/dice_" + std::to_string(face) + ".svg");
    }
    // The places must be taken from the untouched layout, before PackGrid moves any icon.
    m_gridSlots.clear();
    for (Node* icon : AvatarIcons) {
        m_gridSlots.push_back(icon->position);
    }
    for (int i = 0; i < kAvatarCount; ++i) {
        Button* button = AvatarIcons[static_cast<size_t>(i)]->Get<Button>();
        if (button) {
            // Avatar ids count from 1, so the icon at index 0 stands for avatar 1.
            button->onClick = [this, id = i + 1] { OnClickAvatorIcon(id); };
        }
    }
}

// Each opening starts from the stored name and avatar; a choice left unconfirmed earlier is
// dropped.
void GamePlayerPanel::Show() {
    const AchievementManager& profile = *AchievementManager::Instance;
    // A roll still running from an earlier opening ends here, without its name.
    m_rollScope.Reset();
    m_bRolling = false;
    // A roll cut short never reaches the step that enables the field again, so it is done here.
    NameInput->interactable = true;
    DiceAnimation->Stop();
    TitleText->text = GameUi::TextById(kTitleTextId);
    NameTitle->text = GameUi::TextById(kNameTitleTextId);
    AvatarTitle->text = GameUi::TextById(kAvatarTitleTextId);
    ConfirmText->text = GameUi::TextById(kConfirmTextId);
    NameInput->SetText(profile.CurrentNickName());
    ShowDiceFace(Random::instance->Range(0, static_cast<int>(RandomSprites.size())));
    // Must be set before the loop, because InitIcon compares each id with it.
    m_nSelected = profile.CurrentAvatorID();
    for (int id = 1; id <= kAvatarCount; ++id) {
        InitIcon(id);
    }
    // Runs after the loop, since InitIcon decides which icons are active.
    PackGrid();
    // Shown again while open: the bus refuses a listener it holds already, so end it first.
    m_avatarSub.Cancel();
    OwnerRef owner = scope.Ref();
    m_avatarSub = EnumEventSystem::Subscribe(
        EnumEvent::AchievementAvator,
        EventListener::Bind(this, &GamePlayerPanel::ClickAvatorIconEvent).OwnedBy(owner));
    GameUi::LogEvent("login:click:profile");
    ShowPanelEvent();
}

void GamePlayerPanel::Hide() {
    m_avatarSub.Cancel();
    // Cancels the pending end of a roll. The flag and the field it would have restored are
    // therefore reset by hand below.
    m_rollScope.Reset();
    m_bRolling = false;
    NameInput->interactable = true;
    DialogBase::Hide();
}

// With avatar 2 hidden, avatar 3 moves to the second place and the rest follow. Places are taken
// from m_gridSlots and not from the icons, so a later call with avatar 2 shown puts all back where
// the layout had them.
void GamePlayerPanel::PackGrid() {
    size_t slot = 0;
    for (Node* icon : AvatarIcons) {
        if (icon->IsActiveSelf() && slot < m_gridSlots.size()) {
            icon->position = m_gridSlots[slot++];
        }
    }
}

void GamePlayerPanel::ShowDiceFace(int face) {
    // A face outside the list changes nothing, so m_nDiceFace keeps matching the sprite last set.
    if (face < 0 || static_cast<size_t>(face) >= RandomSprites.size()) {
        return;
    }
    m_nDiceFace = face;
    ImgDice->sprite = RandomSprites[static_cast<size_t>(face)];
}

std::string GamePlayerPanel::NextRandomName() {
    const NameConfig& names = LanguageManager::instance->GetNames();
    const std::vector<std::string>& list = m_bBoyNext ? names.BoyNameList : names.GirlNameList;
    if (list.empty()) {
        return {};
    }
    // The list for this draw is already chosen, so the flip affects only the next roll.
    m_bBoyNext = !m_bBoyNext;
    // Offer a name a rival does not have, since confirming a rival's name is refused; a list
    // the rivals use up entirely still gives a name.
    std::vector<const std::string*> free;
    const AchievementManager* profile = AchievementManager::Instance;
    for (const std::string& name : list) {
        // Without a manager or a checkNick function, every name counts as free.
        if (!profile || !profile->checkNick || profile->checkNick(name)) {
            free.push_back(&name);
        }
    }
    if (free.empty()) {
        return list[static_cast<size_t>(Random::instance->Range(0, static_cast<int>(list.size())))];
    }
    // The pointers refer to names in the configured list; the chosen one is copied on return.
    return *free[static_cast<size_t>(Random::instance->Range(0, static_cast<int>(free.size())))];
}

void GamePlayerPanel::OnClickNameRandom() {
    if (m_bRolling) {
        return;
    }
    m_bRolling = true;
    GameUi::LogEvent("login:click:dice");
    // The field is locked for the length of the roll, since the rolled name would replace whatever
    // was typed meanwhile.
    NameInput->interactable = false;
    DiceAnimation->speed = kDiceSpeed;
    DiceAnimation->Play(kDiceClip, false);
    // A new face, never the one showing.
    int faces = static_cast<int>(RandomSprites.size());
    // Stepping on from the current face avoids a repeat: with index 4 of six showing, a step of 3
    // gives (4 + 3) % 6 = 1. With one face or none, the result is 0.
    int next = faces > 1 ? (m_nDiceFace + Random::instance->Range(1, faces)) % faces : 0;
    // Bound to m_rollScope so that closing or reopening the panel drops the new face and name. The
    // name is drawn only when the roll ends.
    Scheduler::instance->Delay(m_rollScope, kRollSeconds, [this, next] {
        m_bRolling = false;
        DiceAnimation->Stop();
        ShowDiceFace(next);
        std::string name = NextRandomName();
        if (!name.empty()) {
            NameInput->SetText(name);
        }
        NameInput->interactable = true;
    });
}

// The id must lie in 1 to kAvatarCount, as it indexes AvatarIcons unchecked. The picture, lock and
// badge children are optional.
void GamePlayerPanel::InitIcon(int id) {
    AchievementManager& profile = *AchievementManager::Instance;
    Node* icon = AvatarIcons[static_cast<size_t>(id - 1)];
    icon->SetActive(profile.Shown(id));
    if (Image* image = icon->Find("Img") ? icon->Find("Img")->Get<Image>() : nullptr) {
        image->sprite = profile.AvatarSprite(id);
    }
    bool selected = id == m_nSelected;
    SetSelect(id, selected);
    // This call can write an unlock key: passing true for selected unlocks the avatar for good. It
    // is right only while m_nSelected is the stored avatar, as in Show. Calling InitIcon after a
    // mere click would give a locked avatar away.
    bool unlocked = profile.Unlocked(id, selected, false);
    Node* lock = icon->Find("ImgLock");
    if (lock) {
        lock->SetActive(!unlocked);
    }
    Node* badge = icon->Find("BadgeText");
    if (!badge) {
        return;
    }
    const PlayerIconInfo* info = profile.GetAvatorIconInfo(id);
    // A locked avatar without a table entry shows its lock but no badge, as there is no price or
    // chapter to name.
    badge->SetActive(!unlocked && info);
    // An entry with Diamond 100 shows "100" beside the diamond. One with Diamond 0 and Chapter 5
    // shows the chapter label followed by 5.
    bool price = !unlocked && info && info->Diamond > 0;
    if (Node* diamond = icon->Find("BadgeDiamond")) {
        diamond->SetActive(price);
    }
    if (!unlocked && info) {
        // A price, when there is one, is what the player acts on; else the chapter to pass.
        badge->Get<Text>()->text =
            price ? std::to_string(info->Diamond)
                  : GameUi::TextByKey(kChapterBadgeKey) + std::to_string(info->Chapter);
    }
}

void GamePlayerPanel::OnClickAvatorIcon(int id) {
    if (id != m_nSelected) {
        // The selection itself changes in ClickAvatorIconEvent, so a click and an event sent from
        // elsewhere take the same path.
        EnumEventSystem::SendEvent(EnumEvent::AchievementAvator, id);
    }
}

void GamePlayerPanel::ClickAvatorIconEvent(int /*key*/, EventPayload* param) {
    int id = PayloadValue<int>(param, 0, 0);
    if (id < 1 || id > kAvatarCount) {
        return;
    }
    // Only the marks move: a locked avatar stays locked until confirm pays for it.
    SetSelect(m_nSelected, false);
    // The old id is needed to clear its mark, so it is overwritten only after that.
    m_nSelected = id;
    SetSelect(id, true);
}

void GamePlayerPanel::SetSelect(int id, bool isSelected) {
    // A stored avatar id outside the grid has no icon to mark.
    if (id < 1 || id > kAvatarCount) {
        return;
    }
    if (Node* mark = AvatarIcons[static_cast<size_t>(id - 1)]->Find("ImgSelect")) {
        mark->SetActive(isSelected);
    }
}

void GamePlayerPanel::OnClickConfirm() {
    GameUi::PlayClick();
    AchievementManager& profile = *AchievementManager::Instance;
    bool renamed = false;
    // The name is settled first; a refused one ends the confirm before the avatar is looked at or
    // paid for.
    switch (profile.Rename(NameInput->text)) {
        case AchievementManager::RenameResult::TakenByRival:
            FloatTip(kNameTakenTip);
            return;
        case AchievementManager::RenameResult::Renamed:
            renamed = true;
            break;
        case AchievementManager::RenameResult::Unchanged:
            break;
    }
    // Shows the name as stored, which cleaning may have made shorter than the typed one.
    NameInput->SetText(profile.CurrentNickName());
    // Keeping the stored avatar skips the unlock, its price and the log entry.
    if (m_nSelected != profile.CurrentAvatorID()) {
        switch (profile.UnLock(m_nSelected)) {
            case AchievementManager::UnlockResult::ChapterNotReached: {
                const PlayerIconInfo* info = profile.GetAvatorIconInfo(m_nSelected);
                FloatTip(GameUi::ReplaceAll(GameUi::TextByKey(kChapterTipKey), " X",
                                            " " + std::to_string(info ? info->Chapter : 0)));
                return;
            }
            case AchievementManager::UnlockResult::TooFewDiamonds:
                return;
            case AchievementManager::UnlockResult::Unlocked:
                break;
        }
        // The unlock may have spent diamonds, so the balance shown is brought up to date.
        RefreshHeader();
        profile.SetCurrentAvatorID(m_nSelected);
        GameUi::LogEvent("login:click:avatar" + std::to_string(m_nSelected));
        // From here the flag means that something in the profile changed, so a new avatar alone
        // also sends the event.
        renamed = true;
    }
    if (renamed) {
        EnumEventSystem::SendEvent(EnumEvent::AchievementPlayer);
        GameUi::LogEvent("login:click:profileComit");
    }
    Close();
}

void GamePlayerPanel::OnClickClose() {
    GameUi::PlayClick();
    Close();
}

// The way out for the close button and a successful confirm. The home screen is redrawn before the
// panel hides; calling Hide directly skips that redraw.
void GamePlayerPanel::Close() {
    if (initAvatarInfo) {
        initAvatarInfo();
    }
    Hide();
}

void GamePlayerPanel::FloatTip(const std::string& text) {
    if (TipsFloatDialog* tips = CoreDialogs::FindOrCreate<TipsFloatDialog>(*GetNode()->Root())) {
        tips->FloatTip(text);
    }
}

}  // namespace manna
