/*
 * Shows an answered question in one of two looks built from the same nodes: a centred reference on
 * a pill, or a recap row with answer, reference and verse. Each Show method sets the visibility,
 * alignment, colour and positions it needs, so a row can change from one look to the other. Both
 * store the question first, because the report flag hands over whatever was shown last. Start must
 * run before either, since it saves the designed values they restore.
 */
#include "game/core/VerseRow.h"

#include <algorithm>
#include <cmath>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/TextRenderer.h"
#include "game/core/CoreDialogs.h"
#include "game/core/GameUi.h"
#include "game/core/LanguageManager.h"
#include "game/core/ReportQuestionDialog.h"

namespace manna {

namespace {

// A recap row, from the top: the answer line, the reference line, the verse, a gap.
constexpr float kAnswerLine = 38.0f;
constexpr float kRefLine = 28.0f;
constexpr float kRowGap = 14.0f;
// The verse's line height when no text renderer measures it (a bare test world).
constexpr float kVerseLineGuess = 26.0f;
constexpr float kVerseCharsPerLineGuess = 42.0f;
// The reveal pill: the reference's room either side of it.
constexpr float kPillPadding = 36.0f;
constexpr float kPillMinWidth = 160.0f;
// The reference on the reveal's dark pill: the gold of the dialog titles.
constexpr Color kRevealRefColor{243, 210, 122, 255};

}  // namespace

void VerseRow::Bind(LayoutBinder& binder) {
    MANNA_BIND(binder, ImgPill);
    MANNA_BIND(binder, ImgTick);
    MANNA_BIND(binder, TextAnswer);
    MANNA_BIND(binder, TextRef);
    MANNA_BIND(binder, TextVerse);
    MANNA_BIND(binder, BtReport);
}

void VerseRow::Start() {
    BtReport->onClick = [this] { OnClickBtReport(); };
    // ShowReference overwrites the pill's width and the reference's colour, so the designed values
    // are saved before the first call.
    m_fRevealWidth = ImgPill->GetNode()->size.x;
    m_recapRefColor = TextRef->color;
}

std::string VerseRow::VerseOf(const std::string& ref) {
    if (ref.empty() || !LanguageManager::instance) {
        return {};
    }
    return LanguageManager::instance->GetVerses().Find(ref);
}

// The pill takes the measured width of the reference, within limits. Without a citation or a text
// renderer it keeps the designed width.
void VerseRow::ShowReference(const AnsweredQuestion& question) {
    m_question = question;
    Node* self = GetNode();
    self->SetActive(true);
    ImgTick->SetActive(false);
    TextAnswer->GetNode()->SetActive(false);
    TextVerse->GetNode()->SetActive(false);
    bool cited = !question.ref.empty();
    Node* pill = ImgPill->GetNode();
    pill->SetActive(cited);
    Node* ref = TextRef->GetNode();
    ref->SetActive(cited);
    TextRef->text = question.ref;
    TextRef->hAlign = HAlign::Center;
    TextRef->color = kRevealRefColor;
    ref->position = {0, 0};
    // The pill fits the reference, and the flag sits just right of it.
    float width = m_fRevealWidth;
    if (TextRenderer* texts = Engine::instance ? Engine::instance->Texts() : nullptr;
        cited && texts) {
        // Measuring a copy with wrapping and best fit off gives the natural one-line width and
        // leaves the label's own settings alone.
        Text probe = *TextRef;
        probe.wrap = false;
        probe.bestFit = false;
        // A reference 100 wide gives 100 + 2 * 36 = 172, and the label then gets 172 - 36 = 136;
        // one 60 wide gives 132 and is raised to 160. The designed width is the upper limit, so it
        // must not be below kPillMinWidth.
        width = std::clamp(texts->Measure(probe, 0).x + 2 * kPillPadding, kPillMinWidth,
                           m_fRevealWidth);
    }
    pill->size.x = width;
    ref->size.x = width - kPillPadding;
    Node* flag = BtReport->GetNode();
    // Positions are node centres, so the flag moves out by half the pill plus half its own scaled
    // width: 86 + 20 = 106 for a pill of 172 and a flag of 40. With no pill it takes the centre
    // itself.
    flag->position = {cited ? width / 2 + flag->size.x * flag->scale.x / 2 : 0.0f, 0};
}

float VerseRow::VerseHeight() const {
    const Node* verse = TextVerse->GetNode();
    if (TextVerse->text.empty()) {
        return 0;
    }
    if (TextRenderer* texts = Engine::instance ? Engine::instance->Texts() : nullptr) {
        // The copy wraps at the verse node's width with best fit off, so the text keeps its size
        // and the row grows instead.
        Text probe = *TextVerse;
        probe.bestFit = false;
        probe.wrap = true;
        return texts->Measure(probe, verse->size.x).y;
    }
    // A text of 100 bytes gives 100 / 42 = 2.4, rounded up to 3 lines, so 78 high.
    float lines = std::ceil(static_cast<float>(TextVerse->text.size()) / kVerseCharsPerLineGuess);
    return lines * kVerseLineGuess;
}

float VerseRow::ShowRecap(const AnsweredQuestion& question) {
    m_question = question;
    Node* self = GetNode();
    self->SetActive(true);
    ImgPill->GetNode()->SetActive(false);
    TextAnswer->text = question.answer;
    TextRef->text = question.ref;
    TextRef->hAlign = HAlign::Left;
    TextRef->color = m_recapRefColor;
    TextVerse->text = VerseOf(question.ref);
    bool cited = !question.ref.empty();
    bool verse = !TextVerse->text.empty();
    // VerseHeight reads TextVerse->text, so the verse must be set before this call.
    float verseHeight = VerseHeight();
    // With a reference and a verse 78 high the row is 38 + 28 + 78 + 14 = 158. Its top is then 79,
    // and the centres lie at 60 for the answer, 27 for the reference and -26 for the verse, whose
    // lower edge at -65 leaves the gap of 14.
    float height = kAnswerLine + (cited ? kRefLine : 0) + verseHeight + kRowGap;
    self->size.y = height;

    // Laid out from the row's top edge (y up).
    float top = height / 2;
    Node* answer = TextAnswer->GetNode();
    answer->SetActive(true);
    answer->position.y = top - kAnswerLine / 2;
    ImgTick->SetActive(true);
    ImgTick->position.y = answer->position.y;
    Node* flag = BtReport->GetNode();
    flag->position = {self->size.x / 2 - flag->size.x * flag->scale.x / 2, answer->position.y};
    Node* ref = TextRef->GetNode();
    ref->SetActive(cited);
    ref->size.x = answer->size.x;
    ref->position = {answer->position.x, top - kAnswerLine - kRefLine / 2};
    Node* verseNode = TextVerse->GetNode();
    verseNode->SetActive(verse);
    verseNode->size.y = verseHeight;
    verseNode->position.y = top - kAnswerLine - (cited ? kRefLine : 0) - verseHeight / 2;
    return height;
}

void VerseRow::Hide() {
    GetNode()->SetActive(false);
}

void VerseRow::OnClickBtReport() {
    GameUi::PlayClick();
    // A set onReport replaces the dialog altogether.
    if (onReport) {
        onReport(m_question);
        return;
    }
    Node* root = GetNode()->Root();
    if (ReportQuestionDialog* dialog = CoreDialogs::FindOrCreate<ReportQuestionDialog>(*root)) {
        dialog->Show(m_question);
    }
}

}  // namespace manna
