#pragma once

#include <string>

#include "engine/Math.h"

namespace manna {

struct LevelItem;

// What the shared question and answer boards need from the play screen that owns them. The
// chapter screen and the Challenge screen implement it; the boards find it through
// their screen context, so two screens never share one.
class BoardHost {
public:
    virtual ~BoardHost() = default;
    // The question with that number of what is being played; null when there is none.
    virtual const LevelItem* QuestionAt(int order) const = 0;
    // True while the screen takes no answers (between questions).
    virtual bool IsWaiting() const { return false; }
    // An answer button was tapped (or hinted) at a world position: the screen stops its clock
    // and starts what a right answer pays.
    virtual void OnAnswer(bool right, Vec2 world) = 0;
    // The flip shows the result.
    virtual void OnAnswerShown(bool right) { (void)right; }
    // The reveal is over: the screen goes on.
    virtual void OnAnswerResult(bool right) = 0;
    // The question board shows the question's texts (its hint label, its picture).
    virtual void OnQuestionShown(const LevelItem& item) { (void)item; }
    // What is being played, named over the question (the chapter); empty for nothing.
    virtual std::string BoardTitle() const { return {}; }
    // The theme changed: the screen re-skins its boards.
    virtual void RefteshSceneThemeShow() {}
};

}  // namespace manna
