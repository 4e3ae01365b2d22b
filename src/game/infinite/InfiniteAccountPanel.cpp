/*
 * Closes an Infinite game by recording its score and drawing the numbers as digit pictures. Bind
 * collects three rows of digit images and Start prepares the picture names, both of which
 * ShowAccountPanel needs. ShowScore lays out one row at a time and can lengthen it. The two
 * buttons leave the panel by loading another scene.
 */
#include "game/infinite/InfiniteAccountPanel.h"

#include <memory>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "game/core/GameUi.h"
#include "game/infinite/InfiniteContent.h"
#include "game/infinite/InfiniteModeScene.h"
#include "game/infinite/InfiniteStore.h"

namespace manna {

namespace {

constexpr const char* kHomeScene = "Start";

// The list gets its full size before binding, so the references given to the binder point at slots
// that do not move. With five digits, the prefix "HighScore" binds HighScore0 to HighScore4.
void BindDigits(LayoutBinder& binder, std::vector<Image*>& images, const std::string& prefix) {
    images.assign(InfiniteAccountPanel::kDigits, nullptr);
    for (size_t i = 0; i < images.size(); ++i) {
        binder.Bind(images[i], prefix + std::to_string(i));
    }
}

}  // namespace

void InfiniteAccountPanel::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TextTitle);
    MANNA_BIND(binder, HighScoreTipsImage);
    MANNA_BIND(binder, HighScoreObject);
    MANNA_BIND(binder, HighScoreText);
    MANNA_BIND(binder, CurrentScoreText);
    BindDigits(binder, HighScoreImages, "HighScore");
    BindDigits(binder, CurrentScoreImages, "CurrentScore");
    BindDigits(binder, DiamondImages, "DiamondCount");
    MANNA_BIND(binder, HomeText);
    MANNA_BIND(binder, NewGameText);
    MANNA_BIND(binder, BtHome);
    MANNA_BIND(binder, BtNewGame);
}

void InfiniteAccountPanel::Start() {
    // The position in the array is the digit itself: entry 7 becomes "digits/edge_7.svg", which
    // ShowScore relies on.
    for (size_t d = 0; d < NumberSprites.size(); ++d) {
        NumberSprites[d] = "digits/edge_" + std::to_string(d) + ".svg";
    }
    BtHome->onClick = [this] { OnHomeButtonClick(); };
    BtNewGame->onClick = [this] { OnNewGameButtonClick(); };
}

void InfiniteAccountPanel::ShowAccountPanel(int score, int diamonds) {
    TextTitle->text = GameUi::TextByKey("infinite_title");
    HomeText->text = GameUi::TextByKey("home");
    NewGameText->text = GameUi::TextByKey("newgame");
    HighScoreTipsImage->text = GameUi::TextByKey("infinite_best");
    CurrentScoreText->text = GameUi::TextByKey("infinite_score");
    HighScoreText->text = GameUi::TextByKey("infinite_record");
    bool isNew = false;
    InfiniteStore store(InfiniteContent::instance->Store());
    // Record gives the best score to draw and also sets isNew, so it must run before the rows, the
    // badge and the sound.
    int best = store.Record(score, isNew);
    ShowScore(CurrentScoreImages, NumberSprites, score);
    ShowScore(HighScoreImages, NumberSprites, best);
    ShowScore(DiamondImages, NumberSprites, diamonds);
    HighScoreObject->SetActive(isNew);
    if (isNew) {
        GameUi::PlayEffect(AudioEffect::InfiniteHigh);
    }
    ShowPanelEvent();
}

void InfiniteAccountPanel::ShowScore(std::vector<Image*>& images,
                                     const std::array<std::string, 10>& sprites, int score) {
    if (images.empty()) {
        return;
    }
    // Hides the whole row first, so a short number does not leave digits of a longer one behind.
    for (Image* image : images) {
        image->GetNode()->SetActive(false);
    }
    // A negative score is drawn as 0, which also keeps a minus sign out of the digit lookup below.
    std::string digits = std::to_string(score < 0 ? 0 : score);
    Node* first = images.front()->GetNode();
    Node* parent = first->Parent();
    // A score of 123456 in a row of five adds one image. The parent owns the new node while the
    // list keeps a plain pointer, which stays valid because the move hands over ownership and not
    // the node. Without a parent the row cannot grow.
    while (images.size() < digits.size() && parent) {
        auto copy = std::make_unique<Node>(first->Name() + "_" + std::to_string(images.size()));
        copy->size = first->size;
        copy->scale = first->scale;
        Image& image = copy->Add<Image>();
        image.color = images.front()->color;
        image.preserveAspect = images.front()->preserveAspect;
        images.push_back(&image);
        parent->AddChild(std::move(copy));
    }
    // The number is centred in the images' parent, on the first image's line.
    float width = first->size.x * first->scale.x;
    // For three digits, each 40 wide, left is -40 and the centres fall at -40, 0 and 40; a single
    // digit sits at 0. The text has at least one digit, so the subtraction cannot wrap.
    float left = -width * static_cast<float>(digits.size() - 1) / 2;
    for (size_t i = 0; i < digits.size() && i < images.size(); ++i) {
        Image* image = images[i];
        image->sprite = sprites[static_cast<size_t>(digits[i] - '0')];
        Node* node = image->GetNode();
        node->position = {left + width * static_cast<float>(i), first->position.y};
        node->SetActive(true);
    }
}

void InfiniteAccountPanel::OnHomeButtonClick() {
    GameUi::LogEvent("limit:click:home");
    GameUi::PlayClick();
    SceneManager::instance->Load(kHomeScene);
}

void InfiniteAccountPanel::OnNewGameButtonClick() {
    GameUi::LogEvent("limit:click:retry");
    GameUi::PlayClick();
    SceneManager::instance->Load(InfiniteModeScene::kSceneName);
}

}  // namespace manna
