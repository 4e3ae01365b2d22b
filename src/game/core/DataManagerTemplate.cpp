#include "game/core/DataManagerTemplate.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/ColorHex.h"
#include "platform/Log.h"

namespace manna {

namespace {

using nlohmann::json;

// Reads the fields of the template, logging each one that is there but wrong.
class TemplateFields {
public:
    TemplateFields(const json& root, std::string file) : root_(root), file_(std::move(file)) {}

    template <class T>
    void Read(const char* key, T& out) {
        auto it = root_.find(key);
        if (it == root_.end()) {
            return;
        }
        if constexpr (std::is_same_v<T, bool>) {
            if (it->is_boolean()) {
                out = it->get<bool>();
                return;
            }
            Bad(key, "must be true or false");
        } else if constexpr (std::is_same_v<T, int>) {
            if (it->is_number_integer()) {
                out = it->get<int>();
                return;
            }
            Bad(key, "must be an integer");
        } else if constexpr (std::is_same_v<T, float>) {
            if (it->is_number()) {
                out = it->get<float>();
                return;
            }
            Bad(key, "must be a number");
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (it->is_string()) {
                out = it->get<std::string>();
                return;
            }
            Bad(key, "must be a text");
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            if (it->is_array() &&
                std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_string(); })) {
                out = it->get<std::vector<std::string>>();
                return;
            }
            Bad(key, "must be a list of texts");
        } else if constexpr (std::is_same_v<T, std::vector<Color>>) {
            std::vector<Color> colors;
            if (it->is_array()) {
                for (const json& v : *it) {
                    auto c = v.is_string() ? ColorHex::Parse(v.get<std::string>()) : std::nullopt;
                    if (!c) {
                        Bad(key, "must be a list of colours \"#RRGGBB\"");
                        return;
                    }
                    colors.push_back(*c);
                }
                out = std::move(colors);
                return;
            }
            Bad(key, "must be a list of colours \"#RRGGBB\"");
        }
    }

private:
    void Bad(const char* key, const char* what) {
        Log::Error("DataManager:Template",
                   file_ + ": " + key + ": " + what + "; the default is used");
    }

    const json& root_;
    std::string file_;
};

}  // namespace

DataManagerTemplate DataManagerTemplate::Load(const std::filesystem::path& file) {
    DataManagerTemplate t;
    std::ifstream in(file);
    if (!in) {
        Log::Error("DataManager:Template", file.string() + ": cannot read; defaults are used");
        return t;
    }
    json root = json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error("DataManager:Template",
                   file.string() + ": not a JSON object; defaults are used");
        return t;
    }
    TemplateFields f(root, file.string());
    f.Read("PropHintCost", t.PropHintCost);
    f.Read("PropTimeCost", t.PropTimeCost);
    f.Read("PropDeleteCost", t.PropDeleteCost);
    f.Read("Deadline", t.Deadline);
    f.Read("IsZDK", t.IsZDK);
    f.Read("ResIsNative", t.ResIsNative);
    f.Read("ItemSpriteArray", t.ItemSpriteArray);
    f.Read("ShareBgArray", t.ShareBgArray);
    f.Read("AvatorSpriteArray", t.AvatorSpriteArray);
    f.Read("AchievementSpriteArray", t.AchievementSpriteArray);
    f.Read("AchievementGraySpriteArray", t.AchievementGraySpriteArray);
    f.Read("ThemeFontTextColor", t.ThemeFontTextColor);
    f.Read("ThemeFontOutLineColor", t.ThemeFontOutLineColor);
    f.Read("FaithPanelTemplate", t.FaithPanelTemplate);
    f.Read("FaithObjectSprite", t.FaithObjectSprite);
    f.Read("SupportEmail", t.SupportEmail);
    f.Read("StoreUrl", t.StoreUrl);
    return t;
}

}  // namespace manna
