#pragma once

#include <vector>

#include "game/faith/FaithBasePanel.h"

namespace manna {

class FaithCard;
class FaithPanel;
class LayoutBinder;
class Text;

// The collection of lucky cards, in the order of the card list: the unlocked ones face up
// with their names, the others face down. Layout "FaithCardPanel": Card0 .. Card11.
class FaithCardPanel : public FaithBasePanel {
public:
    static constexpr const char* kLayout = "FaithCardPanel";

    std::vector<FaithCard*> FaithCardList;
    Text* TitleText = nullptr;
    Text* CountText = nullptr;
    FaithPanel* panel = nullptr;

    void Bind(LayoutBinder& binder);
    void Start() {}

    void Show();
    void OnClickCloseButton() { OnClickBtClose(); }
};

}  // namespace manna
