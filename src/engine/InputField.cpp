/*
 * Edits one UTF-8 string at its end and mirrors it to child nodes. Insert and Backspace change the
 * text, then Refresh the children, then call onValueChanged, so a handler finds the display up to
 * date.
 */
#include "engine/InputField.h"

#include <SDL.h>

#include "engine/Node.h"
#include "engine/Text.h"

namespace manna {
namespace {

bool IsContinuation(unsigned char byte) {
    // Every byte after the first of a multi-byte character has the form 10xxxxxx, so counting the
    // other bytes counts code points.
    return (byte & 0xC0) == 0x80;
}

size_t CodePoints(const std::string& s) {
    size_t count = 0;
    for (unsigned char byte : s) {
        count += IsContinuation(byte) ? 0 : 1;
    }
    return count;
}

// Bytes of s that hold at most `limit` code points.
size_t PrefixBytes(const std::string& s, size_t limit) {
    size_t points = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
            // Stops at the first byte of the code point that is one too many: "aéb" with limit 2
            // gives 3, after both bytes of é.
            if (points == limit) {
                return i;
            }
            ++points;
        }
    }
    return s.size();
}

}  // namespace

void InputField::Insert(const std::string& utf8) {
    if (!interactable) {
        return;
    }
    // One line: control characters (newlines, tabs) are dropped.
    std::string typed;
    typed.reserve(utf8.size());
    for (char ch : utf8) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and all
        // non-ASCII text would be dropped.
        if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) {
            typed += ch;
        }
    }
    if (maxLength > 0) {
        size_t used = CodePoints(text);
        if (used >= maxLength) {
            return;
        }
        // The return above keeps this unsigned subtraction from wrapping when the field is already
        // full.
        typed.resize(PrefixBytes(typed, maxLength - used));
    }
    if (typed.empty()) {
        return;
    }
    text += typed;
    Refresh();
    if (onValueChanged) {
        onValueChanged(text);
    }
}

void InputField::Backspace() {
    if (!interactable || text.empty()) {
        return;
    }
    size_t end = text.size() - 1;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end]))) {
        --end;
    }
    text.erase(end);
    Refresh();
    if (onValueChanged) {
        onValueChanged(text);
    }
}

void InputField::EndEdit() {
    if (focused && SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_StopTextInput();
    }
    // Cleared before the callback, so an onEndEdit handler sees the field as no longer focused.
    focused = false;
    if (onEndEdit) {
        onEndEdit(text);
    }
}

void InputField::SetText(const std::string& value) {
    text = maxLength > 0 ? value.substr(0, PrefixBytes(value, maxLength)) : value;
    Refresh();
}

void InputField::Refresh() {
    Node* node = GetNode();
    if (!node) {
        return;
    }
    if (Node* shown = node->Find("Text")) {
        if (auto* label = shown->Get<Text>()) {
            label->text = text;
        }
    }
    if (Node* hint = node->Find("Placeholder")) {
        hint->SetActive(text.empty());
        if (auto* label = hint->Get<Text>()) {
            label->text = placeholder;
        }
    }
}

}  // namespace manna
