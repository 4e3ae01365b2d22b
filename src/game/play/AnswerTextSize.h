#pragma once

#include <functional>
#include <string>
#include <vector>

namespace manna {

// The one text size of the answers of a question. Every answer is drawn at the same size, so
// the buttons read as one set: the largest size, from the layout's size down to a readable
// minimum, at which every answer fits its button on one line. When even the minimum is too
// wide for one of them, all stay at the minimum and the long ones wrap.
class AnswerTextSize {
public:
    // The smallest answer text, in design pixels before the board's scale.
    static constexpr int kMinSize = 28;

    // Width of `text` on one line at font size `size`, in design pixels.
    using LineWidth = std::function<float(const std::string& text, int size)>;

    static int Shared(const std::vector<std::string>& answers, float width, int baseSize,
                      int minSize, const LineWidth& lineWidth);
};

}  // namespace manna
