#pragma once

#include <memory>
#include <string>

#include "engine/Behaviour.h"

namespace manna {

class Button;
class LayoutBinder;
class Node;
class Text;
struct KeyEvent;

// A small scene that shows the engine end to end: a layout with a template, rich text, a
// tween sequence and a button whose taps are counted in the store. It stands in for the home
// screen: Play (or Enter) starts chapter play.
class DemoController : public Behaviour {
public:
    static constexpr const char* kTapsKey = "DemoTaps";

    // Builds the "Demo" scene from its layout; null with a reason on a load error.
    static std::unique_ptr<Node> Build(std::string& error);

    void Bind(LayoutBinder& binder);
    void Start();
    bool OnKey(const KeyEvent& key) override;

    Text* TextTitle = nullptr;
    Text* TextTaps = nullptr;
    Button* BtTap = nullptr;
    Button* BtPlay = nullptr;  // into chapter play
    Node* ImgStar = nullptr;
    Node* ImgCard = nullptr;

private:
    void OnTap();
    void ShowTaps();
};

}  // namespace manna
