#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/KeyEvent.h"
#include "engine/Math.h"

namespace manna {

class AnswerItem;
class LayoutBinder;
struct LevelItem;

// Sprite kinds of an answer button, per button theme.
enum class ButtonType { Normal = 0, Between = 1, Light = 2, Right = 3, Wrong = 4 };

// The answer buttons of a play screen: lays out two to four answers, shuffles them and runs
// the reveal. Shared by the chapter game and the Challenge.
class AnswerBoard : public Behaviour {
public:
    static constexpr const char* kLayout = "AnswerBoard";

    std::vector<AnswerItem*> AnswerList;
    std::vector<Vec2> AnswerPosList;
    const LevelItem* m_itemLevel = nullptr;
    // The answers' text size of the layout, and the one the current question uses.
    int m_nBaseTextSize = 0;
    int m_nTextSize = 0;

    void Bind(LayoutBinder& binder);
    void Start();

    void Show(float fDelayTime, int nOrder, bool isReply);
    // The hint (isRight) or delete-answer prop on the first active button whose answer is
    // right (wrong) and that no prop has touched; nothing when there is none or while the
    // buttons are locked by an answer. end runs when the prop was paid.
    void Hint(std::function<void()> end, bool isRight);
    void HintInChallenge(std::function<void()> end);
    void SetAllAnswerClock();
    void SetAllWrongDark();
    // After a miss (a wrong answer or the time running out): the buttons lock, the right
    // answer lights up with its tick, the player's wrong pick stays marked wrong and the
    // other answers dim.
    void ShowRightAnswer();
    void SetInGuide(bool on);
    void RefreshAnswerShow();
    // The visible answer buttons in screen order, from the top.
    std::vector<AnswerItem*> ShownInScreenOrder() const;
    // The button the key 1 to 4 answers with (in screen order); null for another key or
    // when fewer answers show.
    AnswerItem* AnswerForKey(Key key) const;
    std::string GetAnswerButtonSprite(ButtonType type) const;

private:
    // Gives the shown answers their one shared text size.
    void FitAnswerTexts(const std::vector<std::string>& answers);
};

}  // namespace manna
