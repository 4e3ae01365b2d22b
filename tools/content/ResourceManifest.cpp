#include "tools/content/ResourceManifest.h"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/FileSystem.h"

namespace manna {

namespace {

std::filesystem::path Normal(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path normal = std::filesystem::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : normal;
}

}  // namespace

std::optional<std::string> ResourceManifest::CheckVersion(std::string_view version) {
    const std::string refused =
        "'" + std::string(version) + "' is not a version major.minor.patch (e.g. 1.0.3)";
    long long parts[3] = {0, 0, 0};
    size_t part = 0;
    size_t digits = 0;
    for (size_t i = 0; i <= version.size(); ++i) {
        if (i == version.size() || version[i] == '.') {
            // A separator after the third part would start a fourth.
            if (digits == 0 || (i < version.size() && part == 2)) {
                return refused;
            }
            ++part;
            digits = 0;
            continue;
        }
        char c = version[i];
        if (c < '0' || c > '9' || digits >= 8 || (digits == 1 && parts[part] == 0)) {
            return refused;  // not a digit, too long, or a leading zero
        }
        parts[part] = parts[part] * 10 + (c - '0');
        ++digits;
    }
    if (part != 3) {
        return refused;
    }
    if (parts[1] > 999 || parts[2] > 9999) {
        return "'" + std::string(version) +
               "': minor must be below 1000 and patch below 10000 for versions to compare";
    }
    if (parts[0] * 10000000LL + parts[1] * 10000LL + parts[2] > 2147483647LL) {
        return "'" + std::string(version) + "': major is too large";
    }
    return std::nullopt;
}

std::vector<std::string> ResourceManifest::List(const std::filesystem::path& dir,
                                                const std::vector<std::filesystem::path>& exclude) {
    std::vector<std::filesystem::path> excluded;
    for (const std::filesystem::path& path : exclude) {
        excluded.push_back(Normal(path));
    }
    std::vector<std::string> files;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(dir, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) {
            continue;
        }
        if (std::find(excluded.begin(), excluded.end(), Normal(it->path())) != excluded.end()) {
            continue;
        }
        files.push_back(it->path().lexically_relative(dir).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ResourceManifest::Build(const std::string& version,
                                    const std::vector<std::string>& files) {
    nlohmann::ordered_json manifest;
    manifest["ResVer"] = version;
    manifest["ResList"] = files;
    return manifest.dump(2) + "\n";
}

bool ResourceManifest::Write(const std::filesystem::path& dir, const std::string& version,
                             const std::filesystem::path& outFile, std::string& error,
                             size_t* listed) {
    if (std::optional<std::string> problem = CheckVersion(version)) {
        error = "VERSION " + *problem;
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        error = dir.string() + ": is not a directory";
        return false;
    }
    const std::filesystem::path out = outFile.empty() ? dir / kFileName : outFile;
    std::vector<std::string> files = List(dir, {dir / kFileName, out});
    if (!FileSystem::WriteFileAtomic(out, Build(version, files))) {
        error = out.string() + ": cannot be written";
        return false;
    }
    if (listed) {
        *listed = files.size();
    }
    return true;
}

}  // namespace manna
