#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"

namespace manna {

// Shows a localized text on its node: Text = LanguageManager::GetTextById(ID) + Str. Attached
// from layouts: "components": {"LanguageText": {"ID": 15, "Str": ":"}}.
class LanguageText : public Component {
public:
    static constexpr const char* kComponentName = "LanguageText";

    int ID = 0;
    std::string Str;  // appended after the text

    // Sets the node's Text (adding one when missing).
    void Apply();

    // Registers the layout component: checks that ID is an integer and Str, when given, a
    // string; attaches and applies the component on every node built.
    static void RegisterLayoutComponent();

    // Reads a layout component's arguments: a required integer "ID" and, when str is given,
    // an optional text "Str"; any other argument is refused. Shared with LanguageImage.
    static bool ReadArgs(const nlohmann::json& args, int& id, std::string* str, std::string& error);
};

}  // namespace manna
