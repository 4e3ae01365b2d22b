#pragma once

#include <functional>

#include "engine/Behaviour.h"
#include "engine/LayoutBinder.h"
#include "engine/Math.h"
#include "game/core/AnsweredQuestion.h"

namespace manna {

class Button;
class Image;
class Node;
class Text;

// The verse behind an answer, one piece for every mode: on a reveal the reference line
// ("Genesis 1:1") with a flag to report the question, in a recap a row with the right
// answer, its reference and the verse text. Layout "VerseRow", placed as a template.
class VerseRow : public Behaviour {
public:
    static constexpr const char* kLayout = "VerseRow";

    Image* ImgPill = nullptr;  // the reveal line's backing
    Node* ImgTick = nullptr;   // a recap row's mark
    Text* TextAnswer = nullptr;
    Text* TextRef = nullptr;
    Text* TextVerse = nullptr;
    Button* BtReport = nullptr;

    // What the flag does with the row's question; by default it opens the report dialog over
    // the row's screen.
    std::function<void(const AnsweredQuestion&)> onReport;

    void Bind(LayoutBinder& binder);
    void Start();

    // The reveal line: the question's reference on its pill and the flag. A question that
    // cites no reference shows the flag alone.
    void ShowReference(const AnsweredQuestion& question);
    // A recap row: the tick, the right answer, the reference and the verse text of the
    // current language (no verse line when the verse file has none), laid out from the top.
    // Returns the row's height, which the row's node takes.
    float ShowRecap(const AnsweredQuestion& question);
    void Hide();

    const AnsweredQuestion& Question() const { return m_question; }

    // The verse text of ref in the current language; empty when there is none.
    static std::string VerseOf(const std::string& ref);

private:
    void OnClickBtReport();
    // The drawn height of the verse text at the row's width.
    float VerseHeight() const;

    AnsweredQuestion m_question;
    float m_fRevealWidth = 0;  // the pill's designed width
    Color m_recapRefColor;     // the reference's colour on a recap card
};

template <>
inline constexpr std::string_view kBindTypeName<VerseRow> = "VerseRow";

}  // namespace manna
