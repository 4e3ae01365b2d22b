#pragma once

#include <vector>

#include "game/core/DialogBase.h"

namespace manna {

class Button;
class CollectQuestionItem;
class Node;
class ScrollView;
class Text;

// The review of one chapter of the collection: every question the player has reached, in
// play order (level 1 question 1, level 1 question 2, ...), each with its answers and its
// verse. Layout "CollectQuestionPanel": one row per question of a chapter, "Item0".."Item11",
// stacked in a scrolling list.
class CollectQuestionPanel : public DialogBase {
public:
    static constexpr const char* kLayout = "CollectQuestionPanel";
    static constexpr const char* kItemPrefix = "Item";
    static constexpr const char* kEmptyTextKey = "collect_7";
    Button* BackButton() const override { return BtClose; }

    Text* TitleText = nullptr;
    // The column headers: level, question, answer, wrong.
    Text* LevelText = nullptr;
    Text* QuestionText = nullptr;
    Text* RightText = nullptr;
    Text* WrongText = nullptr;
    ScrollView* QuestionScroll = nullptr;
    Text* TextEmpty = nullptr;  // what an empty review says
    Button* BtClose = nullptr;
    std::vector<CollectQuestionItem*> items;

    void Bind(LayoutBinder& binder);
    void Start();

    // Fills the review with the questions of chapter reached so far.
    void InitWithData(int chapterId);
    // InitWithData, then opens the panel.
    void Show(int chapterId);
    void OnClickClose();

    // The rows shown by the last InitWithData.
    int ShownCount() const { return m_nShown; }

private:
    void MakeItems();

    int m_nShown = 0;
};

}  // namespace manna
