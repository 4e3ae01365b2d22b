#include "game/content/EDTCommon.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <random>

#include "platform/BoundedRead.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace manna {

namespace {

void Xor(const EDTCommon::Key& key, uint8_t seed, const char* in, char* out, size_t n) {
    // Every run of 256 bytes uses the same 256 key bytes from the seed on: lay them out once
    // as a contiguous window so the inner loop has no modulo and vectorises.
    uint8_t window[256];
    for (size_t k = 0; k < 256; ++k) {
        window[k] = key[(seed + k) & 0xFF];
    }
    for (size_t start = 0; start < n; start += 256) {
        const size_t count = n - start < 256 ? n - start : 256;
        const uint8_t* src = reinterpret_cast<const uint8_t*>(in + start);
        uint8_t* dst = reinterpret_cast<uint8_t*>(out + start);
        for (size_t i = 0; i < count; ++i) {
            dst[i] = static_cast<uint8_t>(src[i] ^ window[i]);
        }
    }
}

bool SetFileTimes(const std::filesystem::path& path) {
    std::tm tm{};
    tm.tm_year = EDTCommon::kFileYear - 1900;
    tm.tm_mon = EDTCommon::kFileMonth - 1;
    tm.tm_mday = EDTCommon::kFileDay;
    tm.tm_isdst = -1;
    std::time_t when = std::mktime(&tm);
    if (when == static_cast<std::time_t>(-1)) {
        return false;
    }
    timespec times[2] = {{when, 0}, {when, 0}};  // last access, last write
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

std::optional<std::string> ReadScrambled(const std::filesystem::path& file,
                                         std::string* readError) {
    std::string error;
    std::optional<std::string> bytes = BoundedRead::File(file, BoundedRead::Kind::Scrambled, error);
    if (!bytes && readError) {
        *readError = std::move(error);
    }
    return bytes;
}

}  // namespace

std::string EDTCommon::DecryptionFile(const Key& key, std::string_view content) {
    if (content.empty()) {
        return {};
    }
    std::string plain(content.size() - 1, '\0');
    Xor(key, static_cast<uint8_t>(content[0]), content.data() + 1, plain.data(), plain.size());
    return plain;
}

std::optional<std::string> EDTCommon::DecryptionFile(const Key& key,
                                                     const std::filesystem::path& filename,
                                                     std::string* readError) {
    std::optional<std::string> bytes = ReadScrambled(filename, readError);
    if (!bytes) {
        return std::nullopt;
    }
    if (bytes->empty()) {
        if (readError) {
            *readError = "is empty";
        }
        return std::nullopt;
    }
    return DecryptionFile(key, std::string_view(*bytes));
}

bool EDTCommon::DecryptionFile(const Key& key, const std::filesystem::path& dstFile,
                               const std::filesystem::path& srcFile, std::string* readError) {
    std::optional<std::string> plain = DecryptionFile(key, srcFile, readError);
    return plain && FileSystem::WriteFileAtomic(dstFile, *plain, FileSystem::ModeOf(srcFile));
}

std::string EDTCommon::EncryptionFile(const Key& key, std::string_view content, int inSeed,
                                      Random& random) {
    int seed = inSeed >= 0 && inSeed <= 255 ? inSeed : random.Range(0, 255);
    std::string out(content.size() + 1, '\0');
    out[0] = static_cast<char>(seed);
    Xor(key, static_cast<uint8_t>(seed), content.data(), out.data() + 1, content.size());
    return out;
}

std::optional<std::string> EDTCommon::EncryptionFile(const Key& key,
                                                     const std::filesystem::path& filename,
                                                     int inSeed, Random& random,
                                                     std::string* readError) {
    std::optional<std::string> bytes = ReadScrambled(filename, readError);
    if (!bytes) {
        return std::nullopt;
    }
    return EncryptionFile(key, std::string_view(*bytes), inSeed, random);
}

bool EDTCommon::EncryptionFile(const Key& key, const std::filesystem::path& dstFile,
                               const std::filesystem::path& srcFile, Random& random,
                               std::string* readError) {
    std::optional<std::string> scrambled = EncryptionFile(key, srcFile, -1, random, readError);
    if (!scrambled ||
        !FileSystem::WriteFileAtomic(dstFile, *scrambled, FileSystem::ModeOf(srcFile))) {
        return false;
    }
    if (!SetFileTimes(dstFile)) {
        Log::Warn("EDTCommon:EncryptionFile",
                  "cannot set the times of " + dstFile.string() + ": " + std::strerror(errno));
    }
    return true;
}

std::string EDTCommon::GenKey() {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::random_device device;
    std::string text;
    text.reserve(256 * 5);
    for (int i = 0; i < 256; ++i) {
        unsigned byte = device() & 0xFFu;
        text += "0x";
        text += kHex[byte >> 4];
        text += kHex[byte & 0xF];
        text += ',';
    }
    return text;
}

}  // namespace manna
