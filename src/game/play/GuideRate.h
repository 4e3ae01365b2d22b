#pragma once

#include <string>
#include <vector>

#include "game/core/DialogBase.h"

namespace manna {

class Button;
class Image;
class Node;
class Text;

// The rate prompt of the chapter screen: five stars, preset to five. Four or five stars
// open the store page and end the prompt for good; fewer open the feedback mail and leave
// the prompt open. Stops the play screen's countdown while shown. Layout "GuideRate".
class GuideRate : public DialogBase {
public:
    static constexpr const char* kLayout = "GuideRate";
    // Back taps BtClose.
    Button* BackButton() const override { return BtClose; }
    static constexpr int kStars = 5;
    // A rating from this many stars goes to the store; fewer go to the feedback mail.
    static constexpr int kStoreStars = 4;
    // Every this many levels (display numbers) the prompt is due.
    static constexpr int kLevelStep = 10;

    std::vector<Image*> StarImages;  // Star1..Star5, left to right
    std::string StarLight = "icons/star.svg";
    std::string StarDark = "guide/star_dark.svg";
    int m_starCount = kStars;

    Text* TextTitle = nullptr;
    Text* TextDesc = nullptr;
    Text* TextRate = nullptr;
    Text* TextLater = nullptr;
    Button* BtRate = nullptr;
    Button* BtLater = nullptr;
    Button* BtClose = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();

    // Opens with five lit stars.
    void Show();
    void OnStarButtonClick(int count);
    void OnRateButtonClick();
    void OnCloseButtonClick();
    // Also resumes the play screen.
    void Hide() override;

    // The prompt is due at the start of this level: its display number is a multiple of
    // 10, no question of it is answered yet and the player has not rated.
    static bool IsDue();
    // Shows the prompt of the scene when it is due; true when it was shown.
    static bool ShowIfDue(Node& sceneRoot);

private:
    void RefreshStars();
};

}  // namespace manna
