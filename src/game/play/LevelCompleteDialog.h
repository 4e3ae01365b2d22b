#pragma once

#include <array>
#include <functional>
#include <string>

#include "game/core/DialogBase.h"
#include "game/core/EventListener.h"
#include "game/core/Subscription.h"

namespace manna {

class Button;
class DataManager;
class GoldFly;
class Image;
class Particles;
class ScrollView;
class Text;
class VerseRow;

// The end of a level: recaps the right answers of its three questions, adds the level's
// piece of the chapter picture and moves the progress cursor on. Next reloads the play
// screen (maybe after the level-end interstitial); in the alternative ad flow a video pays
// 50 diamonds. The fourth piece completes the picture and hands over to the share step.
class LevelCompleteDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "LevelCompleteDialog";
    // Enter taps BtNext; the video's diamonds land on the head bar's counter.
    Button* DefaultButton() const override { return BtNext; }
    bool ShowsBalance() const override { return true; }
    static constexpr int kPieceCount = 4;
    static constexpr int kQuestionCount = 3;
    static constexpr int kVideoDiamonds = 50;
    static constexpr const char* kVideoTextKey = "complete_6";  // "Get X diamonds"
    // The level-end interstitial follows the second level of a chapter: the cursor, already
    // advanced, then stands on level 3.
    static constexpr int kInterstitialLevel = 3;
    static constexpr const char* kInterstitialPlace = "chaping";
    static constexpr float kPieceDelay = 0.85f;
    static constexpr float kPieceStartScale = 3.0f;
    static constexpr float kPieceShrinkSeconds = 0.25f;
    static constexpr float kShareDelay = 1.5f;

    Node* ImgTitle = nullptr;
    Node* ImgBoard = nullptr;           // the recap of the right answers
    Image* ImgPic = nullptr;            // the chapter picture, dimmed where no piece is earned yet
    ScrollView* RecapScroll = nullptr;  // scrolls the rows when they are long
    std::array<VerseRow*, kQuestionCount> Rows{};     // "Row0".."Row2": answer, reference, verse
    std::array<Text*, kQuestionCount> TextAnswers{};  // the rows' answers
    std::array<Node*, kPieceCount> Pieces{};          // "Piece0".."Piece3": the earned quarters
    Button* BtNext = nullptr;
    Button* BtVideo = nullptr;
    Text* TextVideo = nullptr;     // "Get 50 diamonds"
    Node* VideoDiamond = nullptr;  // where the video reward flies from
    GoldFly* m_goldFly = nullptr;
    Particles* Particle = nullptr;

    // Runs after the fourth piece, 1.5 s after the dialog opened, and hides the dialog; set
    // by whoever provides the share dialog. While empty the player goes on with Next.
    std::function<void()> openShare;
    // The share step of every play screen, set by the feature that provides it: opens it
    // over the scene root. Used while openShare is empty.
    static inline std::function<void(Node& sceneRoot)> shareStep;
    // Counts a finished chapter for the faith tasks; may be empty.
    std::function<void()> countChapterForFaith;

    void Bind(LayoutBinder& binder);
    void Start();

    // Opens the dialog for the level just finished; bNext also advances the progress cursor
    // (the chapter reward has done it already when it opens this dialog).
    void Show(bool bNext);
    void OnClickBtNext();
    void OnClickBtVideo();
    void Hide() override;

    // The piece (0-3) that level n of a chapter adds; n counted on past 4 wraps round.
    static int PieceIndex(int level);

private:
    void OnDiamondChange(int key, EventPayload* param);
    void ShowRecap(DataManager& data);
    void ShowPieces(DataManager& data, int chapter, bool bNext);
    void AddPiece(int index);
    void SetButtonsEnabled(bool on);
    void StopVideoBreath();
    void StartVideoBreath();

    // Counts the openings, so work left from an earlier one does nothing.
    int m_nOpening = 0;
    int m_nChapter = 0;  // the chapter whose picture is shown
    int m_nLevel = 0;    // the level recapped, whose piece is added
    float m_fNextX = 0;  // designed place of Next, beside the video button
    bool m_bLeaving = false;
    Subscription m_diamondSub;
};

}  // namespace manna
