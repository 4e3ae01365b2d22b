#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace manna {

class SampleBuffer;

// Writes a buffer as a 16-bit PCM RIFF/WAVE file. The file is written under a temporary name
// beside the target and renamed into place, so a reader never sees half a file.
class WavWriter {
public:
    // The complete file image: header and samples (rounded, clamped to the 16-bit range).
    static std::vector<std::uint8_t> Encode(const SampleBuffer& buffer);
    // False with `error` set when the file cannot be written; parent folders are made.
    static bool Write(const std::filesystem::path& path, const SampleBuffer& buffer,
                      std::string& error);
};

}  // namespace manna
