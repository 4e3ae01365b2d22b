/*
 * Chooses, checks and stores the window's rectangle. Load yields a rectangle that is only known to
 * be well formed; Restore then decides whether it still suits the current displays, and Fit
 * supplies a fresh one from a usable area. Parsing and loading reject bad input whole rather than
 * repairing it.
 */
#include "engine/WindowGeometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Math.h"
#include "platform/BoundedRead.h"
#include "platform/FileSystem.h"
#include "platform/JsonFile.h"

namespace manna {

WindowRect WindowGeometry::Fit(const WindowRect& usable) {
    const float aspect = kCanvasWidth / kCanvasHeight;
    float h = static_cast<float>(usable.h) * kHeightShare;
    float w = h * aspect;
    float maxW = static_cast<float>(usable.w) * kWidthShare;
    // Height leads unless the width runs out: 1920×1000 gives 450×800, while 400×1000 would also
    // want 450 but may take only 360, so the height drops to 640.
    if (w > maxW) {
        w = maxW;
        h = w / aspect;
    }
    WindowRect rect;
    rect.w = std::max(1, static_cast<int>(std::lround(w)));
    rect.h = std::max(1, static_cast<int>(std::lround(h)));
    rect.x = usable.x + (usable.w - rect.w) / 2;
    rect.y = usable.y + (usable.h - rect.h) / 2;
    return rect;
}

// Displays are tried in order and the first that qualifies wins, even if a later one shows more of
// the window.
std::optional<WindowRect> WindowGeometry::Restore(const WindowRect& saved,
                                                  const std::vector<WindowRect>& displays) {
    if (saved.w < kMinWidth || saved.h < kMinHeight) {
        return std::nullopt;
    }
    for (const WindowRect& area : displays) {
        // Overlap of the two spans, negative when they are apart. `down` can start at saved.y
        // because topOnDisplay already requires the top edge to be inside the area.
        int across = std::min(saved.x + saved.w, area.x + area.w) - std::max(saved.x, area.x);
        int down = std::min(saved.y + saved.h, area.y + area.h) - saved.y;
        bool topOnDisplay = saved.y >= area.y && saved.y < area.y + area.h;
        if (!topOnDisplay || across < kMinVisible || down < kMinVisible) {
            continue;
        }
        WindowRect rect = saved;
        // Size is cut before position: clamp needs its upper bound not to be below its lower one,
        // which holds only once the rectangle is no larger than the area.
        rect.w = std::min(rect.w, area.w);
        rect.h = std::min(rect.h, area.h);
        rect.x = std::clamp(rect.x, area.x, area.x + area.w - rect.w);
        rect.y = std::clamp(rect.y, area.y, area.y + area.h - rect.h);
        return rect;
    }
    return std::nullopt;
}

std::optional<std::pair<int, int>> WindowGeometry::ParseSize(std::string_view text) {
    size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    auto number = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars stops at the first character it can't use, so the end check is what refuses
        // trailing text: "1280x720x2" splits at the first x and fails on "720x2".
        if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size() ||
            digits.front() == '-' || value < 1 || value > 16384) {
            return std::nullopt;
        }
        return value;
    };
    auto w = number(text.substr(0, x));
    auto h = number(text.substr(x + 1));
    if (!w || !h) {
        return std::nullopt;
    }
    return std::make_pair(*w, *h);
}

std::optional<WindowRect> WindowGeometry::Load(const std::filesystem::path& file) {
    std::string error;
    std::optional<std::string> text = BoundedRead::File(file, BoundedRead::Kind::Config, error);
    if (!text) {
        return std::nullopt;
    }
    std::optional<nlohmann::json> parsed = JsonFile::Parse(*text, error);
    if (!parsed) {
        return std::nullopt;
    }
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) {
        return std::nullopt;
    }
    WindowRect rect;
    // Each key is paired with a pointer to its field, so one loop checks all four; a missing or
    // non-integer value, even 100.0, discards the whole rectangle.
    for (auto [key, field] : {std::pair{"x", &rect.x}, std::pair{"y", &rect.y},
                              std::pair{"w", &rect.w}, std::pair{"h", &rect.h}}) {
        auto it = doc.find(key);
        if (it == doc.end() || !it->is_number_integer()) {
            return std::nullopt;
        }
        int64_t value = it->get<int64_t>();
        // The limit keeps the sums in Restore, such as x + w, far from int overflow.
        if (value < -100000 || value > 100000) {
            return std::nullopt;
        }
        *field = static_cast<int>(value);
    }
    return rect;
}

bool WindowGeometry::Save(const std::filesystem::path& file, const WindowRect& rect) {
    nlohmann::json doc = {{"x", rect.x}, {"y", rect.y}, {"w", rect.w}, {"h", rect.h}};
    return FileSystem::WriteFileAtomic(file, doc.dump() + "\n");
}

}  // namespace manna
