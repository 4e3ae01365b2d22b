#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/LayoutBinder.h"

namespace manna {

class Button;
class Image;
class Node;
class Text;

// One chapter's tile in the collection grid: a finished chapter shows its picture, the
// current one the part of the picture its questions reached so far, a later one a lock.
// A finished or current tile opens the review of its questions (event Collect with the
// chapter). Layout "CollectItem", placed by the dialog as "Collect" + (chapter - 1).
class CollectItem : public Behaviour {
public:
    static constexpr const char* kLayout = "CollectItem";
    static constexpr const char* kNamePrefix = "Collect";

    Button* BtItem = nullptr;    // the whole tile
    Text* DescText = nullptr;    // "Chapter 3"
    Image* DoneImage = nullptr;  // the finished picture
    Node* DoingImage = nullptr;  // the card of a chapter not finished yet
    Image* BgImage = nullptr;    // the current chapter's picture, dimmed
    Image* FillImage = nullptr;  // the same picture in colour, filled as far as play reached
    Node* ImgLock = nullptr;     // a later chapter's lock
    Node* ImgCurrent = nullptr;  // the current chapter's gold frame
    Text* TextFill = nullptr;    // "5/12": questions reached of the current chapter

    int m_chapterId = 0;
    bool isClick = false;

    void Bind(LayoutBinder& binder);
    void Start();

    // Shows the tile as finished (isDone), locked (isLock) or, with neither, current.
    void InitWithData(int chapterId, bool isDone, bool isLock);
    // Hands the tile its picture; the dialog calls it once the tile scrolls near the view, so
    // pictures far down the grid are not decoded before the player gets there.
    void ShowPicture();
    void OnClickItem();

private:
    // Shows the parts of the tile's state; a picture not handed out yet leaves the card.
    void Refresh();

    bool m_bDone = false;
    bool m_bLock = false;
    std::string m_sPicture;  // the chapter's picture; empty for a locked tile
    bool m_bPictureShown = false;
};

template <>
inline constexpr std::string_view kBindTypeName<CollectItem> = "CollectItem";

}  // namespace manna
