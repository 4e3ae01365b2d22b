/*
 * Shows the ready banners of SpreadManager as a scrolling column of buttons. Bind fills the widget
 * pointers, Start wires the close button and hides the template, and ShowDialog then opens the
 * panel and calls ShowItems. ShowItems can also run alone while the dialog is open; it takes
 * buttons from ItemAt, fills them through SetItem and places them once their heights are known.
 * ItemList keeps the buttons between calls, so its order has to match the banner order.
 */
#include "game/content/SpreadDialog.h"

#include <algorithm>
#include <string>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/ScreenContext.h"
#include "engine/ScrollView.h"
#include "engine/SpriteCache.h"
#include "engine/Text.h"
#include "game/content/SpreadManager.h"
#include "game/core/AppLinks.h"
#include "game/core/GameUi.h"
#include "platform/Log.h"

namespace manna {

void SpreadDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TitleText);
    MANNA_BIND(binder, EmptyPart);
    MANNA_BIND(binder, EmptyText);
    MANNA_BIND(binder, BtClose);
    MANNA_BIND(binder, ItemView);
    MANNA_BIND(binder, Content);
    MANNA_BIND(binder, BtItem);
}

void SpreadDialog::Start() {
    BtClose->onClick = [this] { OnClickBtClose(); };
    BtItem->GetNode()->SetActive(false);
}

void SpreadDialog::ShowDialog() {
    TitleText->text = GameUi::TextByKey(kTitleKey);
    ShowPanelEvent();
    // The offset is reset before ShowItems, which keeps whatever offset it finds: an opening
    // starts at the top, a later refresh stays in place.
    ItemView->contentOffset = {0, 0};
    ShowItems();
}

void SpreadDialog::ShowItems() {
    // Kept buttons are hidden first, so those beyond the current number of banners do not stay
    // visible.
    for (Button* item : ItemList) {
        item->GetNode()->SetActive(false);
    }
    const SpreadManager* manager = SpreadManager::instance;
    static const std::vector<SpreaderData> kNone;
    const std::vector<SpreaderData>& banners = manager ? manager->SpreaderDataList : kNone;
    // Heights first: the rows are laid out from the content's top.
    std::vector<float> heights;
    for (size_t i = 0; i < banners.size(); ++i) {
        Button* button = ItemAt(i);
        // Stopping at the first failure, rather than skipping it, keeps heights[i] and ItemList[i]
        // about the same button.
        if (!button) {
            break;
        }
        heights.push_back(SetItem(*button, banners[i]));
    }
    float total = 0;
    for (float h : heights) {
        total += h + kItemGap;
    }
    total = std::max(total, ItemView->GetNode()->size.y);
    Content->size.y = total;
    ItemView->contentSize = {0, total};
    // A banner that arrives while the player scrolls keeps the list where it is.
    ItemView->SetOffset(ItemView->contentOffset);
    // Positions count from the content's centre, with half a gap left at each end. Two banners 200
    // high in a view no taller than 456 give total 456 and top 214, so their centres lie at 114
    // and -114.
    float top = total / 2.0f - kItemGap / 2.0f;
    for (size_t i = 0; i < heights.size(); ++i) {
        Node* node = ItemList[i]->GetNode();
        node->position = {0, top - heights[i] / 2.0f};
        node->SetActive(true);
        top -= heights[i] + kItemGap;
    }
    bool waiting = manager && manager->PendingDownloads() > 0;
    EmptyText->text = GameUi::TextByKey(waiting ? kLoadingKey : kEmptyKey);
    EmptyPart->SetActive(heights.empty());
}

Button* SpreadDialog::ItemAt(size_t i) {
    // Callers must ask for indexes in rising order from 0, since a new button is appended and is
    // expected to land at position i.
    if (i < ItemList.size()) {
        return ItemList[i];
    }
    LayoutLoader::Result made = LayoutLoader::instance->Instantiate(kItemLayout);
    // The raw pointer is taken before made.root is moved into the tree; from then on the parent
    // holds the node and ItemList only refers to it.
    Button* button = made ? made.root->Get<Button>() : nullptr;
    if (!button) {
        Log::Error("SpreadDialog:ShowItems",
                   made ? std::string(kItemLayout) + " is no button" : made.error);
        return nullptr;
    }
    made.root->SetName("Item" + std::to_string(i));
    Node& added = BtItem->GetNode()->Parent()->AddChild(std::move(made.root));
    if (ScreenContext* screen = ScreenContext::Of(*GetNode())) {
        screen->Adopt(added);
    }
    ItemList.push_back(button);
    return button;
}

float SpreadDialog::SetItem(Button& button, const SpreaderData& data) {
    Node* node = button.GetNode();
    SpriteCache* sprites = Engine::instance ? Engine::instance->Sprites() : nullptr;
    Vec2 picture = sprites ? sprites->NativeSize(data.pngSprite) : Vec2{};
    // A picture of 1120 x 400 gives 560 * 400 / 1120 = 200. Without a known width the minimum is
    // used, which also avoids dividing by zero.
    float height = picture.x > 0 ? kItemWidth * picture.y / picture.x : kItemMinHeight;
    height = std::clamp(height, kItemMinHeight, kItemMaxHeight);
    node->size = {kItemWidth, height};
    if (Node* frame = node->Find(kItemFrame)) {
        frame->size = {kItemWidth + 2 * kItemFramePad, height + 2 * kItemFramePad};
    }
    if (Image* image = node->Get<Image>()) {
        image->sprite = data.pngSprite;
    }
    // The address is copied into the handler because data refers to an element of a list that can
    // grow and move. A reused button gets its handler replaced here.
    button.onClick = [url = data.spreader.homepage] {
        GameUi::PlayClick();
        AppLinks::Open(url);
    };
    return height;
}

void SpreadDialog::OnClickBtClose() {
    GameUi::PlayClick();
    Hide();
}

}  // namespace manna
