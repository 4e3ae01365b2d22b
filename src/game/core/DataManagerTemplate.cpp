/*
 * Overlays a JSON object on the defaults written in the struct. A file that cannot be loaded, or
 * whose root is not an object, leaves those defaults whole, so the caller gets a complete record
 * either way and no error code. The key strings are shared with the JSON file: a key changed on
 * one side only leaves its field at the default.
 */
#include "game/core/DataManagerTemplate.h"

#include "game/core/ContentReader.h"

namespace manna {

DataManagerTemplate DataManagerTemplate::Load(const std::filesystem::path& file) {
    DataManagerTemplate t;
    ContentReader reader(file.filename().string());
    if (!reader.LoadFile(file, BoundedRead::Kind::Config)) {
        return t;  // reported; the defaults stand
    }
    // Well-formed JSON can also be a list or a bare number, while the record below looks its
    // values up by key.
    if (!reader.Root().is_object()) {
        reader.Fail(ContentReader::kFileField, "must be an object");
        return t;
    }
    // Each field is read on its own: a bad one is reported and keeps its default.
    ContentReader::Record r(reader, reader.Root(), "");
    // With a file that holds only PropHintCost 50, this becomes 50, PropTimeCost stays 20 and
    // Deadline stays 30.
    r.OptionalInt("PropHintCost", t.PropHintCost, 0);
    r.OptionalInt("PropTimeCost", t.PropTimeCost, 0);
    r.OptionalInt("PropDeleteCost", t.PropDeleteCost, 0);
    r.OptionalNumber("Deadline", t.Deadline);
    r.OptionalBool("IsZDK", t.IsZDK);
    r.OptionalBool("ResIsNative", t.ResIsNative);
    r.OptionalStringList("ItemSpriteArray", t.ItemSpriteArray);
    r.OptionalStringList("ShareBgArray", t.ShareBgArray);
    r.OptionalStringList("AvatorSpriteArray", t.AvatorSpriteArray);
    r.OptionalStringList("AchievementSpriteArray", t.AchievementSpriteArray);
    r.OptionalStringList("AchievementGraySpriteArray", t.AchievementGraySpriteArray);
    // Both lists go by the same font theme id, so entry 2 of one belongs to entry 2 of the other
    // and their order matters.
    r.OptionalColorList("ThemeFontTextColor", t.ThemeFontTextColor);
    r.OptionalColorList("ThemeFontOutLineColor", t.ThemeFontOutLineColor);
    r.OptionalColorList("BackBoardColor", t.BackBoardColor);
    r.OptionalColorList("ButtonFaceColor", t.ButtonFaceColor);
    r.OptionalStringList("BackSpr", t.BackSpr);
    r.OptionalStringList("BackFrameSpr", t.BackFrameSpr);
    r.OptionalStringList("QuesSpr", t.QuesSpr);
    r.OptionalStringList("RightSpr", t.RightSpr);
    r.OptionalStringList("WrongSpr", t.WrongSpr);
    r.OptionalStringList("NormalSprites", t.NormalSprites);
    r.OptionalStringList("BetweenSprites", t.BetweenSprites);
    r.OptionalStringList("LightSprites", t.LightSprites);
    r.OptionalStringList("RightSprites", t.RightSprites);
    r.OptionalStringList("WrongSprites", t.WrongSprites);
    r.OptionalString("FaithPanelTemplate", t.FaithPanelTemplate);
    r.OptionalString("FaithObjectSprite", t.FaithObjectSprite);
    r.OptionalString("SupportEmail", t.SupportEmail);
    r.OptionalString("baseUrl", t.baseUrl);
    r.OptionalString("StoreUrl", t.StoreUrl);
    r.OptionalString("AppVersion", t.AppVersion);
    r.OptionalString("PackageName", t.PackageName);
    r.OptionalString("MoreGamesUrl", t.MoreGamesUrl);
    return t;
}

}  // namespace manna
