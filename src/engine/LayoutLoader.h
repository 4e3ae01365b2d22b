#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"

namespace manna {

class Node;

// Builds node trees from the JSON layouts under assets/layouts (format in
// assets/layouts/README.md). Each layout is parsed and checked once per name and cached;
// every Load builds fresh nodes from the cached description. Errors are returned, never
// thrown, as one line "layout 'Name': <what> at <node path>"; the caller logs them.
class LayoutLoader {
public:
    static LayoutLoader* instance;

    struct Result {
        std::unique_ptr<Node> root;
        std::string error;
        explicit operator bool() const { return root != nullptr; }
    };

    explicit LayoutLoader(std::filesystem::path layoutsDir);
    ~LayoutLoader();
    LayoutLoader(const LayoutLoader&) = delete;
    LayoutLoader& operator=(const LayoutLoader&) = delete;

    // Builds <layoutsDir>/<name>.json.
    Result Load(const std::string& name);
    // The sprites of the pictures of node `node` of layout `name` in layoutsDir and of its
    // active descendants, as the file names them (templates are not followed); none when the
    // file or the node cannot be read. Reads only the file, so it may run on any thread.
    static std::vector<std::string> SpritesIn(const std::filesystem::path& layoutsDir,
                                              const std::string& name, const std::string& node);
    // The folder of the assets the layouts are in.
    static constexpr const char* kFolder = "layouts";
    // Parses json as the layout `name`, caches it under that name (replacing what was
    // cached) and builds it. Templates named `name` resolve to it from then on.
    Result LoadFromString(const std::string& name, const std::string& json);
    // Builds a template (rows, tiles, pops) at runtime; the same as Load.
    Result Instantiate(const std::string& templateName);

    // Pixel size of a sprite, for images with "nativeSize": true; set by the engine that owns
    // the sprite cache. Unset, or {0, 0} for a sprite that cannot load, keeps w/h.
    std::function<Vec2(const std::string& sprite)> nativeSize;

    // The strip along the canvas' bottom edge that something drawn over every screen may
    // cover (the ad banner while one can be shown), in design pixels; unset means none. It is
    // read at every build: a bottom anchor measures from the top of the strip wherever the
    // parent's rectangle reaches into it, so the bottom-anchored nodes of every screen and
    // dialog lay out above it. A node with "safeArea": false, and its subtree, ignore it.
    std::function<float()> bottomInset;
    float BottomInset() const;
    // Canvas y (origin at the centre, y up) of the safe area's bottom edge, for nodes placed
    // at run time.
    float SafeBottom() const;

    // Game components a layout attaches by name: "components": {"LanguageText": {"ID": 15}}.
    // The factory is called once with a null node when the layout is checked (to refuse bad
    // arguments with a reason) and then for every node built, after its children.
    using ComponentFactory =
        std::function<bool(Node* node, const nlohmann::json& args, std::string& error)>;
    // Process-wide; registering a name again replaces its factory.
    static void RegisterComponent(const std::string& name, ComponentFactory factory);
    // Forgets every factory (the App's end, so the next App registers its own); layouts
    // checked after that refuse the names as unknown components.
    static void ClearComponents();

    // Drops every cached description, so files are read again.
    void ClearCache();
    const std::filesystem::path& Directory() const { return dir_; }

    struct Layout;

private:
    friend class LayoutBuilder;

    // The cached description of `name`, read and checked on first use; null with error set
    // when the file is missing (and *missing set) or wrong. Failures are not cached.
    std::shared_ptr<const Layout> Get(const std::string& name, std::string& error,
                                      bool* missing = nullptr);
    Result Build(const std::shared_ptr<const Layout>& layout);

    // <layoutsDir>/<name>.json; none for a name that would leave the folder.
    static std::optional<std::filesystem::path> FileOf(const std::filesystem::path& layoutsDir,
                                                       const std::string& name);

    std::filesystem::path dir_;
    std::unordered_map<std::string, std::shared_ptr<const Layout>> cache_;
};

}  // namespace manna
