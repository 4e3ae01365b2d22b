/*
 * Tests two audio back ends: NullAudio, which writes its calls down as strings, and MixerAudio,
 * run on an SDL driver named in SDL_AUDIODRIVER. The driver is chosen when MixerAudio is built, so
 * a test sets the variable first. The fixture makes short WAV files in a temp folder and clears
 * folder and variable afterwards. The end of a track comes back through MainThreadQueue, so the
 * finished callback runs only once the test drains that queue.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/MixerAudio.h"
#include "engine/NullAudio.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "support/LogCapture.h"

namespace manna {
namespace {

namespace fs = std::filesystem;

TEST(NullAudio, RecordsEveryCall) {
    NullAudio audio;
    audio.PlayMusic("menu.ogg", true);
    audio.PlayEffect("right.wav");
    audio.SetMusicVolume(0.5f);
    audio.SetEffectsVolume(2.0f);  // clamped
    audio.PauseMusic();
    audio.ResumeMusic();
    audio.PauseAll();
    audio.ResumeAll();
    audio.StopAllEffects();
    audio.StopMusic();
    // Values are recorded as applied, not as passed: the volume of 2.0 appears as 1.
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"music:menu.ogg:loop", "effect:right.wav",
                                                     "music-volume:0.5", "effects-volume:1",
                                                     "pause-music", "resume-music", "pause-all",
                                                     "resume-all", "stop-effects", "stop-music"}));
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_EQ(audio.effectsVolume, 1.0f);
}

TEST(NullAudio, FinishMusicEndsOnlyTracksThatDoNotLoop) {
    NullAudio audio;
    int finished = 0;
    audio.SetMusicFinished([&] {
        ++finished;
        audio.PlayMusic("next.ogg", false);  // a callback may start the next track
    });
    EXPECT_FALSE(audio.FinishMusic()) << "nothing playing";
    audio.PlayMusic("loop.ogg", true);
    EXPECT_FALSE(audio.FinishMusic());
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.PlayMusic("once.ogg", false);
    // The callback runs inside this call and starts next.ogg, so that is the current track when it
    // returns. The new track does not end by itself, and the count stays at 1.
    EXPECT_TRUE(audio.FinishMusic());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(audio.music, "next.ogg");
    audio.StopMusic();
    EXPECT_FALSE(audio.FinishMusic());
    EXPECT_EQ(finished, 1);
}

// A mono 16-bit WAV of `seconds` of a quiet tone.
void WriteWav(const fs::path& path, float seconds) {
    const uint32_t rate = 22050;
    // For 0.1 seconds this is 2205 samples, or 4410 bytes of sound.
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::vector<int16_t> data(samples);
    for (uint32_t i = 0; i < samples; ++i) {
        // The sign flips every 25 samples, so a full wave takes 50: 22050 / 50 = 441 Hz.
        data[i] = static_cast<int16_t>((i / 25) % 2 ? 800 : -800);
    }
    // WAV numbers are little-endian; the bytes go out as they lie in memory, which agrees on a
    // little-endian machine.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<char*>(&v), 2); };
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The size counts what follows this field: 36 bytes of header plus the samples, so 4446 for
    // the 0.1 second file.
    u32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(out, 16);
    // Format 1 is plain PCM, and the next 1 is the channel count.
    u16(out, 1);
    u16(out, 1);
    u32(out, rate);
    // Bytes per second, then bytes per sample frame, then bits per sample; all three follow from
    // mono 16-bit and must change together.
    u32(out, rate * 2);
    u16(out, 2);
    u16(out, 16);
    out.write("data", 4);
    u32(out, samples * 2);
    out.write(reinterpret_cast<const char*>(data.data()), samples * 2);
}

// MixerAudio with SDL's given audio driver and a temp audio directory.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs that overlap out of each other's folder.
        dir_ = fs::temp_directory_path() / ("manna_audio_" + std::to_string(getpid()));
        fs::create_directories(dir_ / "music");
        WriteWav(dir_ / "right.wav", 0.1f);
        WriteWav(dir_ / "music" / "short.wav", 0.15f);
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        // With an error code remove_all reports failure without throwing, so cleanup cannot fail
        // the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Drains the queue until `done` or a generous deadline.
    template <class F>
    void DrainUntil(F done, double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            queue_.Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One more pass for work queued during the last sleep.
        queue_.Drain();
    }

    fs::path dir_;
    // Lives in the fixture so that it outlasts the MixerAudio objects, which are locals of the
    // tests.
    MainThreadQueue queue_;
};

TEST_F(MixerAudioTest, WithoutADeviceItIsSilent) {
    setenv("SDL_AUDIODRIVER", "manna-no-such-driver", 1);
    LogCapture log;
    MixerAudio audio(queue_, dir_);
    EXPECT_FALSE(audio.IsOpen());
    EXPECT_EQ(log.Count("[MixerAudio:Open]"), 1);
    audio.PlayMusic("music/short.wav", false);
    audio.PlayEffect("right.wav");
    audio.PauseAll();
    audio.ResumeAll();
    EXPECT_FALSE(audio.IsMusicPlaying());
    // Still the one line from opening: the calls made without a device add none.
    EXPECT_EQ(log.Texts().size(), 1u);
}

// A sound system that is there but has no device: the system library's own complaints stay
// off the terminal, the game says it once and plays silent.
TEST_F(MixerAudioTest, ADeviceThatWillNotOpenIsOneLineAndNothingElse) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "manna-no-such-device", 1);
    const fs::path captured = dir_ / "stderr.txt";
    // Flushed before the switch, so text already buffered does not land in the captured file.
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int file = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Comes before stderr is redirected, so returning here leaves it as it was.
    ASSERT_GE(file, 0);
    dup2(file, STDERR_FILENO);
    close(file);
    std::vector<std::string> lines;
    bool canPlay = true;
    {
        // The inner block ends both objects while stderr is still captured, so output from closing
        // counts too. The results are copied out and checked after the restore, because a failing
        // ASSERT in here would leave stderr redirected.
        LogCapture log;
        MixerAudio audio(queue_, dir_);
        canPlay = audio.CanPlay();
        audio.PlayMusic("music/short.wav", true);
        audio.PlayEffect("right.wav");
        lines = log.Texts();
    }
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    unsetenv("AUDIODEV");

    EXPECT_FALSE(canPlay);
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_TRUE(lines[0].starts_with("[MixerAudio:Open] ")) << lines[0];
    // An unreadable file gives "?", which cannot pass for an empty capture.
    EXPECT_EQ(FileSystem::ReadFile(captured).value_or("?"), "");
}

TEST_F(MixerAudioTest, PlaysFromTheAudioDirectoryAndReportsTheEndOnTheMainThread) {
    // SDL's dummy driver opens without hardware and discards the sound.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LogCapture log;
    MixerAudio audio(queue_, dir_);
    ASSERT_TRUE(audio.IsOpen()) << (log.Texts().empty() ? "" : log.Texts()[0]);

    // Three rounds show that a file that fails to load is logged once, not once per call. The
    // total of two lines below also means right.wav loaded without complaint.
    for (int i = 0; i < 3; ++i) {
        audio.PlayEffect("right.wav");
        audio.PlayEffect("missing.wav");
        audio.PlayEffect("../right.wav");
    }
    EXPECT_EQ(log.Count("[MixerAudio:Load] missing.wav: "), 1);
    EXPECT_EQ(log.Count("[MixerAudio:Load] ../right.wav: "), 1);
    EXPECT_EQ(log.Texts().size(), 2u);

    auto main = std::this_thread::get_id();
    int finished = 0;
    audio.SetMusicFinished([&] {
        // The thread that drains the queue is this one, so the callback must run here whichever
        // thread noticed the end.
        EXPECT_EQ(std::this_thread::get_id(), main);
        ++finished;
    });
    audio.PlayMusic("music/short.wav", false);
    EXPECT_TRUE(audio.IsMusicPlaying());
    // The track lasts 0.15 seconds; the full 5 seconds pass only if the end is not reported.
    DrainUntil([&] { return finished > 0; }, 5.0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(audio.IsMusicPlaying());

    // Stopping or replacing a track is not its end.
    audio.PlayMusic("music/short.wav", true);
    audio.PauseMusic();
    audio.PauseAll();
    audio.ResumeAll();
    EXPECT_TRUE(audio.IsMusicPlaying()) << "paused still counts as playing";
    audio.ResumeMusic();
    audio.PlayMusic("music/short.wav", true);
    audio.StopMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
    // The condition is never true, so this drains for the whole 0.4 seconds, more than twice the
    // track's length, giving a wrongly reported end time to show up.
    DrainUntil([] { return false; }, 0.4);
    EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace manna
