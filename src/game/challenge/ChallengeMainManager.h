#pragma once

#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "game/core/EventListener.h"
#include "game/core/LevelItem.h"
#include "game/core/Subscription.h"
#include "game/play/BoardHost.h"

namespace manna {

class Button;
class ChallengeResultDialog;
class Image;
class LayoutBinder;
class Node;
class Text;
struct KeyEvent;

// The play screen of scene "Challenge": after a 5 s lead-in a 180 s clock (never past the
// round's closing time), one question after another from ChallengeManager's draw, 5 points a
// right answer, a heart a wrong one, two prompts a game. The game ends when the time is up,
// when a wrong answer leaves no heart or on Back, and the result dialog takes the player
// home. The shared question and answer boards serve it through BoardHost.
class ChallengeMainManager : public Behaviour, public BoardHost {
public:
    static constexpr const char* kLayout = "Challenge";
    static constexpr const char* kSceneName = "Challenge";
    static constexpr float kLeadInSeconds = 5.0f;
    static constexpr int kWarningSecond = 5;
    static constexpr float kBoardDelay = 0.25f;
    static constexpr float kFirstAnswersDelay = 2.0f;
    static constexpr float kPromptEffectSeconds = 0.5f;
    // The broken heart's halves rest here (local pixels of the heart badge).
    static constexpr Vec2 kLeftHeartPos{-50, 3};
    static constexpr Vec2 kRightHeartPos{-27, 3};

    enum class GameStatus { Waiting = 0, Running = 1, Finished = 2 };

    Node* Canvas = nullptr;
    Node* DialogNode = nullptr;
    Node* ImageHeartBg = nullptr;
    Text* TextHeart = nullptr;
    Node* LeftHeart = nullptr;
    Node* RightHeart = nullptr;
    Text* TextTime = nullptr;
    Button* BtnTheme = nullptr;
    Button* BtnPrompt = nullptr;
    Node* PromptBtnEft = nullptr;
    Text* TextPrompt = nullptr;
    Text* TextPromptCost = nullptr;
    Text* TextFlyScore = nullptr;
    Node* ImageScoreBg = nullptr;
    Text* TextScore = nullptr;
    Node* ImageWarning = nullptr;
    std::string PromptDisabledSprite = "shape:button_grey";

    bool PromptEnabled = true;
    int m_cdTime = 0;
    float m_oneTime = 0;
    GameStatus m_gameStatus = GameStatus::Waiting;
    Vec2 ImageScoreBgPos;
    bool PromptClicked = false;

    static std::unique_ptr<Node> Build(std::string& error);

    void Bind(LayoutBinder& binder);
    void Start();
    void Update(float dt, float unscaledDt) override;
    bool OnKey(const KeyEvent& key) override;

    // The boards' host: the question on show; a tap (or a prompt) scores or costs a heart at
    // once and draws the next question; the flip starts the score flight or the broken
    // heart; the end of the reveal goes on with WhenResult.
    const LevelItem* QuestionAt(int order) const override;
    bool IsWaiting() const override { return m_gameStatus == GameStatus::Waiting; }
    void OnAnswer(bool right, Vec2 world) override;
    void OnAnswerShown(bool right) override;
    void OnAnswerResult(bool right) override;
    std::string BoardTitle() const override;
    void RefteshSceneThemeShow() override;

    // After an answer: the next question, or the end when a wrong answer left no heart (a
    // wrong answer first shows the right one).
    void WhenResult(bool isRight);
    // The next question on the boards and the prompt button back for it.
    void Show();
    void ShowScoreAnimation(Vec2 world);
    void HeartBroken();
    void OnClickProp();
    void OnClickBtnTheme();
    // The end of the game: the clock stops and the result dialog opens. Once only.
    void FinishLevel();
    void OnHeartOrScoreChange(int key, EventPayload* param);

    ChallengeResultDialog* GetResultDialog();

private:
    void StartClock();
    void ShowPromptLabel();
    void SetPromptButton(bool on);
    void Entrance();
    void FlashWarning();
    // Back through the head bar: ends the game once the clock runs.
    void OnBack();

    LevelItem m_shownItem;
    int m_nOrder = 0;
    Vec2 m_answerWorld;
    std::string m_promptSprite;
    ChallengeResultDialog* m_dialogResult = nullptr;
    Subscription m_heartSub;
    Subscription m_scoreSub;
};

}  // namespace manna
