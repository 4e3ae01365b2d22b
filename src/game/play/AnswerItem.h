#pragma once

#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/LayoutBinder.h"
#include "engine/TweenSystem.h"

namespace manna {

class AnswerBoard;
class BoardHost;
class Button;
class Image;
class LayoutBinder;
class Node;
class Text;

// One answer button: its text, whether it carries the right answer, the reveal flip after a
// tap, and the props (hint, delete) acting on it. Layout "AnswerItem"; the answer board
// places four of them.
class AnswerItem : public Behaviour {
public:
    static constexpr const char* kLayout = "AnswerItem";
    // The reveal: face-down wait, the half flips, then the pause before the result is told.
    static constexpr float kRevealWait = 0.15f;
    static constexpr float kHalfFlip = 0.15f;
    static constexpr float kResultWait = 0.8f;
    static constexpr float kRevealTotal = kRevealWait + 2 * kHalfFlip + kResultWait;
    static constexpr int kGuideDrawOrder = 20;
    static constexpr int kDrawOrder = 5;

    Image* ImgSelf = nullptr;
    Button* BtSelf = nullptr;
    Image* ImgHtip = nullptr;  // the highlight overlay; its node's alpha is its fade group
    Text* TextAnswer = nullptr;

    bool m_bRight = false;
    std::string m_sWord;
    bool m_bHint = false;    // a prop acted on this button: further taps are ignored
    bool m_bPicked = false;  // the player's answer to this question

    AnswerBoard* board = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();

    void Init(const std::string& sWord, bool bRight);
    void OnClickBtAnswer();
    // The hint (isRight) or delete prop on this button: paid from stock, then diamonds, then
    // the daily video allowance; end runs once it is paid.
    void HintSelf(std::function<void()> end, bool isRight);
    void HintSelfInChallenge(std::function<void()> end);
    bool CanHint(bool isRight) const { return m_bRight == isRight && !m_bHint; }
    bool CanHintInChallenge() const { return m_bRight && !m_bHint; }
    bool IsRight() const { return m_bRight; }
    void SetBtEnable(bool on);
    // Fades to white for the right answer and to half grey for the others.
    void SetItemDark();
    // The right answer shown after a miss: its face with the tick, lit by the highlight, with
    // a short pop.
    void ShowAsRight();
    void RefreshAnswerButtonShow();
    void SetInGuide(bool on);
    // Stops the reveal and the entrance of a previous question.
    void StopAnimations();

private:
    // The play screen that owns the boards; null outside one.
    BoardHost* Host();
    // The look of a used prop, and for the hint the answer itself.
    void ApplyProp(bool isRight);
    void Reveal(bool right);

    TweenId m_revealId = kNoTween;
};

template <>
inline constexpr std::string_view kBindTypeName<AnswerItem> = "AnswerItem";

}  // namespace manna
