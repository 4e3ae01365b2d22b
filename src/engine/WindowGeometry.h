#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace manna {

// A window's place on the desktop, or a display's usable area, in screen points.
struct WindowRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool operator==(const WindowRect&) const = default;
};

// Where the game window opens: the rules, apart from SDL so they can be checked on their own,
// and the small file that keeps the window's place between runs.
class WindowGeometry {
public:
    // Share of the display's usable height a first window takes.
    static constexpr float kHeightShare = 0.8f;
    // Share of the usable width a first window may take at most (a landscape-narrow display).
    static constexpr float kWidthShare = 0.9f;
    // How much of a restored window must lie on a display, across and down, to be grabbed.
    static constexpr int kMinVisible = 100;
    static constexpr int kMinWidth = 180;
    static constexpr int kMinHeight = 320;

    // The first window on a display: portrait 9:16 like the canvas, kHeightShare of the usable
    // height (narrower when the width would not hold it), centred in the usable area.
    static WindowRect Fit(const WindowRect& usable);
    // The saved window when it shows on one of the displays: its top edge on the display
    // (so its title bar can be reached) with at least kMinVisible points of it across and
    // down, then made to fit inside that display. Nullopt when it is on none of them (a
    // display that is gone), or is too small to be a window; the caller then fits anew.
    static std::optional<WindowRect> Restore(const WindowRect& saved,
                                             const std::vector<WindowRect>& displays);

    // "1280x720" -> {1280, 720}; nullopt for anything else or a side below 1 or above 16384.
    static std::optional<std::pair<int, int>> ParseSize(std::string_view text);

    // The saved place: a JSON object {"x", "y", "w", "h"}; nullopt when the file is missing
    // or not such an object.
    static std::optional<WindowRect> Load(const std::filesystem::path& file);
    // Writes the place (atomically); false (logged) when it cannot.
    static bool Save(const std::filesystem::path& file, const WindowRect& rect);
};

}  // namespace manna
