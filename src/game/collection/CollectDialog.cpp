/*
 * Builds and runs the scrolling grid of chapter tiles and gift boxes. Show walks the chapters and
 * gifts, making cells that are missing and reusing those from an earlier opening; Arrange then
 * turns grid positions into node positions and a content height, and ShowPicturesInView gives
 * pictures to the tiles near the view. Update repeats that last step as the player scrolls. A
 * tapped tile comes back as a Collect event that opens the question panel, and Hide drops the
 * subscription and resumes play.
 */
#include "game/collection/CollectDialog.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/Button.h"
#include "engine/LayoutBinder.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/ScreenContext.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "game/collection/CollectGift.h"
#include "game/collection/CollectItem.h"
#include "game/collection/CollectQuestionPanel.h"
#include "game/collection/CollectionManager.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "platform/Log.h"

namespace manna {

namespace {

constexpr float kRowHeight = static_cast<float>(CollectionManager::kRowHeight);
constexpr int kColumns = CollectionManager::kColumns;

// Builds the template layout under content, named name, and returns its controller T; null
// (logged) when it cannot be built.
template <class T>
T* PlaceCell(Node& content, const std::string& name) {
    LayoutLoader::Result cell = LayoutLoader::instance->Instantiate(T::kLayout);
    if (!cell) {
        Log::Error("CollectDialog:Show", cell.error);
        return nullptr;
    }
    T* controller = cell.root->Get<T>();
    if (!controller) {
        return nullptr;
    }
    cell.root->SetName(name);
    // The move hands the node over to content, so the controller is looked up and the name set
    // while cell.root still holds it.
    Node& added = content.AddChild(std::move(cell.root));
    if (ScreenContext* screen = ScreenContext::Of(content)) {
        screen->Adopt(added);
    }
    return controller;
}

}  // namespace

CollectDialog* CollectDialog::ShowOn(Node& sceneRoot) {
    CollectDialog* dialog = CoreDialogs::FindOrCreate<CollectDialog>(sceneRoot);
    if (dialog) {
        dialog->Show();
    }
    return dialog;
}

void CollectDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TextTitle);
    MANNA_BIND(binder, ItemsContaine);
    MANNA_BIND(binder, BtClose);
}

void CollectDialog::Start() {
    BtClose->onClick = [this] { OnClickClose(); };
}

// Chapters count from 1 and slots from 0, so chapter 3 reads m_items[2]. Chapter 0 wraps to a huge
// index in the cast, but the chapter >= 1 test rejects it before the index is used. A slot inside
// the range can still be null.
CollectItem* CollectDialog::Tile(int chapter) const {
    auto index = static_cast<size_t>(chapter - 1);
    return chapter >= 1 && index < m_items.size() ? m_items[index] : nullptr;
}

CollectGift* CollectDialog::Gift(int id) const {
    auto index = static_cast<size_t>(id);
    return id >= 0 && index < m_gifts.size() ? m_gifts[index] : nullptr;
}

CollectItem* CollectDialog::TileAt(int index) {
    Node* content = ItemsContaine->content.Get();
    auto slot = static_cast<size_t>(index);
    // New slots start as null. A cell that could not be built leaves its slot null, so the next
    // Show tries it again.
    if (slot >= m_items.size()) {
        m_items.resize(slot + 1, nullptr);
    }
    if (!m_items[slot] && content) {
        m_items[slot] =
            PlaceCell<CollectItem>(*content, CollectItem::kNamePrefix + std::to_string(index));
    }
    return m_items[slot];
}

CollectGift* CollectDialog::GiftAt(int id) {
    Node* content = ItemsContaine->content.Get();
    auto slot = static_cast<size_t>(id);
    if (slot >= m_gifts.size()) {
        m_gifts.resize(slot + 1, nullptr);
    }
    if (!m_gifts[slot] && content) {
        m_gifts[slot] =
            PlaceCell<CollectGift>(*content, CollectGift::kNamePrefix + std::to_string(id));
        if (CollectGift* gift = m_gifts[slot]) {
            // Set once, when the gift is made. The gift has hidden itself by the time this runs,
            // so Arrange leaves it out, and tiles that now lie near the view get their pictures at
            // once.
            gift->onTaken = [this] {
                Arrange();
                ShowPicturesInView();
            };
        }
    }
    return m_gifts[slot];
}

void CollectDialog::Show() {
    const DataManager& data = *DataManager::instance;
    SetPlayPaused(true);
    TextTitle->text = GameUi::TextById(kTitleTextId);
    int chapter = data.CurrentChapter();
    int maxChapter = data.MaxChapter();
    for (int j = 0; j < std::max(maxChapter, static_cast<int>(m_items.size())); ++j) {
        if (j >= maxChapter) {
            // The content has fewer chapters than when the tile was made.
            if (CollectItem* tile = Tile(j + 1)) {
                tile->GetNode()->SetActive(false);
            }
            continue;
        }
        if (CollectItem* tile = TileAt(j)) {
            tile->GetNode()->SetActive(true);
            // With current chapter 5, j = 3 is chapter 4 and done, j = 4 is chapter 5 and neither
            // done nor locked, which makes it current, and j = 5 is chapter 6 and locked.
            tile->InitWithData(j + 1, j + 1 < chapter, chapter < j + 1);
        }
    }
    const CollectionManager& collection = *CollectionManager::instance;
    int gifts = CollectionManager::GiftCount(maxChapter);
    for (int i = 0; i < std::max(gifts, static_cast<int>(m_gifts.size())); ++i) {
        // Ids beyond the gift count belong to boxes left from larger content and are treated as
        // taken; the short circuit keeps StateOf from being asked about them.
        bool taken =
            i >= gifts || collection.StateOf(i, chapter) == CollectionManager::GiftState::Taken;
        if (taken) {
            // Gift only looks the cell up, where GiftAt would build one just to hide it.
            if (CollectGift* gift = Gift(i)) {
                gift->GetNode()->SetActive(false);
            }
            continue;
        }
        if (CollectGift* gift = GiftAt(i)) {
            gift->GetNode()->SetActive(true);
            gift->InitCollectGift(i, chapter);
        }
    }
    // Must follow the loops above, because it places only active cells, and precede the scrolling
    // below, which needs the new content height and tile positions.
    Arrange();
    // The grid opens on the current chapter's row and scrolls once the dialog stands.
    float offset = static_cast<float>(
        CollectionManager::ScrollOffset(collection.TilePosition(chapter, maxChapter)));
    ItemsContaine->scrolling = false;
    ItemsContaine->SetOffset({0, offset});
    m_fPictureOffset = -1;
    ShowPicturesInView();
    // Subscribed on showing and cancelled in Hide, so a closed dialog does not answer Collect
    // events.
    m_collectSub = EnumEventSystem::Subscribe(
        EnumEvent::Collect,
        EventListener::Bind(this, &CollectDialog::OnClickCollectItem).OwnedBy(scope.Ref()));
    ShowPanelEvent([this] { ItemsContaine->scrolling = true; });
}

// Inactive cells get no place and do not count towards the height, so the active flags must be
// right before this is called.
void CollectDialog::Arrange() {
    Node* content = ItemsContaine->content.Get();
    if (!content) {
        return;
    }
    const CollectionManager& collection = *CollectionManager::instance;
    int maxChapter = DataManager::instance->MaxChapter();
    // Grid positions first: they give the content's height, from whose top the cells hang.
    std::vector<std::pair<Node*, int>> cells;
    for (size_t j = 0; j < m_items.size(); ++j) {
        if (m_items[j] && m_items[j]->GetNode()->IsActiveSelf()) {
            cells.emplace_back(m_items[j]->GetNode(),
                               collection.TilePosition(static_cast<int>(j) + 1, maxChapter));
        }
    }
    for (size_t i = 0; i < m_gifts.size(); ++i) {
        if (m_gifts[i] && m_gifts[i]->GetNode()->IsActiveSelf()) {
            cells.emplace_back(m_gifts[i]->GetNode(),
                               collection.GiftPosition(static_cast<int>(i), maxChapter));
        }
    }
    int rows = 0;
    for (const auto& cell : cells) {
        // Positions count from 0 along the rows: with four columns, position 9 lies in row 2, so
        // at least 3 rows are needed.
        rows = std::max(rows, cell.second / kColumns + 1);
    }
    // The content is at least as tall as the view, so a short grid still hangs from the view's top
    // edge.
    float height =
        std::max(static_cast<float>(rows) * kRowHeight, ItemsContaine->GetNode()->size.y);
    content->size.y = height;
    ItemsContaine->contentSize = {0, height};
    for (const auto& [node, position] : cells) {
        int column = position % kColumns;
        int row = position / kColumns;
        // Positions are measured from the content's centre, y up. Four columns stand at -1.5,
        // -0.5, 0.5 and 1.5 column widths, that is -228, -76, 76 and 228. Position 5 is column 1
        // of row 1, so x is -76 and y lies one and a half rows below the top edge.
        node->position = {(static_cast<float>(column) - (kColumns - 1) / 2.0f) * kColumnWidth,
                          height / 2 - (static_cast<float>(row) + 0.5f) * kRowHeight};
    }
    // Applies the current offset again now that the content height may have changed, for instance
    // when an opened gift had the last row to itself.
    ItemsContaine->SetOffset(ItemsContaine->contentOffset);
}

void CollectDialog::ShowPicturesInView() {
    Node* content = ItemsContaine->content.Get();
    if (!content) {
        return;
    }
    float offset = ItemsContaine->contentOffset.y;
    // Remembered so that Update can tell how far the grid has scrolled since this pass.
    m_fPictureOffset = offset;
    float view = ItemsContaine->GetNode()->size.y;
    float margin = kPictureRowMargin * kRowHeight;
    // A tile's distance from the content's top edge, against the window the view shows.
    for (CollectItem* tile : m_items) {
        if (!tile || !tile->GetNode()->IsActiveSelf()) {
            continue;
        }
        float fromTop = content->size.y / 2 - tile->GetNode()->position.y;
        // Tests whether the tile's span overlaps the view widened by the margin, touching edges
        // included. In row heights, with offset 2, a view of 4 and a margin of 1, the window runs
        // from 1 to 7, so rows 0 to 7 pass.
        if (fromTop + kRowHeight / 2 >= offset - margin &&
            fromTop - kRowHeight / 2 <= offset + view + margin) {
            // Tiles that already have their picture return at once, so repeated passes cost
            // little.
            tile->ShowPicture();
        }
    }
}

void CollectDialog::Update(float dt, float unscaledDt) {
    (void)dt;
    (void)unscaledDt;
    // The distance is taken from the last pass, not the last frame, so slow scrolling adds up
    // until it reaches 1 and triggers a new pass.
    if (IsShown() && std::fabs(ItemsContaine->contentOffset.y - m_fPictureOffset) >= 1.0f) {
        ShowPicturesInView();
    }
}

void CollectDialog::OnClickCollectItem(int key, EventPayload* param) {
    (void)key;
    int chapter = PayloadValue<int>(param, 0, 0);
    // Chapters start at 1, so a value of 0 or less names no tile.
    if (chapter <= 0) {
        return;
    }
    // The panel is kept after the first tap. If it cannot be made, the pointer stays null and the
    // next tap tries again.
    if (!QuestionPanel) {
        std::string error;
        QuestionPanel = CoreDialogs::FindOrCreate<CollectQuestionPanel>(*GetNode()->Root(), error);
        if (!QuestionPanel) {
            Log::Error("CollectDialog:OnClickCollectItem", error);
            return;
        }
    }
    QuestionPanel->Show(chapter);
}

void CollectDialog::OnClickClose() {
    GameUi::PlayClick();
    Hide();
}

void CollectDialog::Hide() {
    // Read before the base class hides the dialog, so that onClosed does not run when Hide is
    // called on a dialog that was not showing.
    bool wasShown = IsShown();
    DialogBase::Hide();
    m_collectSub.Cancel();
    SetPlayPaused(false);
    if (wasShown && onClosed) {
        // Calling a copy lets the callback replace or clear onClosed while it is running.
        std::function<void()> closed = onClosed;
        closed();
    }
}

}  // namespace manna
