#pragma once

#include "engine/Behaviour.h"
#include "engine/LayoutBinder.h"

namespace manna {

class Button;
class Image;
class Node;
class Text;

// One row of the task dialog: a stage of the active task (or the extra task) with its text,
// progress bar, its diamonds and stars, and a Go, Collect or claimed look.
class TaskView : public Behaviour {
public:
    static constexpr const char* kLayout = "TaskView";
    static constexpr int kCollectTextId = 56;
    static constexpr int kGoTextId = 57;
    static constexpr int kExtraRow = 3;

    Text* DescText = nullptr;
    Image* FillImage = nullptr;
    Text* FillText = nullptr;
    Text* Text4001 = nullptr;
    Text* Text2001 = nullptr;
    Node* Image4001 = nullptr;
    Node* Image2001 = nullptr;
    Node* XzImage = nullptr;
    Button* CollectButton = nullptr;
    Text* CollectText = nullptr;
    Button* GoButton = nullptr;
    Text* GetText = nullptr;
    Node* ExtraImage = nullptr;

    int m_OwnID = 0;
    bool m_isExtra = false;
    bool m_collect = false;
    int m_idx = 0;

    void Bind(LayoutBinder& binder);
    void Start();

    void SetOwnID(int ownID, bool isExtra, int idx);
    void Refresh();
    void OnClickBtCollect();
    void OnClickBtGO();

private:
    void ShowClaimed(int cost);
};

template <>
inline constexpr std::string_view kBindTypeName<TaskView> = "TaskView";

}  // namespace manna
