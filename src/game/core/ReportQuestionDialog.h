#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/AnsweredQuestion.h"
#include "game/core/DialogBase.h"
#include "game/core/QuestionReports.h"

namespace manna {

class Button;
class InputField;
class Text;

// Report a question, from the flag of any reveal or recap: the player picks what is wrong
// (the answer, unclear, a typo), may add a note, and Send appends the report to the
// reports file. Once it is saved the dialog offers to mail it to the studio as well, with the
// question filled in. A report that cannot be saved leaves the form as it was, with a tip.
// The countdown of a play screen waits while the dialog is open.
class ReportQuestionDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "ReportQuestionDialog";
    static constexpr int kReasonCount = 3;
    static constexpr const char* kTitleKey = "report_1";
    static constexpr const char* kWhatKey = "report_2";
    static constexpr const char* kReasonKeys[kReasonCount] = {"report_3", "report_4", "report_5"};
    static constexpr const char* kNoteKey = "report_6";
    static constexpr const char* kSendKey = "report_7";
    static constexpr const char* kSentKey = "report_8";
    static constexpr const char* kMailKey = "report_9";
    static constexpr const char* kDoneKey = "report_10";
    static constexpr const char* kFailedKey = "report_11";

    Button* BackButton() const override { return BtClose; }
    Button* DefaultButton() const override;

    Text* TextTitle = nullptr;
    Text* TextQuestion = nullptr;
    Node* FormPart = nullptr;
    Text* TextWhat = nullptr;
    std::array<Button*, kReasonCount> BtReasons{};    // "BtReason0".."BtReason2"
    std::array<Text*, kReasonCount> TextReasons{};    // "TextReason0".."TextReason2"
    std::array<Node*, kReasonCount> ReasonChooses{};  // "ReasonChoose0".."ReasonChoose2"
    InputField* NoteInput = nullptr;
    Button* BtSend = nullptr;
    Text* TextSend = nullptr;
    Node* SentPart = nullptr;
    Text* TextSent = nullptr;
    Button* BtMail = nullptr;
    Text* TextMail = nullptr;
    Button* BtDone = nullptr;
    Text* TextDone = nullptr;
    Button* BtClose = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();

    // Opens the form for question: the first reason chosen, no note.
    void Show(const AnsweredQuestion& question);
    void OnClickBtReason(int index);
    // Saves the report; on success shows the thanks and the mail offer.
    void OnClickBtSend();
    // Hands the saved report to the mail program and closes.
    void OnClickBtMail();
    void OnClickBtClose();
    void Hide() override;

    // Runs fn once the dialog is closed; at once when it is not open.
    void WhenClosed(std::function<void()> fn);

    ReportReason Reason() const { return m_reason; }
    const AnsweredQuestion& Question() const { return m_question; }
    // The report saved by this opening, if any.
    const std::optional<QuestionReports::Report>& Sent() const { return m_sent; }

private:
    AnsweredQuestion m_question;
    ReportReason m_reason = ReportReason::WrongAnswer;
    std::optional<QuestionReports::Report> m_sent;
    std::vector<std::function<void()>> m_whenClosed;
};

}  // namespace manna
