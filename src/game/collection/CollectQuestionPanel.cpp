/*
 * Lists the questions the player has reached in one chapter as a scrolling stack of cards. Show
 * fills the panel before opening it: InitWithData has MakeItems build the cards on first use,
 * fills or hides each one, and stacks them by the heights they return. The cards are kept and
 * refilled for the next chapter shown.
 */
#include "game/collection/CollectQuestionPanel.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/Button.h"
#include "engine/LayoutBinder.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/ScreenContext.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "game/collection/CollectQuestionItem.h"
#include "game/collection/CollectionManager.h"
#include "game/core/DataManager.h"
#include "game/core/GameUi.h"
#include "platform/Log.h"

namespace manna {

namespace {

constexpr int kChapterTextId = 71;  // "Chapter "
// Column header texts: "Level", "Question", "Answer", "Wrong!".
constexpr std::array<int, 4> kHeaderTextIds = {0, 72, 73, 16};
constexpr float kRowGap = 12.0f;
constexpr int kRowCount =
    CollectionManager::kQuestionsPerLevel * CollectionManager::kLevelsPerChapter;

}  // namespace

void CollectQuestionPanel::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TitleText);
    MANNA_BIND(binder, LevelText);
    MANNA_BIND(binder, QuestionText);
    MANNA_BIND(binder, RightText);
    MANNA_BIND(binder, WrongText);
    MANNA_BIND(binder, QuestionScroll);
    MANNA_BIND(binder, TextEmpty);
    MANNA_BIND(binder, BtClose);
}

void CollectQuestionPanel::Start() {
    BtClose->onClick = [this] { OnClickClose(); };
    // Same order as kHeaderTextIds, since the loop pairs header and text id by index.
    std::array<Text*, 4> headers = {LevelText, QuestionText, RightText, WrongText};
    for (size_t k = 0; k < headers.size(); ++k) {
        headers[k]->text = GameUi::TextById(kHeaderTextIds[k]);
    }
}

// Works only while items is empty. It stops at the first card that cannot be built and keeps those
// before it, so items can hold fewer than kRowCount and the layout must go by items.size().
void CollectQuestionPanel::MakeItems() {
    Node* content = QuestionScroll->content.Get();
    if (!items.empty() || !content) {
        return;
    }
    for (int k = 0; k < kRowCount; ++k) {
        LayoutLoader::Result row =
            LayoutLoader::instance->Instantiate(CollectQuestionItem::kLayout);
        if (!row) {
            Log::Error("CollectQuestionPanel:InitWithData", row.error);
            return;
        }
        CollectQuestionItem* item = row.root->Get<CollectQuestionItem>();
        if (!item) {
            return;
        }
        row.root->SetName(kItemPrefix + std::to_string(k));
        Node& added = content->AddChild(std::move(row.root));
        if (ScreenContext* screen = ScreenContext::Of(*GetNode())) {
            screen->Adopt(added);
        }
        items.push_back(item);
    }
}

void CollectQuestionPanel::InitWithData(int chapterId) {
    const DataManager& data = *DataManager::instance;
    TitleText->text = GameUi::TextById(kChapterTextId) + std::to_string(chapterId);
    MakeItems();
    int chapter = data.CurrentChapter();
    int level = data.CurrentLevel();
    int order = data.CurrentOrder();
    // Runs parallel to items. A height of 0 marks a card that takes no space, either because its
    // question is not reached or because the content has no such question.
    std::vector<float> heights(items.size(), 0.0f);
    // The test comes before the decrement, so k runs from the last index down to 0 without the
    // unsigned value wrapping inside the loop. Positions are set in a later pass and do not depend
    // on this order.
    for (size_t k = items.size(); k-- > 0;) {
        // Turns a flat index into level and question, both from 1. If a level had three questions,
        // k = 4 would give level 4 / 3 + 1 = 2 and question 4 % 3 + 1 = 2.
        int rowLevel = static_cast<int>(k) / CollectionManager::kQuestionsPerLevel + 1;
        int rowOrder = static_cast<int>(k) % CollectionManager::kQuestionsPerLevel + 1;
        if (CollectionManager::QuestionReached(chapterId, rowLevel, rowOrder, chapter, level,
                                               order)) {
            heights[k] = items[k]->InitWithData(chapterId, rowLevel, rowOrder);
        } else {
            items[k]->Hide();
        }
    }
    // The shown rows stack from the top of the scrolled content.
    Node* view = QuestionScroll->GetNode();
    float total = 0;
    m_nShown = 0;
    for (float h : heights) {
        if (h > 0) {
            total += h + kRowGap;
            ++m_nShown;
        }
    }
    // Each card brings one gap and one more is added, so there is space above the first and below
    // the last. Cards of 100 and 150 give a total of 274 and a content of 286, if the view is no
    // taller. From top = 131 the centres fall at 81 and -56, and the last card ends at -131, 12
    // above the bottom edge.
    float contentHeight = std::max(total + kRowGap, view->size.y);
    float top = contentHeight / 2 - kRowGap;
    for (size_t k = 0; k < items.size(); ++k) {
        if (heights[k] > 0) {
            items[k]->GetNode()->position = {0, top - heights[k] / 2};
            top -= heights[k] + kRowGap;
        }
    }
    if (Node* content = QuestionScroll->content.Get()) {
        content->size.y = contentHeight;
    }
    QuestionScroll->contentSize = {0, contentHeight};
    // The content is never shorter than the view, so equal heights mean that everything fits and
    // there is nothing to scroll.
    QuestionScroll->scrolling = contentHeight > view->size.y;
    // The panel is reused, so the offset left from the chapter viewed before is reset to the top.
    QuestionScroll->SetOffset({0, 0});
    TextEmpty->GetNode()->SetActive(m_nShown == 0);
    TextEmpty->text = GameUi::TextByKey(kEmptyTextKey);
}

void CollectQuestionPanel::Show(int chapterId) {
    // Filled before the panel opens, so it appears with this chapter's cards already laid out.
    InitWithData(chapterId);
    SetPlayPaused(true);
    ShowPanelEvent();
}

void CollectQuestionPanel::OnClickClose() {
    GameUi::PlayClick();
    Hide();
    SetPlayPaused(false);
}

}  // namespace manna
