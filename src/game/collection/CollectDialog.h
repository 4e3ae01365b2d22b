#pragma once

#include <functional>
#include <vector>

#include "game/core/DialogBase.h"
#include "game/core/EventListener.h"
#include "game/core/Subscription.h"

namespace manna {

class Button;
class CollectGift;
class CollectItem;
class CollectQuestionPanel;
class Node;
class ScrollView;
class Text;

// The picture collection: every chapter of the content as a tile, four to a row, with the
// gift boxes between them, scrolled so the current chapter is in view. A finished or current
// tile opens the review of its questions; a ready gift pays through the reward dialog. Opens
// over the home screen and over chapter play, whose countdown waits while it shows.
class CollectDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "CollectDialog";
    static constexpr int kTitleTextId = 70;  // "Collection"
    // Column width of the grid, design pixels (rows are CollectionManager::kRowHeight apart).
    static constexpr float kColumnWidth = 152.0f;
    // Rows above and below the view whose tiles already get their pictures.
    static constexpr int kPictureRowMargin = 1;
    Button* BackButton() const override { return BtClose; }

    Text* TextTitle = nullptr;
    ScrollView* ItemsContaine = nullptr;  // the scrolling grid
    Button* BtClose = nullptr;
    CollectQuestionPanel* QuestionPanel = nullptr;  // made on the first review
    // Runs when the dialog has closed (the home entry refreshes its badge).
    std::function<void()> onClosed;

    // The screen's dialog, found or made under sceneRoot, and shown; null when it cannot be
    // built.
    static CollectDialog* ShowOn(Node& sceneRoot);

    void Bind(LayoutBinder& binder);
    void Start();
    void Update(float dt, float unscaledDt) override;

    void Show();
    void OnClickClose();
    void Hide() override;
    // Event Collect (300) of a tapped tile: opens the review of its chapter.
    void OnClickCollectItem(int key, EventPayload* param);

    // The tile of chapter (1..), or the gift id; null when the grid has none.
    CollectItem* Tile(int chapter) const;
    CollectGift* Gift(int id) const;

private:
    // Tiles and gifts of the grid, made from their templates when missing.
    CollectItem* TileAt(int index);
    CollectGift* GiftAt(int id);
    // Places the tiles and the untaken gifts in grid order and sizes the content.
    void Arrange();
    // Hands the pictures to the tiles in and near the view.
    void ShowPicturesInView();

    std::vector<CollectItem*> m_items;  // index chapter - 1
    std::vector<CollectGift*> m_gifts;  // index gift id
    float m_fPictureOffset = -1;        // the scroll offset the pictures were handed out for
    Subscription m_collectSub;
};

}  // namespace manna
