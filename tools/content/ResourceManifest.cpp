/*
 * Builds the manifest of a folder for a content server: it checks the version, walks the folder,
 * hashes the files and writes the result as JSON. Write is the whole run; it calls CheckVersion,
 * List and Build in that order and stops at the first stage that fails, so the output is written
 * only after all three have passed. Within a stage, List and Build gather problems instead of
 * stopping at the first bad file, one line each, so that a single run names them together.
 */
#include "tools/content/ResourceManifest.h"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "game/content/UpdateManifest.h"
#include "platform/BoundedRead.h"
#include "platform/FileSystem.h"
#include "platform/SafePath.h"
#include "platform/Sha256.h"

namespace manna {

namespace {

// Gives two spellings of one file the same form, with symbolic links resolved. weakly_canonical
// also accepts a path whose last part does not exist yet, as with an output file on its first run.
std::filesystem::path Normal(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path normal = std::filesystem::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : normal;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        unsigned min = 0;
        unsigned code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            min = 0x80;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            min = 0x800;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            min = 0x10000;
            code = lead & 0x07;
        } else {
            // A continuation byte in the lead position, or a lead of 0xF8 and above, ends up here.
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // `min` catches overlong forms: C0 AF decodes to 0x2F, which is below 0x80 and would fit
        // in one byte. ED A0 80 decodes to 0xD800, a surrogate.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// Printable ASCII as it is, every other byte as \xNN.
std::string Escaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // The backslash is escaped as well, so a name that really contains the text \xNN cannot be
        // mistaken for an escaped byte.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += ch;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> ResourceManifest::CheckVersion(std::string_view version) {
    const std::string refused =
        "'" + std::string(version) + "' is not a version major.minor.patch (e.g. 1.0.3)";
    long long parts[3] = {0, 0, 0};
    size_t part = 0;
    size_t digits = 0;
    // Runs one step past the end so that the end closes the last part just as a '.' does. A '.'
    // after the third part is refused, so `part` reaches 3 only on the final step and parts[part]
    // stays within the array.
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
        // Eight digits at most keep the sum below well inside long long. A digit that follows a
        // lone 0 is refused, so "1.03.2" fails while "1.0.3" passes.
        if (c < '0' || c > '9' || digits >= 8 || (digits == 1 && parts[part] == 0)) {
            return refused;  // not a digit, too long, or a leading zero
        }
        parts[part] = parts[part] * 10 + (c - '0');
        ++digits;
    }
    if (part != 3) {
        return refused;
    }
    // Larger parts would run into the next one: 1.1000.0 would give 10,000,000 + 10,000,000, the
    // same number as 2.0.0.
    if (parts[1] > 999 || parts[2] > 9999) {
        return "'" + std::string(version) +
               "': minor must be below 1000 and patch below 10000 for versions to compare";
    }
    // The number must fit a signed 32-bit int. The highest version that passes is 214.748.3647,
    // which gives exactly 2147483647.
    if (parts[0] * 10000000LL + parts[1] * 10000LL + parts[2] > 2147483647LL) {
        return "'" + std::string(version) + "': major is too large";
    }
    return std::nullopt;
}

std::vector<std::string> ResourceManifest::List(const std::filesystem::path& dir,
                                                const std::vector<std::filesystem::path>& exclude,
                                                std::vector<std::string>& problems) {
    std::vector<std::filesystem::path> excluded;
    for (const std::filesystem::path& path : exclude) {
        excluded.push_back(Normal(path));
    }
    std::vector<std::string> files;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(dir, ec);
    // Linked directories are not entered, the iterator's default. An error while advancing ends
    // the loop and is reported after it, so a partial listing does not pass as a complete one.
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) {
            continue;
        }
        // Compares resolved paths, so a link inside the folder that leads to an excluded file is
        // left out too.
        if (std::find(excluded.begin(), excluded.end(), Normal(it->path())) != excluded.end()) {
            continue;
        }
        const std::string relative = it->path().lexically_relative(dir).generic_string();
        // Must come before the other branches: the name goes unescaped into the manifest list once
        // it has passed.
        if (!IsUtf8(relative)) {
            problems.push_back(Escaped(it->path().string()) + ": the file name is not valid UTF-8");
        } else if (!SafePath::Resolve(dir, relative)) {
            problems.push_back(it->path().string() + ": a symbolic link to a file outside " +
                               dir.string());
        } else {
            files.push_back(relative);
        }
    }
    if (ec) {
        problems.push_back(Escaped(dir.string()) + ": cannot be listed: " + ec.message());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::string> ResourceManifest::Build(const std::filesystem::path& dir,
                                                   const std::string& version,
                                                   const std::vector<std::string>& files,
                                                   std::string& error) {
    UpdateManifest manifest;
    manifest.ResVer = version;
    // An empty `error` is the sign of success at the end, so text left from an earlier call has to
    // go first.
    error.clear();
    auto problem = [&error](const std::string& line) {
        error += (error.empty() ? "" : "\n") + line;
    };
    uint64_t total = 0;
    for (const std::string& path : files) {
        if (std::optional<std::string> refused = UpdateManifest::PathProblem(path, dir)) {
            problem(path + ": the game refuses " + *refused);
            continue;
        }
        std::string readError;
        std::optional<std::string> bytes =
            BoundedRead::File(dir / path, BoundedRead::Kind::Scrambled, readError);
        if (!bytes) {
            problem(path + ": " + readError);
            continue;
        }
        total += bytes->size();
        // Size and hash are taken from the same bytes in memory, so they agree with each other
        // even if the file changes on disk meanwhile.
        manifest.ResList.push_back({path, bytes->size(), Sha256::Hex(*bytes)});
    }
    // Counts the files refused above as well, while the byte total covers just those that could be
    // read.
    if (files.size() > UpdateManifest::kMaxFiles) {
        problem(std::to_string(files.size()) + " files, over the " +
                std::to_string(UpdateManifest::kMaxFiles) + " the game takes");
    }
    if (total > UpdateManifest::kMaxBytes) {
        problem(std::to_string(total) + " bytes, over the " +
                std::to_string(UpdateManifest::kMaxBytes) + " the game takes");
    }
    if (!error.empty()) {
        return std::nullopt;
    }
    return manifest.ToJson();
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
    std::vector<std::string> problems;
    // Both names are excluded, since a manifest from an earlier run may still lie in the folder
    // when the output goes elsewhere. Listing the output itself would record a hash that the write
    // then makes stale.
    std::vector<std::string> files = List(dir, {dir / kFileName, out}, problems);
    if (!problems.empty()) {
        error.clear();
        for (const std::string& problem : problems) {
            error += (error.empty() ? "" : "\n") + problem;
        }
        return false;
    }
    std::optional<std::string> text = Build(dir, version, files, error);
    if (!text) {
        return false;
    }
    // As readable as the folder it lists, without the folder's search bits.
    if (!FileSystem::WriteFileAtomic(out, *text, FileSystem::ModeOf(dir) & 0666u)) {
        error = out.string() + ": cannot be written";
        return false;
    }
    // Set on success only; after a failure the caller's value is unchanged.
    if (listed) {
        *listed = files.size();
    }
    return true;
}

}  // namespace manna
