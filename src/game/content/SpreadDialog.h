#pragma once

#include <vector>

#include "game/core/DialogBase.h"

namespace manna {

class Button;
class Node;
class ScrollView;
class SpreadManager;
struct SpreaderData;
class Text;

// The cross-promotion dialog of the home screen: one banner button per promoted game whose
// banner is ready, in the list's order, in a scrolling column; a tap opens the game's page.
// The buttons are made from the template BtItem as they are first needed and reused on every
// opening. With no banner ready it says so (or that they are on the way).
class SpreadDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "SpreadDialog";
    static constexpr const char* kItemLayout = "SpreadItem";
    // The item's frame, drawn over the banner and kItemFramePad larger on each side.
    static constexpr const char* kItemFrame = "ImgFrame";
    static constexpr float kItemFramePad = 12.0f;
    static constexpr const char* kTitleKey = "spread_1";
    static constexpr const char* kEmptyKey = "spread_2";
    static constexpr const char* kLoadingKey = "spread_3";
    // A banner is shown this wide, as high as its picture's proportions ask within the limits.
    static constexpr float kItemWidth = 560.0f;
    static constexpr float kItemMinHeight = 120.0f;
    static constexpr float kItemMaxHeight = 360.0f;
    static constexpr float kItemGap = 28.0f;

    Button* BackButton() const override { return BtClose; }

    Text* TitleText = nullptr;
    Node* EmptyPart = nullptr;  // shown while no banner is ready
    Text* EmptyText = nullptr;
    Button* BtClose = nullptr;
    ScrollView* ItemView = nullptr;
    Node* Content = nullptr;
    Button* BtItem = nullptr;
    std::vector<Button*> ItemList;

    void Bind(LayoutBinder& binder);
    void Start();

    void ShowDialog();
    // Lays the banners out again (a banner arrived while the dialog is open).
    void ShowItems();
    void OnClickBtClose();

private:
    // Button i of ItemList, made from BtItem when there is none yet; null on a load error.
    Button* ItemAt(size_t i);
    // Sets the button to the banner; returns its height.
    float SetItem(Button& button, const SpreaderData& data);
};

}  // namespace manna
