/*
 * Connects a text id from a layout to the Text component on the same node. The function registered
 * with LayoutLoader runs the JSON arguments through ReadArgs and, when they pass, stores ID and
 * Str on the component and calls Apply. Apply writes the text once per call, so changing ID or Str
 * later shows nothing until Apply runs again.
 */
#include "game/core/LanguageText.h"

#include <nlohmann/json.hpp>

#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/core/ContentReader.h"
#include "game/core/LanguageManager.h"

namespace manna {

// Writes id and *str as it meets them, so either may already be set when it returns false. The
// layout function reads into locals first, which leaves the component untouched by refused
// arguments.
bool LanguageText::ReadArgs(const nlohmann::json& args, int& id, std::string* str,
                            std::string& error) {
    if (!args.is_object()) {
        error = std::string("arguments must be an object, not ") + args.type_name();
        return false;
    }
    for (const auto& [key, value] : args.items()) {
        if (key == "ID") {
            if (!ContentReader::IntValue(value, id)) {
                error = std::string("'ID' must be an integer, not ") + value.dump();
                return false;
            }
        } else if (key == "Str" && str) {
            if (!value.is_string()) {
                error = std::string("'Str' must be a string, not ") + value.type_name();
                return false;
            }
            *str = value.get<std::string>();
        } else {
            // With a null str, "Str" ends up here too and is refused like any unknown key.
            error = "unknown argument '" + key + "'";
            return false;
        }
    }
    // An empty object passes the loop without an error, so the required key is checked separately.
    if (!args.contains("ID")) {
        error = "'ID' is missing";
        return false;
    }
    return true;
}

void LanguageText::Apply() {
    Node* node = GetNode();
    if (!node) {
        return;
    }
    node->GetOrAdd<Text>().text = LanguageManager::instance->GetTextById(ID) + Str;
}

void LanguageText::RegisterLayoutComponent() {
    LayoutLoader::RegisterComponent(kComponentName,
                                    [](Node* node, const nlohmann::json& args, std::string& error) {
                                        int id = 0;
                                        std::string str;
                                        if (!ReadArgs(args, id, &str, error)) {
                                            return false;
                                        }
                                        // Without a node the arguments are still checked and the
                                        // result is the same, but nothing is attached.
                                        if (node) {
                                            auto& component = node->GetOrAdd<LanguageText>();
                                            component.ID = id;
                                            component.Str = std::move(str);
                                            component.Apply();
                                        }
                                        return true;
                                    });
}

}  // namespace manna
