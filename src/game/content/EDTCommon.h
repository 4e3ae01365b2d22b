#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace manna {

class Random;

// The scrambled file format of level packs and question pictures:
//   byte 0      the seed s, 0..255
//   byte 1 + i  plain byte i XOR key[(s + i) mod 256]
// The same table scrambles and unscrambles. Byte buffers are std::string, as elsewhere in the
// code base; file names are std::filesystem::path, so a call never mistakes one for the other
// (a std::string argument is ambiguous on purpose: wrap it in string_view or path).
//
// The game only decodes; the encoding operations serve manna-content. A zero-byte input has
// no seed: it decodes to nothing, and a zero-byte file decodes like a missing one. Never
// throws; file failures come back as nullopt / false.
class EDTCommon {
public:
    using Key = std::array<uint8_t, 256>;

    // The table shared by the game and manna-content, built from assets/config/EDTKey.txt.
    static const Key KEY;

    // `content` without its seed byte, each byte XOR key[(content[0] + i) mod 256]; empty for
    // an empty input.
    static std::string DecryptionFile(const Key& key, std::string_view content);
    // The same, decoded within content's own buffer: no second buffer to fill.
    static std::string DecryptionFile(const Key& key, std::string&& content);
    // The files below are read with the size cap of BoundedRead::Kind::Scrambled; when one is
    // refused, *readError (when given) says why in one line without the path.

    // Reads and decodes a file; nullopt when it does not exist, cannot be read, is too large or
    // is empty.
    static std::optional<std::string> DecryptionFile(const Key& key,
                                                     const std::filesystem::path& filename,
                                                     std::string* readError = nullptr);
    // Decodes srcFile into dstFile (written atomically, with srcFile's mode); false when srcFile
    // is missing, unreadable, too large or empty, or dstFile cannot be written.
    static bool DecryptionFile(const Key& key, const std::filesystem::path& dstFile,
                               const std::filesystem::path& srcFile,
                               std::string* readError = nullptr);

    // The seed is inSeed when it is 0..255, otherwise one drawn from random, 0..254. The
    // result is one byte longer than content.
    static std::string EncryptionFile(const Key& key, std::string_view content, int inSeed,
                                      Random& random);
    // Reads and encodes a file; nullopt when it does not exist, cannot be read or is too large.
    static std::optional<std::string> EncryptionFile(const Key& key,
                                                     const std::filesystem::path& filename,
                                                     int inSeed, Random& random,
                                                     std::string* readError = nullptr);
    // Encodes srcFile with a seed drawn from random into dstFile (with srcFile's mode) and sets
    // dstFile's last-write and last-access times to 2017-12-01 00:00:00 local time (a file
    // system here keeps no settable creation time). False when srcFile is missing, unreadable or
    // too large or dstFile cannot be written.
    static bool EncryptionFile(const Key& key, const std::filesystem::path& dstFile,
                               const std::filesystem::path& srcFile, Random& random,
                               std::string* readError = nullptr);

    // A new random 256-byte table as text: "0x" + two upper-case hex digits + "," per byte,
    // the form of assets/config/EDTKey.txt.
    static std::string GenKey();

    // The time EncryptionFile(key, dstFile, srcFile) gives its output.
    static constexpr int kFileYear = 2017;
    static constexpr int kFileMonth = 12;
    static constexpr int kFileDay = 1;
};

}  // namespace manna
