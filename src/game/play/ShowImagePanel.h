#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/LayoutBinder.h"
#include "engine/Math.h"

namespace manna {

class Button;
class Image;

// The enlarged question picture: it grows from the question's picture to the middle of the
// screen, and a tap sends it back. Layout "ShowImagePanel", a full-screen template.
class ShowImagePanel : public Behaviour {
public:
    static constexpr const char* kLayout = "ShowImagePanel";
    static constexpr float kZoom = 1.25f;

    Image* ShowImage = nullptr;
    Button* PanelImage = nullptr;  // the dimmed backdrop; a tap closes
    float time = 0.1f;             // seconds per zoom step
    bool isClick = false;          // taps are accepted
    Vec2 StartPoint;               // world point the zoom started from

    void Bind(LayoutBinder& binder);
    void Start();

    // Opens with the sprite at the world point of the question's picture; the enlarged
    // picture has the size of the layout's ShowImage.
    void Show(const std::string& sprite, Vec2 fromWorld);
    void OnClickPanel();
    void Hide();
    bool IsShown() const;
};

template <>
inline constexpr std::string_view kBindTypeName<ShowImagePanel> = "ShowImagePanel";

}  // namespace manna
