#pragma once

#include "engine/Behaviour.h"
#include "game/faith/FaithTaskData.h"

namespace manna {

class Button;
class FaithPanel;
class Image;
class LayoutBinder;
class Text;

// One row of the faith task panel: icon, name, description with its condition, the faith it
// pays and the claim button. Layout "FaithTaskItem".
class FaithTaskItem : public Behaviour {
public:
    static constexpr const char* kLayout = "FaithTaskItem";

    Image* IconImage = nullptr;
    Text* NameText = nullptr;
    Text* DescText = nullptr;
    Text* GotText = nullptr;
    Button* GotButton = nullptr;
    FaithPanel* panel = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();

    void Show(const FaithTaskData& data);
    void Hide();
    void EnableGotButton(bool bEnabled);
    void OnClickGotButton();

    // The row's texts: the name, and the description with every "X" made the condition.
    static std::string NameOf(FaithTaskType type);
    static std::string DescOf(FaithTaskType type, int condition);

    const FaithTaskData& Data() const { return m_data; }

private:
    FaithTaskData m_data;
};

}  // namespace manna
