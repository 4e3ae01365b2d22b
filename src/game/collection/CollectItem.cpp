#include "game/collection/CollectItem.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/SpriteCache.h"
#include "engine/Text.h"
#include "game/collection/CollectionManager.h"
#include "game/core/DataManager.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"

namespace manna {

namespace {

// Pixels of a tile's picture, enough for a tile in a large window.
constexpr int kThumbnailFit = 256;
constexpr int kChapterTextId = 71;  // "Chapter "

}  // namespace

void CollectItem::Bind(LayoutBinder& binder) {
    binder.Bind(BtItem, binder.Root().Name());
    MANNA_BIND(binder, DescText);
    MANNA_BIND(binder, DoneImage);
    MANNA_BIND(binder, DoingImage);
    MANNA_BIND(binder, BgImage);
    MANNA_BIND(binder, FillImage);
    MANNA_BIND(binder, ImgLock);
    MANNA_BIND(binder, ImgCurrent);
    MANNA_BIND(binder, TextFill);
}

void CollectItem::Start() {
    BtItem->onClick = [this] { OnClickItem(); };
}

void CollectItem::InitWithData(int chapterId, bool isDone, bool isLock) {
    const DataManager& data = *DataManager::instance;
    m_chapterId = chapterId;
    m_bDone = isDone;
    m_bLock = isLock;
    isClick = !isLock;
    DescText->text = GameUi::TextById(kChapterTextId) + std::to_string(chapterId);
    bool current = !isDone && !isLock;
    if (current) {
        float fill = CollectionManager::TileFill(data.CurrentLevel(), data.CurrentOrder());
        FillImage->fill = fill;
        int total = CollectionManager::kQuestionsPerLevel * CollectionManager::kLevelsPerChapter;
        TextFill->text = std::to_string(static_cast<int>(fill * static_cast<float>(total) + 0.5f)) +
                         "/" + std::to_string(total);
    }
    // A locked tile shows no picture; the others get theirs when they come into view.
    std::string picture = isLock ? std::string() : data.GetShareBgById(chapterId);
    if (picture != m_sPicture) {
        m_sPicture = picture;
        m_bPictureShown = false;
    }
    Refresh();
}

void CollectItem::ShowPicture() {
    if (m_bPictureShown || m_sPicture.empty()) {
        return;
    }
    m_bPictureShown = true;
    // A tile shows the chapter picture small: a thumbnail keeps its texture small, so a grid
    // scrolled through forty chapters does not hold forty full-size pictures.
    std::string thumbnail = m_sPicture + SpriteCache::kFitMark + std::to_string(kThumbnailFit);
    for (Image* image : {DoneImage, BgImage, FillImage}) {
        image->sprite = thumbnail;
    }
    Refresh();
}

void CollectItem::Refresh() {
    bool current = !m_bDone && !m_bLock;
    bool picture = m_bPictureShown && !m_sPicture.empty();
    DoneImage->GetNode()->SetActive(m_bDone && picture);
    DoingImage->SetActive(!(m_bDone && picture));
    BgImage->GetNode()->SetActive(current && picture);
    FillImage->GetNode()->SetActive(current && picture);
    ImgLock->SetActive(m_bLock);
    ImgCurrent->SetActive(current);
    TextFill->GetNode()->SetActive(current);
}

void CollectItem::OnClickItem() {
    if (!isClick) {
        return;
    }
    GameUi::PlayClick();
    EnumEventSystem::SendEvent(EnumEvent::Collect, m_chapterId);
}

}  // namespace manna
