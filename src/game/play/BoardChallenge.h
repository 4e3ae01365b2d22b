#pragma once

namespace manna {

struct LevelItem;

// What the shared question and answer boards need from the Challenge when they serve its
// play screen. The chapter screen clears `active` when it starts; the Challenge screen sets
// it, so a board with no active challenge serves the chapter game.
class BoardChallenge {
public:
    static BoardChallenge* active;

    virtual ~BoardChallenge() = default;
    // The question being played.
    virtual const LevelItem* CurrentQuestion() const = 0;
    // True while the challenge screen does not take answers (between questions).
    virtual bool IsWaiting() const = 0;
    // An answer was tapped (or hinted): switch off the answer prompt, count it.
    virtual void OnAnswer(bool right) = 0;
    // The flip shows the result: the score or broken-heart animation starts.
    virtual void OnAnswerShown(bool right) = 0;
    // The reveal is over: the challenge screen goes on.
    virtual void OnAnswerResult(bool right) = 0;
};

}  // namespace manna
