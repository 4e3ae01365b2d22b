#pragma once

#include <string>

#include "engine/Math.h"
#include "game/core/DialogBase.h"

namespace manna {

class Text;

// A one-line tip that shows, floats up and goes. One tip at a time: a tip asked for while
// another floats is dropped.
class TipsFloatDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "TipsFloatDialog";
    // A tip floats over whatever is open and takes no input.
    bool IsModal() const override { return false; }
    // How far (design pixels) and how long the tip rises, after it has stood for a moment.
    static constexpr float kRise = 80.0f;
    static constexpr float kStandSeconds = 0.3f;
    static constexpr float kRiseSeconds = 0.5f;

    Node* TipImage = nullptr;
    Text* TipText = nullptr;
    Vec2 TipImagePos;  // the designed local position of the tip
    bool isFloating = false;

    void Bind(LayoutBinder& binder);
    void Start();

    void FloatTip(const std::string& desc);

private:
    void EndFloat();
};

}  // namespace manna
