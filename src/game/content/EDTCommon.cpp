#include "game/content/EDTCommon.h"

#include <fcntl.h>
#include <immintrin.h>
#include <sys/stat.h>

#include <algorithm>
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

// Every run of 256 bytes uses the same 256 key bytes from the seed on: laid out once as a
// contiguous window (the table rotated by the seed: two copies), the loops have no modulo.
struct Window {
    alignas(64) uint8_t bytes[256];
    Window(const EDTCommon::Key& key, uint8_t seed) {
        std::memcpy(bytes, key.data() + seed, 256 - seed);
        std::memcpy(bytes + (256 - seed), key.data(), seed);
    }
};

// out[i] = in[i] ^ window[i mod 256] over whole windows of 256 bytes, the window held in
// vector registers: one path per vector width, the widest the processor has picked once.
// out is aligned to 64 bytes; in need not be.
using XorBlocks = void (*)(const uint8_t* window, const uint8_t* in, uint8_t* out, size_t blocks);

__attribute__((target("avx512f"))) void XorBlocks512(const uint8_t* window, const uint8_t* in,
                                                     uint8_t* out, size_t blocks) {
    __m512i key[4];
    for (int k = 0; k < 4; ++k) {
        key[k] = _mm512_load_si512(window + 64 * k);
    }
    // Each store right after its load: decoding in place, loads gathered ahead of the stores
    // one byte below them run at two thirds of the speed.
    for (size_t b = 0; b < blocks; ++b, in += 256, out += 256) {
        for (int k = 0; k < 4; ++k) {
            __m512i v = _mm512_loadu_si512(in + 64 * k);
            _mm512_store_si512(out + 64 * k, _mm512_xor_si512(v, key[k]));
        }
    }
}

__attribute__((target("avx2"))) void XorBlocks256(const uint8_t* window, const uint8_t* in,
                                                  uint8_t* out, size_t blocks) {
    __m256i key[8];
    for (int k = 0; k < 8; ++k) {
        key[k] = _mm256_load_si256(reinterpret_cast<const __m256i*>(window + 32 * k));
    }
    for (size_t b = 0; b < blocks; ++b, in += 256, out += 256) {
        for (int k = 0; k < 8; ++k) {
            __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32 * k));
            _mm256_store_si256(reinterpret_cast<__m256i*>(out + 32 * k),
                               _mm256_xor_si256(v, key[k]));
        }
    }
}

void XorBlocks128(const uint8_t* window, const uint8_t* in, uint8_t* out, size_t blocks) {
    for (size_t b = 0; b < blocks; ++b, in += 256, out += 256) {
        for (int k = 0; k < 16; ++k) {
            __m128i key = _mm_load_si128(reinterpret_cast<const __m128i*>(window + 16 * k));
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16 * k));
            _mm_store_si128(reinterpret_cast<__m128i*>(out + 16 * k), _mm_xor_si128(v, key));
        }
    }
}

XorBlocks WidestXorBlocks() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) {
        return XorBlocks512;
    }
    if (__builtin_cpu_supports("avx2")) {
        return XorBlocks256;
    }
    return XorBlocks128;
}

// out may be in itself or start before it (decoding in place drops the seed byte in front).
// The bytes before out's first 64-byte boundary and after the last whole window go one by
// one; the rest in whole windows with aligned stores.
void Xor(const EDTCommon::Key& key, uint8_t seed, const char* in, char* out, size_t n) {
    static const XorBlocks xorBlocks = WidestXorBlocks();
    const auto* src = reinterpret_cast<const uint8_t*>(in);
    auto* dst = reinterpret_cast<uint8_t*>(out);
    size_t head = std::min(n, (64 - reinterpret_cast<uintptr_t>(dst) % 64) % 64);
    for (size_t i = 0; i < head; ++i) {
        dst[i] = static_cast<uint8_t>(src[i] ^ key[(seed + i) & 0xFF]);
    }
    src += head;
    dst += head;
    n -= head;
    Window window(key, static_cast<uint8_t>(seed + head));
    size_t whole = n / 256 * 256;
    xorBlocks(window.bytes, src, dst, n / 256);
    for (size_t i = whole; i < n; ++i) {
        dst[i] = static_cast<uint8_t>(src[i] ^ window.bytes[i - whole]);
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
    std::string plain;
    const size_t size = content.size() - 1;
    const auto seed = static_cast<uint8_t>(content[0]);
#if defined(__cpp_lib_string_resize_and_overwrite)
    // Decoded straight into the new bytes, which are never zero-filled first. The size given
    // to the callback is not trusted: GCC 12's library hands over the grown capacity instead
    // when a short string grows past its inline buffer.
    plain.resize_and_overwrite(size, [&](char* out, size_t) {
        Xor(key, seed, content.data() + 1, out, size);
        return size;
    });
#else
    plain.resize(size);
    Xor(key, seed, content.data() + 1, plain.data(), size);
#endif
    return plain;
}

std::string EDTCommon::DecryptionFile(const Key& key, std::string&& content) {
    if (content.empty()) {
        return {};
    }
    std::string plain = std::move(content);
    Xor(key, static_cast<uint8_t>(plain[0]), plain.data() + 1, plain.data(), plain.size() - 1);
    plain.pop_back();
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
    return DecryptionFile(key, std::move(*bytes));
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
