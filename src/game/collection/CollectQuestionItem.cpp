#include "game/collection/CollectQuestionItem.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/TextRenderer.h"
#include "game/content/LevelImageLoader.h"
#include "game/core/AnsweredQuestion.h"
#include "game/core/DataManager.h"
#include "game/core/LanguageManager.h"
#include "game/core/LevelItem.h"
#include "game/core/VerseRow.h"
#include "game/play/QuestionBoard.h"
#include "platform/Log.h"

namespace manna {

namespace {

// The card, from the top: padding, the question line (the level badge beside it), the
// picture, the verse row, the wrong answers, padding.
constexpr float kPadding = 16.0f;
constexpr float kGap = 10.0f;
constexpr float kQuestionMinHeight = 36.0f;
constexpr float kWrongMinHeight = 30.0f;
constexpr const char* kWrongSeparator = ";";

}  // namespace

void CollectQuestionItem::Bind(LayoutBinder& binder) {
    MANNA_BIND(binder, LevelText);
    MANNA_BIND(binder, QuestionText);
    MANNA_BIND(binder, QuestionImage);
    MANNA_BIND(binder, Verse);
    MANNA_BIND(binder, ImgWrong);
    MANNA_BIND(binder, WrongText);
}

void CollectQuestionItem::Start() {
    RightText = Verse->TextAnswer;
}

float CollectQuestionItem::FitHeight(Text& text, float minHeight) {
    Node* node = text.GetNode();
    float height = node->size.y;
    if (TextRenderer* texts = Engine::instance ? Engine::instance->Texts() : nullptr) {
        Text probe = text;
        probe.bestFit = false;
        height = texts->Measure(probe, node->size.x).y;
    }
    node->size.y = std::max(height, minHeight);
    return node->size.y;
}

float CollectQuestionItem::InitWithData(int chapter, int level, int order) {
    const DataManager& data = *DataManager::instance;
    const LevelItem* item = data.GetLevelData(chapter, level, order);
    if (!item || item->Answer.empty()) {
        Log::Error("CollectQuestionItem:InitWithData", "no question " + std::to_string(chapter) +
                                                           "_" + std::to_string(level) + "_" +
                                                           std::to_string(order));
        Hide();
        return 0;
    }
    Node* self = GetNode();
    self->SetActive(true);
    LevelText->text = std::to_string(level) + "_" + std::to_string(order);
    // The question stays readable beside its picture: the picture shows what it asks about.
    QuestionText->text = item->Tips;
    // The picture of packaged content is at hand; that of updated content comes through the
    // loader (its own file, the server, else the packaged one), never with the play screen's
    // network panel, and shows when it arrives in the space kept for it.
    Node* image = QuestionImage->GetNode();
    image->SetActive(false);
    bool picture = false;
    if (!item->ImageTips.empty()) {
        LevelImageLoader* loader =
            data.Settings().ResIsNative ? nullptr : LevelImageLoader::instance;
        if (loader) {
            picture = true;
            loader->LoadLevelImageAsync(item->ImageTips, QuestionImage, nullptr, nullptr);
        } else if (std::string sprite = QuestionBoard::PictureSprite(item->ImageTips);
                   !sprite.empty()) {
            picture = true;
            QuestionImage->sprite = sprite;
            image->SetActive(true);
        }
    }
    std::string wrong;
    for (size_t k = 1; k < item->Answer.size(); ++k) {
        wrong += (k > 1 ? kWrongSeparator + std::string(" ") : std::string()) + item->Answer[k];
    }
    WrongText->text = wrong;
    std::string bank = LanguageManager::instance->BankFile(LanguageManager::kChapterBank);
    float verseHeight = Verse->ShowRecap(AnsweredQuestion::Of(*item, bank));

    // Laid out from the card's top edge (y up).
    float questionHeight = FitHeight(*QuestionText, kQuestionMinHeight);
    bool wrongShown = !wrong.empty();
    float wrongHeight = wrongShown ? FitHeight(*WrongText, kWrongMinHeight) : 0.0f;
    float imageHeight = !picture ? 0.0f : image->size.y * image->scale.y + kGap;
    float height = kPadding + questionHeight + kGap + imageHeight + verseHeight +
                   (wrongShown ? wrongHeight : 0.0f) + kPadding;
    self->size.y = height;

    float top = height / 2 - kPadding;
    Node* question = QuestionText->GetNode();
    question->position.y = top - questionHeight / 2;
    LevelText->GetNode()->position.y = top - kQuestionMinHeight / 2;
    top -= questionHeight + kGap;
    if (picture) {
        image->position.y = top - image->size.y * image->scale.y / 2;
        top -= imageHeight;
    }
    Verse->GetNode()->position.y = top - verseHeight / 2;
    top -= verseHeight;
    Node* wrongNode = WrongText->GetNode();
    wrongNode->SetActive(wrongShown);
    ImgWrong->SetActive(wrongShown);
    wrongNode->position.y = top - wrongHeight / 2;
    ImgWrong->position.y = top - kWrongMinHeight / 2;
    return height;
}

void CollectQuestionItem::Hide() {
    GetNode()->SetActive(false);
}

}  // namespace manna
