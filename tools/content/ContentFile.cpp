#include "tools/content/ContentFile.h"

#include "platform/JsonFile.h"
#include "platform/SafePath.h"

namespace manna {

ContentFile ContentFile::Load(const std::filesystem::path& dir, const std::string& name,
                              BoundedRead::Kind kind) {
    ContentFile file;
    file.name = name;
    file.error = "cannot be read";
    if (std::optional<std::filesystem::path> path = SafePath::Resolve(dir, name)) {
        file.path = *path;
        file.text = BoundedRead::File(*path, kind, file.error);
    }
    if (file.text) {
        file.error.clear();
        // The game's readers report why the text is not JSON; here it only reads as null.
        std::string ignored;
        std::optional<nlohmann::json> root = JsonFile::Parse(*file.text, ignored);
        file.json = root.has_value();
        file.root = root ? std::move(*root) : nlohmann::json(nullptr);
    }
    return file;
}

}  // namespace manna
