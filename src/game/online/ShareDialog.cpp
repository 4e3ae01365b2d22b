/*
 * Runs the share screen from opening to leaving. Start wires the buttons and notes the designed
 * positions; it has to run before Show, which restores that state, shuffles the pieces and picks
 * the chapter's picture. Each piece then reports its correct drop through ShowPuzzleEvent, and the
 * last one sets isClick, which unlocks sharing and saving. Sharing waits for the SDK's callback
 * and then loads chapter play, while saving goes through the video panel unless the file already
 * exists. m_bLeaving blocks share, save and close once a departure has begun.
 */
#include "game/online/ShareDialog.h"

#include <utility>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/SceneManager.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "game/core/DataManager.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "game/core/SdkManager.h"
#include "game/online/ShareAlbum.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace manna {

namespace {

// Position k holds the type with value k + 1, the mapping ShowPuzzleEvent reverses, so the covers,
// placed quarters, places and pieces share one index. Another order here would break the link
// between a piece, its place and the quarter it reveals.
constexpr std::array<PuzzleType, ShareDialog::kPieceCount> kTypes = {
    PuzzleType::LeftTop, PuzzleType::RightTop, PuzzleType::LeftBottom, PuzzleType::RightBottom};

// Reaches the node's own Image and those of its direct children; deeper descendants keep their
// sprites. A null node is skipped, and so is a node or child without an Image.
void SetSprite(Node* node, const std::string& sprite) {
    if (!node) {
        return;
    }
    if (Image* image = node->Get<Image>()) {
        image->sprite = sprite;
    }
    for (const auto& child : node->Children()) {
        if (Image* image = child->Get<Image>()) {
            image->sprite = sprite;
        }
    }
}

}  // namespace

void ShareDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, BtBg);
    for (size_t k = 0; k < ShareImages.size(); ++k) {
        binder.Bind(ShareImages[k], "ShareImage" + std::to_string(k));
    }
    // Places are looked up by SharePuzzle::TypeName, the same string OnEndDrag compares with the
    // node's name, so the layout's drop places must carry exactly these names.
    for (size_t k = 0; k < kPieceCount; ++k) {
        binder.Bind(Covers[k], "Cover" + std::to_string(k));
        binder.Bind(PuzzleImages[k], "Placed" + std::to_string(k));
        binder.Bind(Places[k], SharePuzzle::TypeName(kTypes[k]));
        binder.Bind(PuzzleObjects[k], "Piece" + std::to_string(k));
    }
    MANNA_BIND(binder, PuzzlePart);
    MANNA_BIND(binder, DragTipsText);
    MANNA_BIND(binder, BottomPart);
    MANNA_BIND(binder, ShareButton);
    MANNA_BIND(binder, DownloadButton);
    MANNA_BIND(binder, ShareText);
    MANNA_BIND(binder, DownloadText);
    MANNA_BIND(binder, CloseBtn);
    MANNA_BIND(binder, TipImage);
    MANNA_BIND(binder, TipText);
    MANNA_BIND(binder, PicPanel);
    MANNA_BIND(binder, PanelTitleText);
    MANNA_BIND(binder, PanelTipText);
    MANNA_BIND(binder, BtWatch);
    MANNA_BIND(binder, BtPanelClose);
}

void ShareDialog::Start() {
    BtBg->onClick = [this] { OnClickBg(); };
    ShareButton->onClick = [this] { OnClickBtShare(); };
    DownloadButton->onClick = [this] { OnClickBtnSave(); };
    CloseBtn->onClick = [this] { OnClickBtClose(); };
    BtWatch->onClick = [this] { OnClickWath(); };
    BtPanelClose->onClick = [this] { OnClickPanelBtClose(); };
    // Read before anything has moved: OnClickBg shifts both parts and Show returns them to these
    // positions, so a later reading could take a shifted place for home.
    m_closeHome = CloseBtn->GetNode()->position;
    m_bottomHome = BottomPart->position;
    for (size_t k = 0; k < kPieceCount; ++k) {
        Node* piece = PuzzleObjects[k];
        // Taken before the first shuffle, so that each opening starts from the designed tray and
        // not from the last round's order.
        m_slots[k] = piece->position;
        SharePuzzle& puzzle = piece->GetOrAdd<SharePuzzle>();
        puzzle.Setup(kTypes[k], Places, kPieceRestScale);
        puzzle.onPlaced = [this](PuzzleType type) { ShowPuzzleEvent(type); };
        m_pieces[k] = &puzzle;
    }
}

Button* ShareDialog::BackButton() const {
    if (PicPanel->IsActiveSelf()) {
        return BtPanelClose;
    }
    return CloseBtn;
}

// Starts a fresh round and may be called again on the same dialog: hidden pieces, moved controls
// or a set m_bLeaving from an earlier round are cleared before the dialog opens.
void ShareDialog::Show() {
    DataManager& data = *DataManager::instance;
    isClick = false;
    puzzleCount = kPieceCount;
    m_bLeaving = false;
    BtnIsHidden = false;
    // Outdates a tip timer still running from an earlier opening, which could otherwise hide a tip
    // shown in this one.
    ++m_nTip;
    SetButtonsLit(false);
    CloseBtn->GetNode()->SetActive(false);
    CloseBtn->GetNode()->position = m_closeHome;
    BottomPart->position = m_bottomHome;
    PuzzlePart->alpha = 1.0f;
    TipImage->SetActive(false);
    PicPanel->SetActive(false);
    for (size_t k = 0; k < kPieceCount; ++k) {
        PuzzleImages[k]->SetActive(false);
        Covers[k]->SetActive(true);
        // Puts each piece back in its own slot before the shuffle, which only exchanges these four
        // positions, so no two pieces can end up in the same slot.
        m_pieces[k]->Reset(m_slots[k]);
    }
    // Shuffled by swapping the places of two different pieces, eight times.
    if (Random::instance) {
        for (int swap = 0; swap < kShuffleSwaps; ++swap) {
            int a = Random::instance->Range(0, kPieceCount);
            int b = Random::instance->Range(0, kPieceCount - 1);
            // The second draw covers one value fewer and steps over a: with a = 1 the draws 0, 1
            // and 2 become 0, 2 and 3, so b never equals a.
            b = b >= a ? b + 1 : b;
            std::swap(PuzzleObjects[static_cast<size_t>(a)]->position,
                      PuzzleObjects[static_cast<size_t>(b)]->position);
        }
    }
    TipText->text = GameUi::TextById(kTipTextId);
    PanelTitleText->text = GameUi::TextById(kPanelTitleTextId);
    PanelTipText->text = GameUi::TextById(kPanelTipTextId);
    ShareText->text = GameUi::TextByKey(kShareTextKey);
    DownloadText->text = GameUi::TextByKey(kDownloadTextKey);
    DragTipsText->text = GameUi::TextByKey(kDragTipsTextKey);
    DragTipsText->GetNode()->SetActive(true);

    Open();
    SetPlayPaused(true);
    Node* root = GetNode();
    // The scaling of an earlier opening may still be running; stopping it keeps two tweens from
    // driving the same scale.
    TweenSystem::instance->KillTarget(root->Handle());
    root->scale = {kOpenStartScale, kOpenStartScale};
    Sequence open;
    // The close button, hidden above, appears only when the two seconds of growing from 0.6 to
    // full size are over.
    open.Append(Tween::ScaleTo(root->Handle(), 1.0f, kOpenSeconds)).AppendCallback([this] {
        CloseBtn->GetNode()->SetActive(true);
    });
    TweenSystem::instance->Play(open, scope);

    m_nChapter = data.CurrentChapter();
    // The picture id is one below the chapter number: chapter 5 uses id 4, the same number
    // ShareAlbum puts in its file names.
    m_picture = data.GetShareBgById(m_nChapter - 1);
    if (m_picture.empty()) {
        Log::Error("ShareDialog:Show",
                   "no share picture for chapter " + std::to_string(m_nChapter - 1));
    } else {
        for (Image* image : ShareImages) {
            image->sprite = m_picture;
        }
        for (size_t k = 0; k < kPieceCount; ++k) {
            SetSprite(PuzzleImages[k], m_picture);
            SetSprite(PuzzleObjects[k], m_picture);
        }
    }
    // An empty path stands for no album: OnClickBtnSave then skips its file check and SavePicture
    // refuses to write.
    m_savePath = ShareAlbum::instance ? ShareAlbum::instance->SavePath(m_nChapter).string() : "";
}

// Counts a correctly dropped piece and swaps its cover for the placed quarter. LeftTop = 1 maps to
// index 0 and RightBottom = 4 to index 3; a value outside that range, or a report after the count
// reached 0, is ignored, so the count cannot go negative. The fourth drop takes puzzleCount from 1
// to 0 and unlocks the buttons.
void ShareDialog::ShowPuzzleEvent(PuzzleType type) {
    int index = static_cast<int>(type) - 1;
    if (index < 0 || index >= kPieceCount || puzzleCount <= 0) {
        return;
    }
    puzzleCount -= 1;
    PuzzleImages[static_cast<size_t>(index)]->SetActive(true);
    Covers[static_cast<size_t>(index)]->SetActive(false);
    if (puzzleCount > 0) {
        return;
    }
    GameUi::PlayEffect(AudioEffect::PuzzleSuccess);
    for (Node* cover : Covers) {
        cover->SetActive(false);
    }
    DragTipsText->GetNode()->SetActive(false);
    SetButtonsLit(true);
    isClick = true;
}

// Changes only the look; what holds back an early tap is the isClick check in the two handlers.
void ShareDialog::SetButtonsLit(bool lit) {
    float alpha = lit ? 1.0f : kDimmedAlpha;
    ShareButton->GetNode()->alpha = alpha;
    DownloadButton->GetNode()->alpha = alpha;
}

void ShareDialog::OnClickBtShare() {
    if (!isClick || m_bLeaving) {
        return;
    }
    GameUi::PlayClick();
    GameUi::LogEvent("level:click:share");
    SdkManager& sdk = *SdkManager::instance;
    std::string url = sdk.GetShareLink(std::to_string(DataManager::instance->GetShareId()));
    // The desktop's share keeps the picture beside the link, for attaching it by hand.
    if (ShareAlbum* album = ShareAlbum::instance) {
        std::string error;
        // A failed write is only logged, and the link is shared without the image.
        if (!album->WritePicture(m_picture, album->SharePath(m_nChapter), error)) {
            Log::Warn("ShareDialog:OnClickBtShare", "no share image: " + error);
        }
    }
    // Set before the SDK call because the answer may take a while; until then a second share, a
    // save or a close tap does nothing.
    m_bLeaving = true;
    OwnerRef alive = scope.Ref();
    // The answer may come after the dialog is gone, so its members are touched only while the
    // owner is alive; the task event and the fallback scene load need none of them. Any code leads
    // back to play, but only 1 counts as a share.
    sdk.SocialShareLink(url, [this, alive](int code) {
        if (code == 1) {
            EnumEventSystem::SendEvent(TaskEvent::TaskDone,
                                       EventPayload{static_cast<int>(TaskKind::ExtraShareSocial)});
        }
        if (alive.Alive()) {
            LeaveToPlay();
        } else if (SceneManager::instance) {
            SceneManager::instance->Load(kPlayScene);
        }
    });
}

void ShareDialog::OnClickBtnSave() {
    if (!isClick || m_bLeaving) {
        return;
    }
    GameUi::PlayClick();
    GameUi::LogEvent("level:click:download");
    // The desktop asks for no storage permission.
    if (!m_savePath.empty() && FileSystem::Exists(m_savePath)) {
        // The file is already in the album, so the tip confirms it without asking for another
        // video.
        ShowTipForAWhile();
        return;
    }
    HideTipImage();
    PicPanel->SetActive(true);
}

// The picture is written only in the first callback; the other two just log. A tap while a request
// is pending is dropped, so the same video is not asked for twice.
void ShareDialog::OnClickWath() {
    if (IsVideoPending()) {
        return;
    }
    GameUi::PlayClick();
    RequestVideo(
        VideoType::DownPicture,
        [this] {
            PicPanel->SetActive(false);
            SavePicture();
            ShowTipForAWhile();
        },
        // No video to watch: the panel stays, to try again or close.
        [] { Log::Info("ShareDialog:OnClickWath", "no video; the picture is not saved"); },
        [] { Log::Info("ShareDialog:OnClickWath", "video closed early; nothing saved"); });
}

// Writes to the path Show worked out, the one OnClickBtnSave looks for, so a picture once saved is
// recognised at the next tap.
void ShareDialog::SavePicture() {
    if (m_savePath.empty() || !ShareAlbum::instance) {
        Log::Error("ShareDialog:SavePicture", "no album to save to");
        return;
    }
    std::string error;
    if (!ShareAlbum::instance->WritePicture(m_picture, m_savePath, error)) {
        Log::Error("ShareDialog:SavePicture", error);
        return;
    }
    Log::Info("ShareDialog:SavePicture", "saved " + m_savePath);
}

void ShareDialog::ShowTipForAWhile() {
    TipImage->SetActive(true);
    // With tips shown at 0 s and 1.5 s, the first timer fires at 2 s, finds its number 1 against
    // m_nTip 2 and does nothing; the second hides the image at 3.5 s.
    int tip = ++m_nTip;
    After(kTipSeconds, [this, tip] {
        if (tip == m_nTip) {
            HideTipImage();
        }
    });
}

void ShareDialog::HideTipImage() {
    TipImage->SetActive(false);
}

void ShareDialog::OnClickBg() {
    HideTipImage();
    BtnIsHidden = !BtnIsHidden;
    Node* close = CloseBtn->GetNode();
    // Stops a slide still under way, so a quick second tap turns the parts round from where they
    // are. The targets below are built from the home positions, not the current ones, so repeated
    // taps cannot make the controls drift.
    TweenSystem::instance->KillTarget(close->Handle());
    TweenSystem::instance->KillTarget(BottomPart->Handle());
    TweenSystem::instance->KillTarget(PuzzlePart->Handle());
    DataManager& data = *DataManager::instance;
    // Hidden: only the picture shows, without the banner; back: the banner as the no-ads
    // time allows.
    if (BtnIsHidden) {
        Sequence away;
        // The inserts at time 0 run beside the appended move, so all three share the same half
        // second and the banner changes only after them.
        away.Append(Tween::LocalMoveTo(close->Handle(), m_closeHome + Vec2{-kViewShift, 0},
                                       kViewSeconds))
            .Insert(0, Tween::LocalMoveTo(BottomPart->Handle(), m_bottomHome + Vec2{0, -kViewShift},
                                          kViewSeconds))
            .Insert(0, Tween::FadeTo(PuzzlePart->Handle(), 0.0f, kViewSeconds))
            .AppendCallback([] { SdkManager::instance->HideAdBanner(); });
        TweenSystem::instance->Play(away, scope);
        return;
    }
    Sequence back;
    back.Append(Tween::LocalMoveTo(close->Handle(), m_closeHome, kViewSeconds))
        .Insert(0, Tween::LocalMoveTo(BottomPart->Handle(), m_bottomHome, kViewSeconds))
        .Insert(0, Tween::FadeTo(PuzzlePart->Handle(), 1.0f, kViewSeconds))
        .AppendCallback([&data] { data.ShowBanner(); });
    TweenSystem::instance->Play(back, scope);
}

void ShareDialog::OnClickPanelBtClose() {
    GameUi::PlayClick();
    PicPanel->SetActive(false);
}

// Does nothing once a share is under way, since its callback leaves for play by itself.
void ShareDialog::OnClickBtClose() {
    if (m_bLeaving) {
        return;
    }
    GameUi::PlayClick();
    LeaveToPlay();
}

void ShareDialog::LeaveToPlay() {
    // Raised before the load, so that share, save and close taps arriving until the scene changes
    // start nothing more.
    m_bLeaving = true;
    if (SceneManager::instance) {
        SceneManager::instance->Load(kPlayScene);
    }
}

}  // namespace manna
