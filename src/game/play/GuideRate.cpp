/*
 * Asks for a star rating and sends the player to the store or to a feedback mail depending on the
 * count. ShowIfDue is the entry: it checks the level and the stored rating flag, finds or creates
 * the dialog and opens it. The chosen count lives in m_starCount, and RefreshStars has to follow
 * each change to it. Show pauses play and Hide resumes it, so every way out must go through Hide.
 */
#include "game/play/GuideRate.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/Text.h"
#include "game/core/AppLinks.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/GameUi.h"
#include "game/core/LevelItem.h"

namespace manna {

void GuideRate::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    // The vector gets its full size before binding, so each element exists when it is bound and is
    // not moved by later growth.
    StarImages.assign(kStars, nullptr);
    for (int i = 0; i < kStars; ++i) {
        binder.Bind(StarImages[i], "Star" + std::to_string(i + 1));
    }
    MANNA_BIND(binder, TextTitle);
    MANNA_BIND(binder, TextDesc);
    MANNA_BIND(binder, TextRate);
    MANNA_BIND(binder, TextLater);
    MANNA_BIND(binder, BtRate);
    MANNA_BIND(binder, BtLater);
    MANNA_BIND(binder, BtClose);
}

void GuideRate::Start() {
    for (int i = 0; i < kStars; ++i) {
        // Each star is its own button.
        Button& star = StarImages[i]->GetNode()->GetOrAdd<Button>();
        // The index is captured by value, since the loop variable is gone by the time of a tap.
        // Index 0 reports star 1.
        star.onClick = [this, i] { OnStarButtonClick(i + 1); };
    }
    BtRate->onClick = [this] { OnRateButtonClick(); };
    BtLater->onClick = [this] { OnCloseButtonClick(); };
    BtClose->onClick = [this] { OnCloseButtonClick(); };
    TextTitle->text = GameUi::TextByKey("review_1");
    TextDesc->text = GameUi::TextByKey("review_2");
    TextRate->text = GameUi::TextByKey("review_3");
    TextLater->text = GameUi::TextByKey("review_4");
    RefreshStars();
}

void GuideRate::Show() {
    m_starCount = kStars;
    RefreshStars();
    ShowPanelEvent();
    SetPlayPaused(true);
}

void GuideRate::OnStarButtonClick(int count) {
    GameUi::PlayClick();
    if (count < 1 || count > kStars) {
        Log::Error("GuideRate:OnStarButtonClick", "no star " + std::to_string(count));
        return;
    }
    m_starCount = count;
    RefreshStars();
}

void GuideRate::OnRateButtonClick() {
    GameUi::PlayClick();
    GameUi::LogEvent("level:click:rate_open");
    // Three stars lead to the mail and four to the store. The mail branch leaves the rating flag
    // unset, so the prompt can come due again.
    if (m_starCount < kStoreStars) {
        // The studio hears why; the prompt stays for a rating.
        AppLinks::OpenFeedbackMail();
        return;
    }
    // IsDue tests this flag, so setting it stops all later prompts.
    DataManager::instance->SetGuideRateGame(1);
    AppLinks::OpenStorePage();
    Hide();
}

void GuideRate::OnCloseButtonClick() {
    GameUi::PlayClick();
    Hide();
    m_starCount = kStars;
    RefreshStars();
}

void GuideRate::Hide() {
    DialogBase::Hide();
    SetPlayPaused(false);
}

void GuideRate::RefreshStars() {
    for (int i = 0; i < kStars; ++i) {
        // A count of 3 lights indices 0 to 2 and darkens 3 and 4.
        StarImages[i]->sprite = i < m_starCount ? StarLight : StarDark;
    }
}

bool GuideRate::IsDue() {
    const DataManager& data = *DataManager::instance;
    if (data.GuideRateGame() != 0 || data.CurrentOrder() != 0) {
        return false;
    }
    const LevelItem* first = data.GetLevelData(data.CurrentChapter(), data.CurrentLevel(), 1);
    if (!first) {
        return false;
    }
    // IDs 27 to 29 give level 10, which is due; 30 gives 11, which is not. The n > 0 test is
    // needed because 0 % 10 is also 0.
    int n = first->ID / 3 + 1;
    return n > 0 && n % kLevelStep == 0;
}

bool GuideRate::ShowIfDue(Node& sceneRoot) {
    if (!IsDue()) {
        return false;
    }
    GuideRate* dialog = CoreDialogs::FindOrCreate<GuideRate>(sceneRoot);
    if (!dialog) {
        return false;
    }
    // An open prompt is left alone, as Show would reset the stars already picked; the result is
    // still true.
    if (!dialog->IsShown()) {
        dialog->Show();
    }
    return true;
}

}  // namespace manna
