#pragma once

#include "game/faith/FaithBasePanel.h"

namespace manna {

class Button;
class FaithPanel;
class Image;
class LayoutBinder;
class Text;

// A lucky card just received: it flips open from its back to its face, then a tap sends it
// to the screen's card button. Layout "FaithCardGotPanel".
class FaithCardGotPanel : public FaithBasePanel {
public:
    static constexpr const char* kLayout = "FaithCardGotPanel";
    static constexpr float kCardScale = 2.0f;
    static constexpr float kFlipIn = 0.1f;
    static constexpr float kFlipHalf = 0.3f;
    static constexpr float kHold = 1.0f;
    static constexpr float kFlySeconds = 0.5f;
    static constexpr float kFlyScale = 0.2f;

    // Back and Enter keep the card, as a tap on it does.
    Button* BackButton() const override { return CardImage; }
    Button* DefaultButton() const override { return CardImage; }

    Button* CardImage = nullptr;
    Text* CardName = nullptr;
    Text* TipText = nullptr;
    FaithPanel* panel = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();

    void Show(int cardId);
    void ChooseCardEvent();
    int CardId() const { return m_nCardId; }

private:
    int m_nCardId = 0;
};

}  // namespace manna
