#include "tools/content/ContentFile.h"

#include "platform/FileSystem.h"
#include "platform/SafePath.h"

namespace manna {

ContentFile ContentFile::Load(const std::filesystem::path& dir, const std::string& name) {
    ContentFile file;
    file.name = name;
    if (std::optional<std::filesystem::path> path = SafePath::Resolve(dir, name)) {
        file.path = *path;
        file.text = FileSystem::ReadFile(*path);
    }
    if (file.text) {
        file.root = nlohmann::json::parse(*file.text, nullptr, false);
        file.json = !file.root.is_discarded();
        if (!file.json) {
            file.root = nullptr;
        }
    }
    return file;
}

}  // namespace manna
