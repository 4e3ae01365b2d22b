#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "game/core/AnsweredQuestion.h"
#include "game/core/EventListener.h"
#include "game/core/Subscription.h"
#include "game/play/BoardHost.h"

namespace manna {

class AnswerBoard;
class Button;
class ChapterRewardDialog;
class FailDialog;
class GameHead;
class LayoutBinder;
class LevelCompleteDialog;
class NetworkPanel;
class NoPropDialog;
class Node;
class PropButtons;
class QuestionBoard;
class RecoveryDialog;
class RightDiamond;
class TimeCount;
struct KeyEvent;

// The chapter play screen of scene "Main": shows the questions of the current level, takes
// right and wrong answers, counts failures, asks for the in-play interstitial and hands a
// finished level to the completion dialogs. The screen always starts a level at question 1.
// Its boards, countdown, head bar and dialogs reach it through the screen context.
class MainManager : public Behaviour, public BoardHost {
public:
    static constexpr const char* kLayout = "Main";
    static constexpr const char* kSceneName = "Main";
    // Failures between two interstitial requests of the fail dialog.
    static constexpr int kFailuresPerInterstitial = 3;
    static constexpr const char* kInterstitialPlace = "chaping";
    // How long the right answer shows after a miss before the fail or recovery dialog opens.
    static constexpr float kRightAnswerSeconds = 1.2f;

    int m_nOrder = 1;             // question number being played in the current level
    int m_nWrongTimes = 0;        // failures at the current question number
    int m_nInstertitialTime = 0;  // failures since the last interstitial attempt
    // The chapter tutorial runs in this visit (a new player in chapter 1); it holds the
    // countdown until the tutorial is finished.
    bool IsGuide = false;

    Node* Canvas = nullptr;
    Node* DialogNode = nullptr;  // parent of the panels opened over the screen
    Button* FaithButton = nullptr;

    // The scene, built from its layout; null with the reason on a load error.
    static std::unique_ptr<Node> Build(std::string& error);

    void Bind(LayoutBinder& binder);
    void Start();
    bool OnKey(const KeyEvent& key) override;

    void WhenRight();
    void WhenFail();
    // The level is done: a picture piece, then the level recap, or at the chapter's last
    // level the chapter reward first (whatever the count of pieces).
    void FinishLevel();
    // After a miss: shows the question's right answer and the reference of its verse for a
    // beat, then runs then (the fail or recovery dialog). Everything the player is told about
    // the right answer is shown here.
    void RevealRightAnswer(std::function<void()> then);
    // The question being played, as the reveal and a report show it.
    AnsweredQuestion Answered() const;
    // The chapter reward of a chapter's last level; afterSkip: the level was skipped, so the
    // next chapter starts after it instead of a recap.
    void ShowChapterReward(bool afterSkip);

    // The boards' host: the questions of the current level; a tapped answer stops the
    // countdown and pays a right one (its faith and diamonds, the tutorial step); the end of
    // the reveal goes on with WhenRight or WhenFail.
    const LevelItem* QuestionAt(int order) const override;
    void OnAnswer(bool right, Vec2 world) override;
    void OnAnswerResult(bool right) override;
    void OnQuestionShown(const LevelItem& item) override;
    // "Chapter N" over the question.
    std::string BoardTitle() const override;
    // Refreshes the level label, then brings in the countdown, the answers, the question and
    // the prop buttons. isReplay shows the answers in content order.
    void Show(bool isReplay);
    void Replay() { Show(true); }
    void SetOrder(int n);
    // The fail dialog's counted interstitial: at most one per three failures and none within
    // the in-play cool-down.
    void ShowInterstitial();
    void RefteshSceneThemeShow() override;
    // The pause menu of the chapter screen (the head bar's settings button and Esc).
    void OpenSettings();
    void FloatTips(const std::string& text);
    void OnClickFaithButton();

    void OnPausePlay(int key, EventPayload* param);
    // A completed tutorial step (payload [step]): shows the next one and lifts or lowers
    // the element it is about; values without a reaction are ignored.
    void OnGuideStep(int key, EventPayload* param);

    // True while a dialog that holds the countdown is visible (fail, recovery, level
    // complete, chapter reward, and every dialog that paused play).
    bool IsCountdownHeld() const;

    // The screen's dialogs, created hidden under the scene on first use; null (logged) when
    // a layout cannot be loaded.
    FailDialog* GetFailDialog();
    RecoveryDialog* GetRecoveryDialog();
    LevelCompleteDialog* GetLevelCompleteDialog();
    ChapterRewardDialog* GetChapterRewardDialog();
    NoPropDialog* GetNoPropDialog();
    NetworkPanel* GetNetworkPanel();
    // The chapter play screen when it is the current scene; null otherwise.
    static MainManager* OfCurrentScene();

private:
    // The tutorial overlay is up and the node is not lifted above it: keys do not reach it.
    bool HiddenByGuide(const Node* node);
    template <class T>
    T* GetDialog(T*& field);
    // Runs then now, or once a question report opened from the reveal is closed, so the
    // next dialog never opens under it.
    void AfterReport(std::function<void()> then);

    FailDialog* m_dialogFail = nullptr;
    RecoveryDialog* m_dialogRecovery = nullptr;
    LevelCompleteDialog* m_dialogLevelComplete = nullptr;
    ChapterRewardDialog* m_dialogChapterReward = nullptr;
    NoPropDialog* m_dialogNoProp = nullptr;
    NetworkPanel* m_dialogNetwork = nullptr;
    Subscription m_pauseSub;
    Subscription m_guideSub;
};

}  // namespace manna
