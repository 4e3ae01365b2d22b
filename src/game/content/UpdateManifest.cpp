/*
 * Converts between manifest JSON and the list of files to fetch, refusing the whole manifest at
 * the first fault. Parse checks the version, then the list's shape and length, then each entry in
 * turn: field types, path, repeats, digest and running size. PathProblem does the path part and
 * can be called alone. What Parse returns therefore holds unique paths, lower-case digests and
 * bounded sizes, which the downloader relies on.
 */
#include "game/content/UpdateManifest.h"

#include <set>

#include <nlohmann/json.hpp>

#include "platform/JsonFile.h"
#include "platform/SafePath.h"
#include "platform/Sha256.h"

namespace manna {

// Judges the text of the path first and asks the file system last, so that the more specific
// reason is the one reported.
std::optional<std::string> UpdateManifest::PathProblem(std::string_view path,
                                                       const std::filesystem::path& updDir) {
    if (path.empty()) {
        return "an empty path";
    }
    if (path.front() == '/') {
        return "an absolute path";
    }
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
        return "a backslash or NUL in the path";
    }
    size_t start = 0;
    // The bound is <= so that a trailing slash is caught: for "a/" the second round starts at 2,
    // equal to the size, and finds an empty segment. With < the loop would end and accept it.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (segment.empty()) {
            return "an empty path segment";
        }
        if (segment == "." || segment == "..") {
            return "a '" + std::string(segment) + "' segment";
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    if (!SafePath::Resolve(updDir, path)) {
        return "a path outside the update directory";
    }
    return std::nullopt;
}

std::optional<UpdateManifest> UpdateManifest::Parse(std::string_view text,
                                                    const std::filesystem::path& updDir,
                                                    std::string& error) {
    std::optional<nlohmann::json> json = JsonFile::Parse(text, error);
    if (!json) {
        return std::nullopt;
    }
    if (!json->is_object() || !json->contains("ResVer") || !(*json)["ResVer"].is_string()) {
        error = "no ResVer text";
        return std::nullopt;
    }
    UpdateManifest manifest;
    manifest.ResVer = (*json)["ResVer"].get<std::string>();
    // `hasResList` stays false here, which tells a missing list from an empty one.
    if (!json->contains("ResList")) {
        return manifest;
    }
    const nlohmann::json& list = (*json)["ResList"];
    if (!list.is_array()) {
        error = "ResList is not a list";
        return std::nullopt;
    }
    if (list.size() > kMaxFiles) {
        error = "ResList has " + std::to_string(list.size()) + " files, over the " +
                std::to_string(kMaxFiles) + " a manifest may list";
        return std::nullopt;
    }
    manifest.hasResList = true;
    uint64_t total = 0;
    std::set<std::string> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& entry = list[i];
        const std::string where = "ResList[" + std::to_string(i) + "]";
        // Each `contains` must come before its lookup, since `entry` is const and operator[] on a
        // missing key is then undefined. The unsigned test refuses -1 and 1.5 as sizes.
        if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string() ||
            !entry.contains("size") || !entry["size"].is_number_unsigned() ||
            !entry.contains("sha256") || !entry["sha256"].is_string()) {
            error = where + ": needs a path, a size and a sha256";
            return std::nullopt;
        }
        File file;
        file.path = entry["path"].get<std::string>();
        file.size = entry["size"].get<uint64_t>();
        file.sha256 = entry["sha256"].get<std::string>();
        if (std::optional<std::string> problem = PathProblem(file.path, updDir)) {
            error = where + " '" + file.path + "': " + *problem;
            return std::nullopt;
        }
        // A repeated path would be staged twice under one name, and the second move during
        // installation would find its source already gone.
        if (!seen.insert(file.path).second) {
            error = where + " '" + file.path + "': listed twice";
            return std::nullopt;
        }
        if (!Sha256::IsHexDigest(file.sha256)) {
            error = where + " '" + file.path + "': sha256 is not 64 hex digits";
            return std::nullopt;
        }
        // Digests are later compared as exact text, so upper-case digits are folded here: 'A'
        // becomes 'a' and 'F' becomes 'f'.
        for (char& c : file.sha256) {
            c = static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
        }
        total += file.size;
        // The file's own size is tested as well because the sum can wrap around: a total of 100
        // plus a size of 2^64 - 50 gives 50, which the total alone would let through. The bound
        // also leaves room for the one extra byte the downloader adds to each size.
        if (file.size > kMaxBytes || total > kMaxBytes) {
            error = "ResList has more than the " + std::to_string(kMaxBytes / (1024 * 1024)) +
                    " MiB a manifest may list";
            return std::nullopt;
        }
        manifest.ResList.push_back(std::move(file));
    }
    return manifest;
}

// The ordered JSON type keeps the keys in the order they are set here. "ResList" is written even
// when empty, so a manifest read without a list comes back with `hasResList` true and no files.
std::string UpdateManifest::ToJson() const {
    nlohmann::ordered_json json;
    json["ResVer"] = ResVer;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const File& file : ResList) {
        nlohmann::ordered_json entry;
        entry["path"] = file.path;
        entry["size"] = file.size;
        entry["sha256"] = file.sha256;
        list.push_back(std::move(entry));
    }
    json["ResList"] = std::move(list);
    return json.dump(2) + "\n";
}

}  // namespace manna
