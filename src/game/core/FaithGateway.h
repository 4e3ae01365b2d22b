#pragma once

namespace manna {

class Node;

// What chapter play reaches of the faith tree: the faith of a right answer, the chapters and
// props its daily tasks count, and the faith screen behind the play screen's faith button.
// The faith tree implements it and sets `instance`; without it a right answer shows
// kDefaultAnswerFaith and nothing is stored or counted.
class FaithGateway {
public:
    static inline FaithGateway* instance = nullptr;
    static constexpr int kDefaultAnswerFaith = 5;

    virtual ~FaithGateway() = default;

    // A right answer of chapter play: stores its faith in today's pops and returns it.
    virtual int AddAnswerFaith() = 0;
    // A chapter of chapter play was completed.
    virtual void CountChapter() = 0;
    // A hint or delete-answer prop was used in chapter play.
    virtual void CountProp() = 0;
    // Opens the faith screen under parent (the scene root's "Canvas" when null); fromPlay:
    // opened from chapter play rather than from the home screen.
    virtual void ShowFaithPanel(Node* parent, bool fromPlay) = 0;
    // The faith screen is open: the play screen keeps its countdown stopped.
    virtual bool InFaithPanel() const = 0;
    // The player logged in with the social network: the bind-account task can be claimed.
    virtual void SetBindSocial(bool bound) = 0;
};

}  // namespace manna
