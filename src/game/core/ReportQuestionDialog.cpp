/*
 * Lets the player report a question, in a dialog with two parts of which one is active at a time.
 * Show resets everything and opens the form, OnClickBtSend saves the report and switches to the
 * sent part, and from there the player can mail the same report or finish. The buttons that close
 * the dialog all go through Hide, which undoes the pause set by Show and then runs the callbacks
 * queued by WhenClosed.
 */
#include "game/core/ReportQuestionDialog.h"

#include <utility>

#include "engine/Button.h"
#include "engine/InputField.h"
#include "engine/LayoutBinder.h"
#include "engine/Text.h"
#include "game/core/AppLinks.h"
#include "game/core/CoreDialogs.h"
#include "game/core/GameUi.h"
#include "game/core/TipsFloatDialog.h"

namespace manna {

void ReportQuestionDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TextTitle);
    MANNA_BIND(binder, TextQuestion);
    MANNA_BIND(binder, FormPart);
    MANNA_BIND(binder, TextWhat);
    // Layout names carry the index, from BtReason0 upwards, so the layout needs one numbered set
    // for each reason.
    for (int k = 0; k < kReasonCount; ++k) {
        auto i = static_cast<size_t>(k);
        binder.Bind(BtReasons[i], "BtReason" + std::to_string(k));
        binder.Bind(TextReasons[i], "TextReason" + std::to_string(k));
        binder.Bind(ReasonChooses[i], "ReasonChoose" + std::to_string(k));
    }
    MANNA_BIND(binder, NoteInput);
    MANNA_BIND(binder, BtSend);
    MANNA_BIND(binder, TextSend);
    MANNA_BIND(binder, SentPart);
    MANNA_BIND(binder, TextSent);
    MANNA_BIND(binder, BtMail);
    MANNA_BIND(binder, TextMail);
    MANNA_BIND(binder, BtDone);
    MANNA_BIND(binder, TextDone);
    MANNA_BIND(binder, BtClose);
}

void ReportQuestionDialog::Start() {
    for (int k = 0; k < kReasonCount; ++k) {
        BtReasons[static_cast<size_t>(k)]->onClick = [this, k] { OnClickBtReason(k); };
    }
    BtSend->onClick = [this] { OnClickBtSend(); };
    BtMail->onClick = [this] { OnClickBtMail(); };
    BtDone->onClick = [this] { OnClickBtClose(); };
    BtClose->onClick = [this] { OnClickBtClose(); };
}

// Follows the visible part: Send while the form is up, Done once the report is saved.
Button* ReportQuestionDialog::DefaultButton() const {
    return SentPart->IsActiveSelf() ? BtDone : BtSend;
}

void ReportQuestionDialog::Show(const AnsweredQuestion& question) {
    m_question = question;
    // Clears the report of an earlier showing, so Mail cannot send it for this question.
    m_sent.reset();
    TextTitle->text = GameUi::TextByKey(kTitleKey);
    TextWhat->text = GameUi::TextByKey(kWhatKey);
    for (int k = 0; k < kReasonCount; ++k) {
        TextReasons[static_cast<size_t>(k)]->text =
            GameUi::TextByKey(kReasonKeys[static_cast<size_t>(k)]);
    }
    TextSend->text = GameUi::TextByKey(kSendKey);
    TextSent->text = GameUi::TextByKey(kSentKey);
    TextMail->text = GameUi::TextByKey(kMailKey);
    TextDone->text = GameUi::TextByKey(kDoneKey);
    TextQuestion->text = question.question;
    NoteInput->placeholder = GameUi::TextByKey(kNoteKey);
    NoteInput->EndEdit();
    NoteInput->SetText("");
    NoteInput->Refresh();
    // Goes through the click handler so that m_reason and the check marks are reset together; that
    // handler plays no sound.
    OnClickBtReason(static_cast<int>(ReportReason::WrongAnswer));
    FormPart->SetActive(true);
    SentPart->SetActive(false);
    BtSend->interactable = true;
    ShowPanelEvent();
    // Paired with SetPlayPaused(false) in Hide, so closing has to go through Hide for play to
    // resume.
    SetPlayPaused(true);
}

void ReportQuestionDialog::OnClickBtReason(int index) {
    if (index < 0 || index >= kReasonCount) {
        return;
    }
    // The button index is the enum value: 0 is WrongAnswer, 1 Unclear, 2 Typo. Reordering the enum
    // means reordering kReasonKeys and the layout's buttons as well.
    m_reason = static_cast<ReportReason>(index);
    for (int k = 0; k < kReasonCount; ++k) {
        ReasonChooses[static_cast<size_t>(k)]->SetActive(k == index);
    }
}

void ReportQuestionDialog::OnClickBtSend() {
    GameUi::PlayClick();
    NoteInput->EndEdit();
    QuestionReports* reports = QuestionReports::instance;
    // A missing QuestionReports ends in the same failure tip as a failed write.
    if (reports) {
        QuestionReports::Report report = reports->Make(m_question, m_reason, NoteInput->text);
        if (reports->Append(report)) {
            // Kept only after the write succeeded, so the mail carries the very report that was
            // saved, with the same time.
            m_sent = std::move(report);
            FormPart->SetActive(false);
            SentPart->SetActive(true);
            return;
        }
    }
    // The form keeps the reason and the note, so Send can simply be tried again.
    if (TipsFloatDialog* tips = CoreDialogs::FindOrCreate<TipsFloatDialog>(*GetNode()->Root())) {
        tips->FloatTip(GameUi::TextByKey(kFailedKey));
    }
}

void ReportQuestionDialog::OnClickBtMail() {
    GameUi::PlayClick();
    if (m_sent) {
        AppLinks::OpenQuestionReportMail(*m_sent);
    }
    Hide();
}

void ReportQuestionDialog::OnClickBtClose() {
    GameUi::PlayClick();
    Hide();
}

void ReportQuestionDialog::Hide() {
    NoteInput->EndEdit();
    DialogBase::Hide();
    SetPlayPaused(false);
    // The callbacks are moved to a local list first, since one of them may show this dialog again
    // and queue another; adding to the vector being looped over could invalidate the loop. They
    // run last, with the dialog hidden and the pause lifted.
    std::vector<std::function<void()>> waiting = std::move(m_whenClosed);
    m_whenClosed.clear();
    for (auto& fn : waiting) {
        fn();
    }
}

// Runs fn at once when the dialog is not shown, otherwise queues it for the next Hide, where
// callbacks run once in the order they were added. An empty function is ignored, as calling it
// would throw.
void ReportQuestionDialog::WhenClosed(std::function<void()> fn) {
    if (!fn) {
        return;
    }
    if (!IsShown()) {
        fn();
        return;
    }
    m_whenClosed.push_back(std::move(fn));
}

}  // namespace manna
