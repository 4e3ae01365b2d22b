#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"

namespace manna {

// A one-line text entry. A tap focuses it and starts SDL text input; Enter or a tap
// elsewhere ends editing and calls onEndEdit. The shown text goes to the Text component
// of the child named "Text", the placeholder to the child named "Placeholder".
class InputField : public Component {
public:
    std::string text;
    std::string placeholder;
    size_t maxLength = 0;  // characters (UTF-8 code points), 0 = no limit
    bool focused = false;
    // False: taps do not focus the field and typing changes nothing (SetText still does).
    bool interactable = true;
    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;

    // Appends typed UTF-8 text, respecting maxLength.
    void Insert(const std::string& utf8);
    // Removes the last code point.
    void Backspace();
    void EndEdit();
    // Replaces the text (cut to maxLength) without calling onValueChanged.
    void SetText(const std::string& value);
    // Shows the text on the "Text" child, or the placeholder on "Placeholder" when empty.
    void Refresh();
};

}  // namespace manna
