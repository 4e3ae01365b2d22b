#pragma once

#include <array>
#include <string>

#include "engine/Math.h"
#include "game/core/DialogBase.h"
#include "game/online/SharePuzzle.h"

namespace manna {

class Button;
class Image;
class Text;

// The share screen after a chapter picture is complete, over chapter play: the player drags
// the four quarters of the picture onto it, then may share the picture's page with the social
// network (a share counts for the daily tasks) or save the picture to the album for a video.
// A tap on the background shows the picture alone (the controls and the banner move away) and
// back. Share and Close both leave by loading chapter play again.
class ShareDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "ShareDialog";
    static constexpr const char* kPlayScene = "Main";
    static constexpr int kPieceCount = 4;
    static constexpr int kShuffleSwaps = 8;
    static constexpr float kOpenStartScale = 0.6f;
    static constexpr float kOpenSeconds = 2.0f;
    static constexpr float kTipSeconds = 2.0f;
    static constexpr float kViewShift = 200.0f;
    static constexpr float kViewSeconds = 0.5f;
    static constexpr float kDimmedAlpha = 0.5f;
    static constexpr float kPieceRestScale = 0.42f;
    // Text ids and keys.
    static constexpr int kTipTextId = 69;         // "Saved to your album!"
    static constexpr int kPanelTitleTextId = 67;  // "Chapter picture"
    static constexpr int kPanelTipTextId = 68;    // "Watch a short video to save ..."
    static constexpr const char* kShareTextKey = "down_6";
    static constexpr const char* kDownloadTextKey = "down_7";
    static constexpr const char* kDragTipsTextKey = "down_5";

    // Back taps the close button once it shows (the open panel's close first).
    Button* BackButton() const override;

    Button* BtBg = nullptr;
    std::array<Image*, 2> ShareImages{};      // "ShareImage0": the puzzle's picture; 1: behind
    std::array<Node*, kPieceCount> Covers{};  // over the quarters not yet placed
    std::array<Node*, kPieceCount> PuzzleImages{};   // "Placed0".."Placed3": placed quarters
    std::array<Node*, kPieceCount> Places{};         // "LeftTop" ... "RightBottom": drop places
    std::array<Node*, kPieceCount> PuzzleObjects{};  // "Piece0".."Piece3": the dragged pieces
    Node* PuzzlePart = nullptr;                      // the tray with the pieces
    Text* DragTipsText = nullptr;
    Node* BottomPart = nullptr;
    Button* ShareButton = nullptr;
    Button* DownloadButton = nullptr;
    Text* ShareText = nullptr;
    Text* DownloadText = nullptr;
    Button* CloseBtn = nullptr;
    Node* TipImage = nullptr;
    Text* TipText = nullptr;
    Node* PicPanel = nullptr;
    Text* PanelTitleText = nullptr;
    Text* PanelTipText = nullptr;
    Button* BtWatch = nullptr;
    Button* BtPanelClose = nullptr;

    bool isClick = false;
    int puzzleCount = kPieceCount;
    std::string m_savePath;
    bool BtnIsHidden = false;

    void Bind(LayoutBinder& binder);
    void Start();

    void Show();
    void ShowPuzzleEvent(PuzzleType type);
    void OnClickBtShare();
    void OnClickBtnSave();
    void OnClickWath();
    void OnClickBg();
    void OnClickPanelBtClose();
    void OnClickBtClose();
    void HideTipImage();

    SharePuzzle* Piece(int index) const { return m_pieces[static_cast<size_t>(index)]; }
    const std::string& Picture() const { return m_picture; }

private:
    void SetButtonsLit(bool lit);
    void ShowTipForAWhile();
    void SavePicture();
    void LeaveToPlay();

    std::array<SharePuzzle*, kPieceCount> m_pieces{};
    std::array<Vec2, kPieceCount> m_slots{};  // the pieces' designed places in the tray
    Vec2 m_closeHome;
    Vec2 m_bottomHome;
    std::string m_picture;
    int m_nChapter = 0;
    int m_nTip = 0;  // counts the tips shown, so an older tip's timer leaves a newer one
    bool m_bLeaving = false;
};

}  // namespace manna
