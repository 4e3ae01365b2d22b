#pragma once

#include "game/core/DialogBase.h"

namespace manna {

class Button;
class InputField;
class Text;

// The developer's jump to any chapter and level: enter a chapter (and a level, 1 when left
// empty), and the progress cursor moves there and the home screen reloads.
class TestDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "TestDialog";
    // Back taps BtNo.
    Button* BackButton() const override { return BtNo; }
    static constexpr const char* kHomeScene = "Start";

    Text* TextResVer = nullptr;
    InputField* ChapterEnterText = nullptr;
    InputField* LevelEnterText = nullptr;
    Button* BtLevel = nullptr;
    Button* BtNo = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();

    void Show();
    void OnClickBtLevel();
    void OnClickBtNo();
};

}  // namespace manna
