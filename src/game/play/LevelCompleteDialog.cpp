/*
 * Runs the dialog that closes a level, from its entrance to the reload of the play screen. Show
 * first lets ShowRecap read the progress cursor and fix the chapter and level that ShowPieces and
 * the end-of-picture test work with, and only afterwards has LevelAdvance move the cursor. The
 * buttons stay disabled until AddPiece has shrunk the new piece into place, which may have to wait
 * for an interstitial. Delayed work compares the opening number it captured with m_nOpening, so
 * leftovers of an earlier opening drop out.
 */
#include "game/play/LevelCompleteDialog.h"

#include <algorithm>
#include <memory>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/NodeHandle.h"
#include "engine/Particles.h"
#include "engine/SceneManager.h"
#include "engine/Scheduler.h"
#include "engine/ScrollView.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "game/core/BreathObject.h"
#include "game/core/DataManager.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "game/core/GoldFly.h"
#include "game/core/LanguageManager.h"
#include "game/core/LevelItem.h"
#include "game/core/VerseRow.h"
#include "game/play/LevelAdvance.h"
#include "game/play/MainManager.h"
#include "game/play/TimeCount.h"

namespace manna {

namespace {

// The entrance is staggered: title, board, picture and buttons follow one another 0.1 apart.
constexpr float kTitleDelay = 0.05f;
constexpr float kBoardDelay = 0.15f;
constexpr float kPicDelay = 0.25f;
constexpr float kButtonsDelay = 0.35f;
constexpr float kVideoBreathScale = 0.9f;
// Only ShowRecap uses this: once the cursor stands in the next chapter the finished level can't be
// read from it, so it is taken to be level 4.
constexpr int kLevelsPerChapter = 4;

}  // namespace

// The names of the numbered nodes follow the count constants, here Row0 to Row2 and Piece0 to
// Piece3, so changing a count means changing the layout too.
void LevelCompleteDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, ImgTitle);
    MANNA_BIND(binder, ImgBoard);
    MANNA_BIND(binder, ImgPic);
    MANNA_BIND(binder, RecapScroll);
    for (int k = 0; k < kQuestionCount; ++k) {
        binder.Bind(Rows[static_cast<size_t>(k)], "Row" + std::to_string(k));
    }
    for (int k = 0; k < kPieceCount; ++k) {
        binder.Bind(Pieces[static_cast<size_t>(k)], "Piece" + std::to_string(k));
    }
    MANNA_BIND(binder, BtNext);
    MANNA_BIND(binder, BtVideo);
    MANNA_BIND(binder, TextVideo);
    MANNA_BIND(binder, VideoDiamond);
    MANNA_BIND(binder, m_goldFly);
    MANNA_BIND(binder, Particle);
}

// Dereferences the bound buttons and rows, so Bind has to run first.
void LevelCompleteDialog::Start() {
    BtNext->onClick = [this] { OnClickBtNext(); };
    BtVideo->onClick = [this] { OnClickBtVideo(); };
    // Must be read before the first Show, which may set x to 0 and so lose the designed place.
    m_fNextX = BtNext->GetNode()->position.x;
    for (int k = 0; k < kQuestionCount; ++k) {
        TextAnswers[static_cast<size_t>(k)] = Rows[static_cast<size_t>(k)]->TextAnswer;
    }
}

int LevelCompleteDialog::PieceIndex(int level) {
    // The second remainder keeps r in 0 to 3 for negative levels as well, because % takes the sign
    // of its left side: -1 gives -1, then 3. Level 2 gives r 2 and piece 1, level 4 gives r 0 and
    // piece 3, level 5 gives r 1 and piece 0 again.
    int r = ((level % kPieceCount) + kPieceCount) % kPieceCount;
    return r != 0 ? r - 1 : kPieceCount - 1;
}

void LevelCompleteDialog::Show(bool bNext) {
    DataManager& data = *DataManager::instance;
    GameUi::LogEvent("settlement:open");
    GameUi::PlayEffect(AudioEffect::Account);

    ++m_nOpening;
    m_bLeaving = false;
    StopVideoBreath();
    bool video = data.IsZDK;
    BtVideo->GetNode()->SetActive(video);
    TextVideo->text =
        GameUi::ReplaceAll(GameUi::TextByKey(kVideoTextKey), "X", std::to_string(kVideoDiamonds));
    BtNext->GetNode()->SetActive(true);
    // Next sits beside the video button, or alone in the middle.
    BtNext->GetNode()->position.x = video ? m_fNextX : 0.0f;
    m_goldFly->GetNode()->SetActive(false);
    ShowPanelEvent();
    // Shown: a diamond change (the header's refresh) keeps the countdown stopped.
    m_diamondSub = EnumEventSystem::Subscribe(
        EnumEvent::Diamond,
        EventListener::Bind(this, &LevelCompleteDialog::OnDiamondChange).OwnedBy(scope.Ref()));

    // Entrance; the buttons wait for the new piece.
    SetButtonsEnabled(false);
    ScaleItem(ImgTitle, kTitleDelay);
    ScaleItem(ImgBoard, kBoardDelay);
    ScaleItem(ImgPic->GetNode(), kPicDelay);
    // Breathing is handed over as the entrance's callback rather than started here, because
    // StartVideoBreath sets the scale of the same node.
    ScaleItem(BtVideo->GetNode(), kButtonsDelay, [this] { StartVideoBreath(); });
    ScaleItem(BtNext->GetNode(), kButtonsDelay, [this] { Particle->Play(); });

    // The recap has to come before Apply: after level 2_1 the rows must show 2_1, and only then
    // may the cursor go on to 2_2. ShowPieces needs the chapter and level that ShowRecap stores.
    ShowRecap(data);
    ShowPieces(data, m_nChapter, bNext);
    if (bNext) {
        LevelAdvance::Apply(data);
    }

    // Tests the recapped level, not the cursor, which Apply may just have moved on.
    bool pictureDone = m_nLevel % kPieceCount == 0;
    if (pictureDone) {
        if (countChapterForFaith) {
            countChapterForFaith();
        }
        if (!openShare && shareStep && GetNode()->Parent()) {
            // Holds the scene root by handle and looks at shareStep again when run, so a destroyed
            // root or a cleared step makes the call do nothing. Once filled, openShare is kept for
            // later openings.
            openShare = [root = NodeHandle(GetNode()->Parent())] {
                if (Node* node = root.Get(); node && shareStep) {
                    shareStep(*node);
                }
            };
        }
        // Until a share dialog is provided the fourth piece ends like the others, with Next.
        if (openShare) {
            // With both buttons gone, the delayed step below is what ends the dialog.
            BtNext->GetNode()->SetActive(false);
            BtVideo->GetNode()->SetActive(false);
            // Without an ad the fourth piece has landed by then: 0.85 s of delay plus 0.25 s of
            // shrinking is 1.1 s, against 1.5 s here.
            After(kShareDelay, [this, opening = m_nOpening] {
                if (opening != m_nOpening || !IsShown()) {
                    return;
                }
                if (openShare) {
                    openShare();
                }
                Hide();
            });
        }
    }
}

// Fills the rows for the finished level and stacks them by their measured heights. Also sets
// m_nChapter and m_nLevel, on which the rest of Show depends.
void LevelCompleteDialog::ShowRecap(DataManager& data) {
    int chapter = data.CurrentChapter();
    int level = data.CurrentLevel();
    if (data.WillEnterNext) {
        // The chapter reward already moved the cursor into the next chapter.
        data.WillEnterNext = false;
        // Steps back to the finished level: a cursor on 3_1 with the flag set is recapped as 2_4.
        // The flag is cleared first, so the step back happens once.
        level = kLevelsPerChapter;
        chapter -= 1;
    }
    m_nChapter = chapter;
    m_nLevel = level;
    // The rows stack from the top of the scrolled content; it scrolls when they outgrow it.
    std::string bank = LanguageManager::instance->BankFile(LanguageManager::kChapterBank);
    // Starts at zero, so a row skipped for a missing question takes up no space in the stack.
    std::array<float, kQuestionCount> heights{};
    float total = 0;
    for (int order = 1; order <= kQuestionCount; ++order) {
        auto k = static_cast<size_t>(order - 1);
        VerseRow* row = Rows[k];
        const LevelItem* item = data.GetLevelData(chapter, level, order);
        if (!item || item->Answer.empty()) {
            Log::Error("LevelCompleteDialog:ShowRecap", "no question " + std::to_string(chapter) +
                                                            "_" + std::to_string(level) + "_" +
                                                            std::to_string(order));
            row->TextAnswer->text.clear();
            row->Hide();
            continue;
        }
        heights[k] = row->ShowRecap(AnsweredQuestion::Of(*item, bank));
        total += heights[k];
    }
    Node* view = RecapScroll->GetNode();
    Node* content = RecapScroll->content.Get();
    // Content is at least as tall as the view, so short recaps start at the top. Heights 100, 80
    // and 120 in a view of 200 give a content of 300 and a top of 150; the row centres land at
    // 100, 10 and -90, and scrolling is on.
    float contentHeight = std::max(total, view->size.y);
    float top = contentHeight / 2;
    for (size_t k = 0; k < Rows.size(); ++k) {
        Node* row = Rows[k]->GetNode();
        row->position = {0, top - heights[k] / 2};
        top -= heights[k];
    }
    if (content) {
        content->size.y = contentHeight;
    }
    RecapScroll->contentSize = {0, contentHeight};
    RecapScroll->scrolling = total > view->size.y;
    RecapScroll->SetOffset({0, 0});
}

void LevelCompleteDialog::ShowPieces(DataManager& data, int chapter, bool bNext) {
    std::string picture = data.GetShareBgById(chapter);
    if (picture.empty()) {
        Log::Error("LevelCompleteDialog:ShowPieces",
                   "no picture for chapter " + std::to_string(chapter));
    } else {
        ImgPic->sprite = picture;
    }
    // The piece of the level recapped: levels 1 to 4 earn the quarters in turn.
    int index = PieceIndex(m_nLevel);
    for (int k = 0; k < kPieceCount; ++k) {
        Node* piece = Pieces[static_cast<size_t>(k)];
        if (!picture.empty()) {
            // A piece shows the picture through its child images, so each of them gets the sprite.
            for (const auto& child : piece->Children()) {
                if (Image* image = child->Get<Image>()) {
                    image->sprite = picture;
                }
            }
        }
        // Stops a shrink left from an earlier opening before the scale is reset, or it would go on
        // changing it.
        TweenSystem::instance->KillTarget(piece->Handle());
        piece->scale = {1, 1};
        // Only the pieces earned earlier appear now. For level 3 the index is 2: pieces 0 and 1
        // are on, piece 2 waits for AddPiece and piece 3 stays off.
        piece->SetActive(k < index);
    }

    data.ReachFragment();
    // Whichever answer of the interstitial comes first shows the piece, once.
    auto shown = std::make_shared<bool>(false);
    OwnerRef alive = scope.Ref();
    // Passed for both outcomes of the ad and also called directly when no ad runs. The shared flag
    // lets the first call through and ignores the others; the opening is checked again after the
    // delay, as the dialog may have been reopened meanwhile.
    auto addPiece = [this, alive, shown, index, opening = m_nOpening] {
        if (*shown || !alive.Alive() || opening != m_nOpening) {
            return;
        }
        *shown = true;
        After(kPieceDelay, [this, index, opening] {
            if (opening == m_nOpening) {
                AddPiece(index);
            }
        });
    };
    if (data.IsZDK && bNext) {
        if (data.ShowAdInterstitial(addPiece, addPiece, kInterstitialPlace)) {
            return;  // the piece follows the ad
        }
    }
    addPiece();
}

// Drops the piece in from three times its size. The end of the shrink is what enables the buttons
// that Show disabled.
void LevelCompleteDialog::AddPiece(int index) {
    Node* piece = Pieces[static_cast<size_t>(index)];
    piece->SetActive(true);
    piece->scale = {kPieceStartScale, kPieceStartScale};
    Sequence shrink;
    shrink.Append(Tween::ScaleTo(piece->Handle(), 1.0f, kPieceShrinkSeconds))
        .AppendCallback([this] { SetButtonsEnabled(true); });
    TweenSystem::instance->Play(shrink, scope);
}

void LevelCompleteDialog::OnClickBtNext() {
    if (m_bLeaving) {
        return;
    }
    // Set before anything else, so a second tap or Enter can't load the scene twice.
    m_bLeaving = true;
    BtNext->interactable = false;
    GameUi::LogEvent("settlement:click:next");
    DataManager& data = *DataManager::instance;
    if (!data.IsZDK && data.CurrentLevel() == kInterstitialLevel && !data.levelCD) {
        // levelCD is set only when the ad call succeeds, so a failed one doesn't use up the turn.
        if (data.ShowAdInterstitial(nullptr, nullptr, kInterstitialPlace)) {
            data.levelCD = true;
        }
    }
    GameUi::PlayClick();
    SceneManager::instance->Load(MainManager::kSceneName);
}

void LevelCompleteDialog::OnClickBtVideo() {
    if (IsVideoPending()) {
        return;
    }
    GameUi::LogEvent("settlement:click:ZDKvideo");
    RequestVideo(VideoType::Changzhu, [this] {
        BtVideo->interactable = false;
        // Credited before the flight starts, so the reward doesn't depend on the animation
        // finishing.
        DataManager::instance->AddDiamond(kVideoDiamonds);
        m_goldFly->InitFlyGoldShow(VideoDiamond->WorldPosition(), BalanceTarget(), [this] {
            RefreshHeader();
            m_goldFly->GetNode()->SetActive(false);
            StopVideoBreath();
            BtVideo->GetNode()->SetActive(false);
        });
    });
}

void LevelCompleteDialog::Hide() {
    // Ends the listening first: with the dialog closed, a diamond change must no longer stop the
    // countdown of the next question.
    m_diamondSub.Cancel();
    StopVideoBreath();
    DialogBase::Hide();
}

void LevelCompleteDialog::OnDiamondChange(int key, EventPayload* param) {
    (void)key;
    (void)param;
    if (TimeCount* timer = ScreenPart<TimeCount>()) {
        timer->SetTimeStatus(false);
    }
}

void LevelCompleteDialog::SetButtonsEnabled(bool on) {
    // Next stays off once it was pressed, even if the piece lands afterwards.
    BtNext->interactable = on && !m_bLeaving;
    BtVideo->interactable = on;
}

void LevelCompleteDialog::StopVideoBreath() {
    // Before the first StartVideoBreath the node may have no BreathObject yet, and then there is
    // nothing to stop.
    if (BreathObject* breath = BtVideo->GetNode()->Get<BreathObject>()) {
        breath->StopBreath();
    }
}

void LevelCompleteDialog::StartVideoBreath() {
    Node* node = BtVideo->GetNode();
    node->scale = {kVideoBreathScale, kVideoBreathScale};
    node->GetOrAdd<BreathObject>().StartBreath();
}

}  // namespace manna
