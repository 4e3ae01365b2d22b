#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/core/DialogBase.h"

namespace manna {

class Button;
class Image;
class Node;
class Text;

// The final panel of an Infinite game: the score, the best score before this game and the
// diamonds earned, drawn in digit images, with the new-record badge when the game beat the
// best score; Home goes to the home screen, New game starts the next game.
class InfiniteAccountPanel : public DialogBase {
public:
    static constexpr const char* kLayout = "InfiniteAccountPanel";
    static constexpr int kDigits = 5;

    Text* TextTitle = nullptr;
    Text* HighScoreTipsImage = nullptr;  // "Best"
    Node* HighScoreObject = nullptr;     // the new-record badge
    Text* HighScoreText = nullptr;       // "New record!" on the badge
    std::vector<Image*> HighScoreImages;
    Text* CurrentScoreText = nullptr;  // "Score"
    std::vector<Image*> CurrentScoreImages;
    std::vector<Image*> DiamondImages;
    std::array<std::string, 10> NumberSprites{};
    Text* HomeText = nullptr;
    Text* NewGameText = nullptr;
    Button* BtHome = nullptr;
    Button* BtNewGame = nullptr;

    Button* BackButton() const override { return BtHome; }
    Button* DefaultButton() const override { return BtNewGame; }

    void Bind(LayoutBinder& binder);
    void Start();

    // Records score as the best score when it beats it, then shows the game's numbers.
    void ShowAccountPanel(int score, int diamonds);
    void OnHomeButtonClick();
    void OnNewGameButtonClick();

    // Writes score in images, most significant digit first, centred in the images' parent;
    // images are added as copies of the first, under the same parent, when the number needs
    // more of them.
    static void ShowScore(std::vector<Image*>& images, const std::array<std::string, 10>& sprites,
                          int score);
};

}  // namespace manna
