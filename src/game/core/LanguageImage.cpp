#include "game/core/LanguageImage.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/Image.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "game/core/ContentReader.h"
#include "game/core/LanguageManager.h"
#include "platform/Log.h"

namespace manna {

namespace {

bool ReadArgs(const nlohmann::json& args, int& id, std::string& error) {
    if (!args.is_object()) {
        error = std::string("arguments must be an object, not ") + args.type_name();
        return false;
    }
    for (const auto& [key, value] : args.items()) {
        if (key != "ID") {
            error = "unknown argument '" + key + "'";
            return false;
        }
        if (!ContentReader::IntValue(value, id)) {
            error = std::string("'ID' must be an integer, not ") + value.dump();
            return false;
        }
    }
    if (!args.contains("ID")) {
        error = "'ID' is missing";
        return false;
    }
    return true;
}

}  // namespace

void LanguageImage::Apply() {
    Node* node = GetNode();
    LanguageManager* manager = LanguageManager::instance;
    if (!node || !manager) {
        return;
    }
    std::string sprite = manager->GetImageByID(ID);
    if (sprite.empty()) {
        Log::Error("LanguageImage:Apply", "no picture " + std::to_string(ID) +
                                              " in the current country for " + node->PathName());
    }
    node->GetOrAdd<Image>().sprite = sprite;
    LayoutLoader* loader = LayoutLoader::instance;
    if (!sprite.empty() && loader && loader->nativeSize) {
        Vec2 native = loader->nativeSize(sprite);
        if (native.x > 0 && native.y > 0) {
            node->size = native;
        }
    }
}

void LanguageImage::RegisterLayoutComponent() {
    LayoutLoader::RegisterComponent(kComponentName,
                                    [](Node* node, const nlohmann::json& args, std::string& error) {
                                        int id = 0;
                                        if (!ReadArgs(args, id, error)) {
                                            return false;
                                        }
                                        if (node) {
                                            auto& component = node->GetOrAdd<LanguageImage>();
                                            component.ID = id;
                                            component.Apply();
                                        }
                                        return true;
                                    });
}

}  // namespace manna
