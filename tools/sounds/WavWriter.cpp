/*
 * Turns a SampleBuffer into a 16-bit PCM WAV image in memory, then puts it on disk. Write makes
 * the parent folder, calls Encode, writes the bytes to a temporary file and renames that over the
 * target. The small Put helpers append to the growing image, so the order of the calls in Encode
 * is the layout of the file.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

#include "SampleBuffer.h"

namespace manna {
namespace {

// WAV numbers are stored low byte first: 0x1234 becomes 34 12. Bits above the low 16 are dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

}  // namespace

std::vector<std::uint8_t> WavWriter::Encode(const SampleBuffer& buffer) {
    const auto channels = static_cast<std::uint32_t>(buffer.Channels());
    const auto rate = static_cast<std::uint32_t>(buffer.SampleRate());
    // Two bytes for each sample, counted over all channels together.
    const auto dataBytes = static_cast<std::uint32_t>(buffer.Data().size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: the 44 header bytes less 8 give 36.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);  // PCM format chunk size
    Put16(out, 1);   // PCM
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * 2);  // bytes per second
    Put16(out, channels * 2);         // bytes per frame
    Put16(out, 16);                   // bits per sample
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float s : buffer.Data()) {
        // Scaling by 32767 keeps the range symmetric: 1.0 gives 32767 and -1.0 gives -32767, so
        // -32768 never occurs.
        const long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
        Put16(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xFFFF);
    }
    return out;
}

bool WavWriter::Write(const std::filesystem::path& path, const SampleBuffer& buffer,
                      std::string& error) {
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            error = path.parent_path().string() + ": cannot make the folder: " + ec.message();
            return false;
        }
    }
    const std::vector<std::uint8_t> bytes = Encode(buffer);
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Closing before the test flushes what is still buffered, so one check covers a failed
        // open, write or flush. It also releases the file before the rename.
        file.close();
        if (!file) {
            error = temp.string() + ": cannot write the file";
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = path.string() + ": cannot rename into place: " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace manna
