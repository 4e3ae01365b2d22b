/*
 * Checks the generated sound files by reading them back from disk. The suite renders the whole
 * catalog once into a temporary directory and keeps the outcome in static members, so each test
 * first asserts that the rendering worked. One test matches the files with the clips named in the
 * audio configuration, one parses each file and measures its level, ends and length, and one
 * renders sounds again to compare bytes. The parser is written here independently of the encoder,
 * so the two do not share a mistake.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "SoundCatalog.h"
#include "SoundGenerator.h"
#include "WavWriter.h"
#include "game/core/AudioConfig.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace manna {
namespace {

struct Wav {
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;  // interleaved
    // Samples count every channel, hence the division by channels: 88200 samples in stereo at
    // 44100 Hz last 1.0 second. An unfilled header gives 0 and not a division by zero.
    double Seconds() const {
        return channels > 0 && sampleRate > 0
                   ? static_cast<double>(samples.size()) / channels / sampleRate
                   : 0.0;
    }
};

// Binary mode keeps the bytes untouched. A file that cannot be opened yields an empty vector,
// which ParseWav then rejects as too short.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Reads up to four bytes, lowest first, by starting at the highest: 44 AC 00 00 in hex becomes
// 0xAC44, or 44100. The caller makes sure that the range lies inside b.
std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    }
    return v;
}

// Reads a RIFF/WAVE file chunk by chunk, as a player would; nullopt with `error` when the
// file is not one.
std::optional<Wav> ParseWav(const std::vector<std::uint8_t>& b, std::string& error) {
    // The length is tested first, so the slices for both tags stay in range.
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    // The stored size leaves out the 8 bytes of tag and size: a file of 1044 bytes stores 1036.
    if (Le(b, 4, 4) + 8 != b.size()) {
        error = "RIFF size " + std::to_string(Le(b, 4, 4) + 8) + " but the file has " +
                std::to_string(b.size()) + " bytes";
        return std::nullopt;
    }
    Wav wav;
    bool haveFormat = false;
    bool haveData = false;
    // A chunk header takes 8 bytes; a shorter remainder at the end is not read as one.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<std::ptrdiff_t>(at),
                             b.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const std::size_t size = Le(b, at + 4, 4);
        const std::size_t body = at + 8;
        // Checked before the body is touched, since the reads below rely on it.
        if (body + size > b.size()) {
            error = "chunk '" + id + "' runs past the end";
            return std::nullopt;
        }
        // The four fields sit at offsets 0, 2, 4 and 14, so 16 bytes are needed; a longer format
        // chunk is accepted and its extra bytes skipped.
        if (id == "fmt " && size >= 16) {
            wav.format = static_cast<int>(Le(b, body, 2));
            wav.channels = static_cast<int>(Le(b, body + 2, 2));
            wav.sampleRate = static_cast<int>(Le(b, body + 4, 4));
            wav.bits = static_cast<int>(Le(b, body + 14, 2));
            haveFormat = true;
        } else if (id == "data") {
            // Reads pairs of bytes, and the cast restores the sign: FF FF becomes -1. Writing i +
            // 1 < size avoids the wrap that size - 1 would have on an empty chunk.
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                wav.samples.push_back(static_cast<std::int16_t>(Le(b, body + i, 2)));
            }
            haveData = true;
        }
        // Chunks start at even offsets and the pad byte is not part of the size: a body of 5 bytes
        // advances by 6.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        error = "no format or no data chunk";
        return std::nullopt;
    }
    return wav;
}

bool IsMusic(const std::string& path) {
    return path.starts_with("music/") || path == "faith/bgm.wav";
}

// The whole catalog, rendered once for the suite the way the build does it.
class GeneratedSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<TempDir>();
        // A failure is stored, not asserted, so that each test can report it with its text.
        ok_ = SoundGenerator::WriteAll(dir_->Path() / "audio", error_);
    }
    static void TearDownTestSuite() { dir_.reset(); }

    static std::filesystem::path Audio() { return dir_->Path() / "audio"; }

    // Static because the test framework creates a new fixture object for each test, while the
    // rendering is shared.
    static std::unique_ptr<TempDir> dir_;
    static bool ok_;
    static std::string error_;
};

std::unique_ptr<TempDir> GeneratedSounds::dir_;
bool GeneratedSounds::ok_ = false;
std::string GeneratedSounds::error_;

TEST_F(GeneratedSounds, EveryClipOfTheAudioConfigIsGenerated) {
    ASSERT_TRUE(ok_) << error_;
    LogCapture log;
    const AudioConfig config =
        AudioConfig::Load(MANNA_TEST_DATA_DIR "/../../assets/config/AudioManager.json");
    // Loading reports problems through the log, so the capture has to be in place before it.
    ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
    std::vector<std::string> clips = config.BgClip;
    clips.insert(clips.end(), config.CeBgClip.begin(), config.CeBgClip.end());
    clips.insert(clips.end(), config.effectClips.begin(), config.effectClips.end());
    for (const std::string& clip : clips) {
        EXPECT_NE(SoundCatalog::Find(clip), nullptr) << clip << " is not in the catalog";
        EXPECT_TRUE(std::filesystem::is_regular_file(Audio() / clip)) << clip;
    }
    // Each playlist track is a different file.
    for (const auto* list : {&config.BgClip, &config.CeBgClip}) {
        // A set drops duplicates, so a track listed twice makes it smaller than the list.
        EXPECT_EQ(std::set<std::string>(list->begin(), list->end()).size(), list->size());
    }
}

TEST_F(GeneratedSounds, EveryFileIsACleanWav) {
    ASSERT_TRUE(ok_) << error_;
    for (const SoundCatalog::Entry& entry : SoundCatalog::All()) {
        SCOPED_TRACE(entry.path);
        std::string error;
        const auto wav = ParseWav(ReadBytes(Audio() / entry.path), error);
        ASSERT_TRUE(wav) << error;
        EXPECT_EQ(wav->format, 1);  // PCM
        EXPECT_EQ(wav->bits, 16);
        EXPECT_TRUE(wav->channels == 1 || wav->channels == 2) << wav->channels;
        EXPECT_TRUE(wav->sampleRate == 44100 || wav->sampleRate == 22050) << wav->sampleRate;
        ASSERT_FALSE(wav->samples.empty());
        // Only whole frames may be present, or the last frame computed below would begin in the
        // wrong channel.
        ASSERT_EQ(wav->samples.size() % static_cast<std::size_t>(wav->channels), 0u);

        int peak = 0;
        double sum = 0.0;
        for (std::int16_t s : wav->samples) {
            // Widened before taking the absolute value, because 32768 does not fit into 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            sum += static_cast<double>(s) * s;
        }
        // Relative to full scale: the bounds of -1 and -9 dB below are peaks of about 29204 and
        // 11627. Pure silence gives minus infinity and fails the lower one.
        const double peakDb = 20.0 * std::log10(peak / 32768.0);
        const double rmsDb =
            20.0 * std::log10(std::sqrt(sum / static_cast<double>(wav->samples.size())) / 32768.0);
        // Levelled to a few dB below full scale: never clipped, never near silent.
        EXPECT_LT(peakDb, -1.0);
        EXPECT_GT(peakDb, -9.0);
        EXPECT_GT(rmsDb, -40.0);
        // Both ends at rest, so starting or stopping the clip does not click.
        const auto channels = static_cast<std::size_t>(wav->channels);
        // Index of the last frame's first channel: 1000 stereo samples give 998.
        const std::size_t lastFrame = wav->samples.size() - channels;
        for (std::size_t c = 0; c < channels; ++c) {
            // 8 of 32768 is about -72 dB, low enough to count as rest while leaving room for
            // rounding.
            EXPECT_LE(std::abs(wav->samples[c]), 8) << "first sample, channel " << c;
            EXPECT_LE(std::abs(wav->samples[lastFrame + c]), 8) << "last sample, channel " << c;
        }
        if (IsMusic(entry.path)) {
            EXPECT_GE(wav->Seconds(), 30.0);
            EXPECT_LE(wav->Seconds(), 60.0);
        } else {
            EXPECT_LE(wav->Seconds(), 8.0);
        }
    }
}

TEST_F(GeneratedSounds, RenderingAgainGivesTheSameBytes) {
    ASSERT_TRUE(ok_) << error_;
    // The build rendered on several threads; one more render here, alone, must agree with it
    // byte for byte (seeded, no shared state between sounds).
    for (const SoundCatalog::Entry& entry : SoundCatalog::All()) {
        if (IsMusic(entry.path) && entry.path != "music/home_3.wav") {
            continue;  // one long track is enough to cover the music path
        }
        SCOPED_TRACE(entry.path);
        // Compared inside EXPECT_TRUE, so a mismatch does not print two whole files.
        EXPECT_TRUE(WavWriter::Encode(entry.make()) == ReadBytes(Audio() / entry.path));
    }
}

}  // namespace
}  // namespace manna
