#pragma once

#include "engine/Behaviour.h"
#include "engine/LayoutBinder.h"

namespace manna {

class Image;
class Node;
class Text;
class VerseRow;

// One question of the collection's review: where it stands in the chapter ("2_3" for level
// 2, question 3), the question (with its picture when it has one), the right answer with its
// verse reference and text, and the wrong answers. Layout "CollectQuestionItem": a card whose
// height follows its texts.
class CollectQuestionItem : public Behaviour {
public:
    static constexpr const char* kLayout = "CollectQuestionItem";

    Text* LevelText = nullptr;
    Text* QuestionText = nullptr;
    Image* QuestionImage = nullptr;
    VerseRow* Verse = nullptr;  // the right answer, its reference and its verse
    Text* RightText = nullptr;  // the verse row's answer
    Node* ImgWrong = nullptr;   // the wrong answers' mark
    Text* WrongText = nullptr;  // the other answers, joined with ";"

    void Bind(LayoutBinder& binder);
    void Start();

    // Fills the card with question (level, order) of chapter and lays it out from the top;
    // returns its height, which the card takes. 0, with the card hidden, when the content
    // has no such question.
    float InitWithData(int chapter, int level, int order);
    void Hide();

private:
    // The drawn height of text at its node's width; the node takes it.
    static float FitHeight(Text& text, float minHeight);
};

template <>
inline constexpr std::string_view kBindTypeName<CollectQuestionItem> = "CollectQuestionItem";

}  // namespace manna
