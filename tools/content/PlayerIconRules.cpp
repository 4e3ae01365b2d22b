/*
 * Checks that the list of avatar unlocks matches the avatar pictures it belongs to. The entries
 * are read into plain records first, and the reader's complaints are passed on before the rules
 * here are applied. The picture count then comes from a second file in the config directory. It
 * decides both how many entries are needed and which Ids are in range, and a fixed minimum takes
 * over when it cannot be had.
 */
#include "tools/content/PlayerIconRules.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/ContentReader.h"
#include "tools/content/ConfigFields.h"
#include "tools/content/TemplateRules.h"

namespace manna {

namespace {

// One list entry as read. The path is kept because the checks run after the read callback has
// returned and still have to say where a problem lies.
struct PlayerIconInfo {
    std::string path;
    int Id = 0;
    int Chapter = 0;
    int Diamond = 0;
};

void ReadIcon(ContentReader::Record& r, PlayerIconInfo& icon) {
    icon.path = r.Path();
    r.Int("Id", icon.Id, 0);
    r.Int("Chapter", icon.Chapter, 0);
    r.Int("Diamond", icon.Diamond, 0);
}

// The number of avatar pictures of the player-store template beside the file; nullopt when it
// has no such list (TemplateRules reports that).
std::optional<size_t> AvatarPictures(const ValidationContext& context) {
    ContentFile store = ContentFile::Load(context.ConfigDir(), TemplateRules::kDataManagerFile,
                                          BoundedRead::Kind::Config);
    if (!store.root.is_object()) {
        return std::nullopt;
    }
    auto it = store.root.find("AvatorSpriteArray");
    // A missing key and a value that is not a list both give nullopt, while an empty list counts
    // as zero pictures.
    if (it == store.root.end() || !it->is_array()) {
        return std::nullopt;
    }
    return it->size();
}

}  // namespace

void PlayerIconRules::Check(ValidationContext& context, const ContentFile& file) {
    ContentReader reader(file.name);
    if (!ConfigFields::Open(context, file, reader)) {
        return;
    }
    ContentReader::Record root(reader, reader.Root(), "");
    std::vector<PlayerIconInfo> icons;
    const bool listed = root.List("PlayerIcons", icons, ReadIcon);
    // Comes before the early return, so the reader's complaints are reported even when there is no
    // list to check.
    context.ReportReaderLines(file, reader.Errors());
    if (!listed) {
        return;
    }

    const size_t entries = ConfigFields::Size(root, "PlayerIcons");
    const std::optional<size_t> pictures = AvatarPictures(context);
    const std::string source =
        std::string("AvatorSpriteArray of ") + TemplateRules::kDataManagerFile;
    if (pictures && entries != *pictures) {
        context.ReportPath(file, "PlayerIcons",
                           "has " + ConfigFields::Count(entries, "entry") +
                               ", needs one per avatar picture: " + source + " has " +
                               std::to_string(*pictures));
    } else if (!pictures && entries < kMinimumAvatars) {
        context.ReportPath(file, "PlayerIcons",
                           "has " + ConfigFields::Count(entries, "avatar") + ", needs at least " +
                               std::to_string(kMinimumAvatars));
    }

    // The entry of avatar n has Id n-1.
    const size_t avatars = pictures.value_or(entries);
    std::map<int, std::string> first;
    for (const PlayerIconInfo& icon : icons) {
        // With 14 pictures Id 13 passes and Id 14 is reported; a negative Id would become a huge
        // size_t and fail here too. Ids out of range are not entered in `first`, so they are not
        // reported as duplicates as well.
        if (static_cast<size_t>(icon.Id) >= avatars) {
            context.ReportPath(file, icon.path + ".Id",
                               std::to_string(icon.Id) + " has no avatar picture (Ids 0 to " +
                                   std::to_string(static_cast<long long>(avatars) - 1) +
                                   ", one per " + (pictures ? source : "entry") + ")");
        } else {
            ConfigFields::Unique(context, file, first, icon.Id, icon.path, "Id");
        }
    }
}

}  // namespace manna
