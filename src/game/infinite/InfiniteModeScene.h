#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/TweenSystem.h"
#include "game/core/EventListener.h"
#include "game/core/Subscription.h"

namespace manna {

class AnimationPlayer;
class Button;
class GameHead;
class Image;
class InfiniteAccountPanel;
class InfiniteAddLifePanel;
class InfiniteManager;
class InfiniteTime;
class LayoutBinder;
class Node;
class Text;
struct InfiniteLevelItem;
struct KeyEvent;

// The Infinite play screen of scene "Infinite": one endless game of true-or-false
// statements. A right answer scores 30 points plus 10 for each right answer before it in a
// row, adds time to the bar and pays the 2 to 5 diamonds the statement shows; a wrong one
// breaks the streak and costs 2 seconds. The drops buy extra time, a hint (the statement
// answered right) or a skip. When the lives run out the extra-life offer comes once a game,
// then the final panel. A new game reloads the scene.
class InfiniteModeScene : public Behaviour {
public:
    static constexpr const char* kLayout = "Infinite";
    static constexpr const char* kSceneName = "Infinite";
    static constexpr int kDiamondIcons = 5;
    static constexpr int kMinDiamond = 2;
    static constexpr int kMaxDiamond = 5;
    static constexpr int kBaseScore = 30;
    static constexpr int kStreakScore = 10;
    // How long the marks and faces show before the next statement folds in.
    static constexpr float kNextDelay = 0.55f;
    static constexpr float kFlySeconds = 0.5f;
    // The drops, left to right: their goods ids.
    static constexpr int kDrops = 3;
    static constexpr std::array<int, kDrops> kDropKinds{1001, 1002, 1003};

    enum class Face { Neutral = 0, Right = 1, Wrong = 2 };

    Node* Canvas = nullptr;
    Node* DialogNode = nullptr;
    Node* QuestionPart = nullptr;
    Text* QuestionText = nullptr;
    Node* AnswerPart = nullptr;
    Button* BtTrue = nullptr;
    Button* BtFalse = nullptr;
    Text* TextTrue = nullptr;
    Text* TextFalse = nullptr;
    // Faces of the True (0) and False (1) buttons.
    std::array<Image*, 2> AnswerImages{};
    std::array<std::string, 3> AnswerSprites{"themes/btn1_normal.svg", "themes/btn1_right.svg",
                                             "themes/btn1_wrong.svg"};
    AnimationPlayer* AnswerTrueObject = nullptr;   // the tick, "duihao"
    AnimationPlayer* AnswerFalseObject = nullptr;  // the cross, "cuohao"
    std::array<Image*, kDiamondIcons> DiamondImages{};
    std::array<std::string, 2> DiamondSprites{"icons/diamond.svg", "infinite/diamond_dim.svg"};
    std::array<Node*, kDiamondIcons> FlyDiamonds{};
    Node* DropPart = nullptr;
    std::array<Button*, kDrops> DropButtons{};
    std::array<Node*, kDrops> DropPrices{};
    std::array<Text*, kDrops> DropPriceTexts{};
    std::array<Node*, kDrops> DropCounts{};
    std::array<Text*, kDrops> DropCountTexts{};

    // The game.
    const InfiniteLevelItem* currentLevelItem = nullptr;
    bool CurrentAnswer = false;
    int CurrentScoreCount = 0;
    int CurrentDiamondCount = 0;
    int ScoreAddNumber = 0;  // right answers in a row
    bool AnswerIsClick = false;
    int CurrentDiamond = kMinDiamond;
    bool isAddLife = false;
    bool GameIsOver = false;

    static std::unique_ptr<Node> Build(std::string& error);

    InfiniteModeScene();
    ~InfiniteModeScene() override;

    void Bind(LayoutBinder& binder);
    void Start();
    bool OnKey(const KeyEvent& key) override;

    void OnAnswerTrueButtonClick() { Answer(true); }
    void OnAnswerFalseButtonClick() { Answer(false); }
    void OnDropAddTimeButtonCilck();
    void OnDropHintButtonCilck();
    void OnDropPassLevelButtonCilck();

    // The bar's last life is gone: the extra-life offer the first time in a game, else the
    // final panel.
    void TimeOverEvent();
    // The extra life was paid: one more life, the streak starts again.
    void AddLifeEvent();
    // The final panel with this game's score and diamonds.
    void ShowAccountPanel();
    // The next statement: drawn at once, shown after the marks.
    void RefreshQuestionEvent();
    void AddDiamon();
    void InitDropCount();
    void PlayAnswerState(AnimationPlayer* stateobject, const std::string& playname);
    // Pause menu of this screen (the head bar's settings button and Esc).
    void OpenSettings();

    // The button that answers the statement on show right (wrong when right is false).
    Button* AnswerButton(bool right) const;
    InfiniteManager& Manager() { return *manager_; }
    InfiniteTime* Timer();
    InfiniteAddLifePanel* GetAddLifePanel();
    InfiniteAccountPanel* GetAccountPanel();

private:
    void Answer(bool value);
    // Score and streak of a right answer (or a hint).
    void ScoreRight();
    void SetFace(int button, Face face);
    void LightDiamonds();
    void ShowEntrance();
    void OnPausePlay(int key, EventPayload* param);
    GameHead* Head();

    std::unique_ptr<InfiniteManager> manager_;
    InfiniteAddLifePanel* m_InfiniteAddLifePanel = nullptr;
    InfiniteAccountPanel* m_InfiniteAccountPanel = nullptr;
    // The bar has started; pauses before that leave it waiting.
    bool m_bStarted = false;
    float m_fTextScale = 1;
    TweenId m_refreshId = kNoTween;
    Subscription m_pauseSub;
};

}  // namespace manna
