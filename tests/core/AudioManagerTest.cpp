/*
 * Drives an AudioManager against a recording audio backend and an in-memory store to pin down
 * rotation, pausing, the challenge playlist, effects and clips that cannot be played. Each manager
 * test builds its manager with Make, ends tracks with EndTrack or lets time pass with Frames, and
 * then reads audio.calls, the ordered list of what the backend was asked to do. Store and backend
 * belong to the fixture, so a test can change them behind the manager's back. The last tests load
 * AudioConfig from the packaged file and from damaged ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/NullAudio.h"
#include "game/core/AudioConfig.h"
#include "game/core/AudioManager.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/Random.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace manna {
namespace {

// NullAudio that refuses the tracks in `missing` as the mixer does with a missing file: the
// call is made, nothing starts.
class FlakyAudio : public NullAudio {
public:
    std::set<std::string> missing;

    void PlayMusic(const std::string& path, bool loop) override {
        if (missing.contains(path)) {
            // Recorded in the same form as a successful start, so Starts() counts tries that
            // failed as well. The base class is not called, and so the backend goes on reporting
            // that nothing plays.
            calls.push_back("music:" + path);
            return;
        }
        NullAudio::PlayMusic(path, loop);
    }
};

// Three tracks leave a choice of two after the current one is ruled out; the challenge list has
// only two, so its rotation has to alternate.
const std::vector<std::string> kHome = {"music/home_1.ogg", "music/home_2.ogg", "music/home_3.ogg"};
const std::vector<std::string> kChallenge = {"music/challenge_1.ogg", "music/challenge_2.ogg"};

AudioConfig TestConfig() {
    AudioConfig config;
    config.BgClip = kHome;
    config.CeBgClip = kChallenge;
    for (std::size_t i = 0; i < kAudioEffectCount; ++i) {
        // The path carries the index, so an expected call shows which effect was meant:
        // "effect:sfx/3.wav" is effect 3.
        config.effectClips[i] = "sfx/" + std::to_string(i) + ".wav";
    }
    return config;
}

class AudioManagerTest : public testing::Test {
protected:
    MemoryKeyValueStore store;
    FlakyAudio audio;
    Random random{7};
    // Declared last and therefore destroyed first, while the store and the backend it works with
    // still exist.
    std::unique_ptr<AudioManager> manager;

    // The returned reference is good only until manager is reset or replaced.
    AudioManager& Make(AudioConfig config = TestConfig()) {
        manager = std::make_unique<AudioManager>(store, audio, random, std::move(config));
        return *manager;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // One frame is a sixtieth of a second, so Frames(120) lets about two seconds pass.
            manager->OnFrame(1.0f / 60, 1.0f / 60);
        }
    }
    // Tracks started on the backend, in order.
    std::vector<std::string> Starts() const {
        std::vector<std::string> starts;
        for (const std::string& call : audio.calls) {
            if (call.starts_with("music:")) {
                // Six is the length of "music:". The entry "music:music/home_1.ogg" becomes
                // "music/home_1.ogg", while "stop-music" and "resume-music" do not begin with the
                // prefix and are left out.
                starts.push_back(call.substr(6));
            }
        }
        return starts;
    }
    // Ends the current track and runs the frame that follows.
    void EndTrack() {
        // Ending the track does not start another by itself; the manager picks the next one in
        // OnFrame. Tests that need the silence in between call FinishMusic without a frame.
        audio.FinishMusic();
        Frames(1);
    }
};

TEST_F(AudioManagerTest, SwitchesReadOnExactlyWhenOneAndSettersFlush) {
    struct Case {
        const char* key;
        std::function<bool(const AudioManager&)> get;
    };
    const Case cases[] = {
        {AudioManager::kMusicStatusKey, [](const AudioManager& m) { return m.MusicStatus(); }},
        {AudioManager::kSoundStatusKey, [](const AudioManager& m) { return m.SoundStatus(); }},
    };
    AudioManager& m = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        store.DeleteKey(c.key);
        EXPECT_TRUE(c.get(m)) << "absent key reads on";
        // Only the value 1 means on. Treating the number as a bool would wrongly turn 2 and -1
        // into on.
        for (auto [stored, on] :
             std::map<int, bool>{{1, true}, {0, false}, {2, false}, {-1, false}}) {
            // The manager already exists when the value is written, so a getter that kept the
            // value from construction would fail here.
            store.SetInt(c.key, stored);
            EXPECT_EQ(c.get(m), on) << stored;
        }
    }
    m.SetMusicStatus(false);
    m.SetSoundStatus(true);
    // Throws away writes that were not flushed. The default of -5 is neither switch value, so a
    // lost write cannot pass for a stored one.
    store.DiscardUnflushed();
    EXPECT_EQ(store.GetInt(AudioManager::kMusicStatusKey, -5), 0);
    EXPECT_EQ(store.GetInt(AudioManager::kSoundStatusKey, -5), 1);
}

TEST_F(AudioManagerTest, MusicOffLoadsTheTrackButPlaysOnlyOnceSwitchedOn) {
    store.SetInt(AudioManager::kMusicStatusKey, 0);
    AudioManager& m = Make();
    m.PlayBackgroundMusic();
    // Gives the rotation time to go wrong: a loaded track that is silent because music is off must
    // not be started by a later frame.
    Frames(120);
    // BgIndex is -1 while no track is chosen, which the cast below would turn into a huge index.
    ASSERT_GE(m.BgIndex(), 0);
    EXPECT_EQ(m.CurrentClip(), kHome[static_cast<std::size_t>(m.BgIndex())]);
    EXPECT_TRUE(Starts().empty()) << "music off never starts a track";

    m.SetMusicStatus(true);
    // No frame runs in between, so the switch itself has to start the loaded track.
    EXPECT_EQ(Starts(), std::vector<std::string>{m.CurrentClip()});
    EXPECT_TRUE(m.IsMusicPlaying());
    // A looping track would never end, and the rotation would wait for its end for good.
    EXPECT_FALSE(audio.musicLoop) << "tracks end so the rotation can go on";
}

TEST_F(AudioManagerTest, MusicOffPausesTheTrackAndOnResumesIt) {
    AudioManager& m = Make();
    m.PlayBackgroundMusic();
    const std::string track = m.CurrentClip();
    m.SetMusicStatus(false);
    EXPECT_TRUE(audio.musicPaused);
    EXPECT_TRUE(m.IsMusicPaused());
    // Paused is not the same as ended: if the rotation mixed them up, these frames would start
    // another track and the list of starts would grow.
    Frames(120);
    m.SetMusicStatus(true);
    EXPECT_FALSE(audio.musicPaused);
    EXPECT_EQ(audio.calls.back(), "resume-music");
    EXPECT_EQ(Starts(), std::vector<std::string>{track}) << "resumed, not restarted";
}

TEST_F(AudioManagerTest, MusicSwitchedOnBehindItsBackStillGetsATrack) {
    AudioManager& m = Make();
    m.PlayBackgroundMusic();
    m.SetMusicStatus(false);
    store.SetInt(AudioManager::kMusicStatusKey, 1);  // e.g. written by a restore
    // The store was written directly, so SetMusicStatus never had the chance to resume. The next
    // frame has to notice that music is on while nothing plays. Whether it resumes or starts
    // afresh is left open here.
    Frames(1);
    EXPECT_TRUE(m.IsMusicPlaying());
    EXPECT_FALSE(audio.musicPaused);
}

TEST_F(AudioManagerTest, EffectsPlayOnlyWithSoundOn) {
    struct Case {
        const char* name;
        std::function<void(AudioManager&)> play;
        std::vector<std::string> expected;  // with sound on
    };
    // The valid ids run from 0 to 17. Ids just outside and an empty path are ignored without a
    // call to the backend.
    const std::vector<Case> cases = {
        {"enum",
         [](AudioManager& m) { m.PlayAudioEffect(AudioEffect::Wrong); },
         {"effect:sfx/3.wav"}},
        {"last id", [](AudioManager& m) { m.PlayAudioEffect(17); }, {"effect:sfx/17.wav"}},
        {"id below", [](AudioManager& m) { m.PlayAudioEffect(-1); }, {}},
        {"id above", [](AudioManager& m) { m.PlayAudioEffect(18); }, {}},
        {"sound effect",
         [](AudioManager& m) { m.PlaySoundEffect("sfx/x.wav"); },
         {"effect:sfx/x.wav"}},
        {"sound", [](AudioManager& m) { m.PlaySound("sfx/y.wav"); }, {"effect:sfx/y.wav"}},
        {"empty clip", [](AudioManager& m) { m.PlaySound(""); }, {}},
    };
    AudioManager& m = Make();
    for (const Case& c : cases) {
        for (bool on : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (on ? " sound on" : " sound off"));
            m.SetSoundStatus(on);
            // Cleared after the switch is set, so only the calls made by the case itself are
            // compared.
            audio.calls.clear();
            c.play(m);
            EXPECT_EQ(audio.calls, on ? c.expected : std::vector<std::string>{});
        }
    }
}

TEST_F(AudioManagerTest, PreMusicRestartsThePreviousClipFromItsStart) {
    AudioManager& m = Make();
    m.PlayBackgroundMusic();
    const std::string track = m.CurrentClip();
    // PlayMusic remembers the clip it replaces, and that is the one PlayPreMusic goes back to.
    m.PlayMusic("music/fanfare.ogg");
    EXPECT_EQ(audio.music, "music/fanfare.ogg");
    EXPECT_EQ(m.PreAudioClip(), track);

    audio.calls.clear();
    m.PlayPreMusic();
    // The stop before the start matters: the clip begins again from its start instead of going on
    // where it was.
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"stop-music", "music:" + track}));
    EXPECT_TRUE(m.PreAudioClip().empty()) << "forgotten once used";

    audio.calls.clear();
    m.PlayPreMusic();  // none left: the background music, which is already this track
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"stop-music", "music:" + track}));
}

TEST_F(AudioManagerTest, PreMusicWithMusicOffLoadsWithoutPlaying) {
    AudioManager& m = Make();
    m.PlayBackgroundMusic();
    const std::string track = m.CurrentClip();
    m.PlayMusic("music/fanfare.ogg");
    m.SetMusicStatus(false);  // loads the background track again, silent
    // Switching music off brought the background track back, so the fanfare has to replace it once
    // more. Otherwise the track would already be current and PlayPreMusic would have nothing to
    // show.
    m.PlayMusic("music/fanfare.ogg");
    audio.calls.clear();
    m.PlayPreMusic();
    // The current clip changes even while music is off, so switching it on later plays the right
    // one.
    EXPECT_EQ(m.CurrentClip(), track);
    EXPECT_TRUE(Starts().empty());
    EXPECT_FALSE(audio.IsMusicPlaying());
}

TEST_F(AudioManagerTest, ReplayMusicOnlyWhenNothingPlays) {
    AudioManager& m = Make();
    m.PlayBackgroundMusic();
    const std::string track = m.CurrentClip();
    // A refused replay must leave no trace: the track goes on and no previous clip is noted.
    m.ReplayMusic("music/fanfare.ogg");
    EXPECT_EQ(audio.music, track);
    EXPECT_TRUE(m.PreAudioClip().empty());

    // No frame may run here. The rotation would fill the silence with a home track and the replay
    // would be refused again.
    audio.FinishMusic();
    m.ReplayMusic("music/fanfare.ogg");
    EXPECT_EQ(audio.music, "music/fanfare.ogg");
    EXPECT_EQ(m.PreAudioClip(), track);
}

TEST_F(AudioManagerTest, RotationNeverRepeatsATrackTwiceInARow) {
    AudioManager& m = Make();
    m.PlayBackgroundMusic();
    for (int i = 0; i < 300; ++i) {
        EndTrack();
        ASSERT_EQ(m.CurrentClip(), kHome[static_cast<std::size_t>(m.BgIndex())]);
    }
    const std::vector<std::string> starts = Starts();
    // One start from PlayBackgroundMusic and one for each of the 300 ended tracks.
    ASSERT_EQ(starts.size(), 301u);
    // adjacent_find returns the end when no two neighbours are equal, so this rules out a repeat
    // anywhere in the sequence. The line below rules out a rotation that leaves a track out.
    EXPECT_EQ(std::adjacent_find(starts.begin(), starts.end()), starts.end());
    EXPECT_EQ(std::set<std::string>(starts.begin(), starts.end()).size(), kHome.size());
}

TEST_F(AudioManagerTest, RotationStartsMusicWithoutAnExplicitCall) {
    AudioManager& m = Make();
    // With no track playing, the first frame is treated like the end of one and picks a track.
    Frames(1);
    EXPECT_TRUE(m.IsMusicPlaying());
    EXPECT_EQ(Starts().size(), 1u);
    Frames(60);
    EXPECT_EQ(Starts().size(), 1u) << "a playing track is left alone";
}

TEST_F(AudioManagerTest, SingleTrackPlaylistPlaysItAgain) {
    AudioConfig config = TestConfig();
    config.BgClip = {"music/only.ogg"};
    Make(std::move(config));
    manager->PlayBackgroundMusic();
    EndTrack();
    EndTrack();
    // The rule against repeats gives way when there is nothing else to choose: one explicit start
    // plus two ended tracks make three.
    EXPECT_EQ(Starts(), std::vector<std::string>(3, "music/only.ogg"));
    EXPECT_EQ(manager->BgIndex(), 0);
}

TEST_F(AudioManagerTest, ChallengePlaylistGoesOnAfterTheChallenge) {
    AudioManager& m = Make();
    m.PlayBackgroundMusic();
    m.PlayBackgroundMusicInCE();
    EXPECT_TRUE(m.IsInCE());
    ASSERT_GE(m.CeBgIndex(), 0);
    EXPECT_EQ(audio.music, kChallenge[static_cast<std::size_t>(m.CeBgIndex())]);
    for (int i = 0; i < 20; ++i) {
        EndTrack();
        EXPECT_EQ(audio.music, kChallenge[static_cast<std::size_t>(m.CeBgIndex())]);
    }

    // Back home: the normal track restarts, the flag stays, and the next track is a challenge one.
    const int bgIndex = m.BgIndex();
    audio.calls.clear();
    m.PlayBackgroundMusic();
    // Going back restarts the track at the old index and does not choose a new one. The challenge
    // flag is still set, which is why the rotation turns to the challenge list once this track
    // ends.
    EXPECT_EQ(audio.calls, (std::vector<std::string>{
                               "stop-music", "music:" + kHome[static_cast<std::size_t>(bgIndex)]}));
    EXPECT_TRUE(m.IsInCE());
    EndTrack();
    EXPECT_NE(std::find(kChallenge.begin(), kChallenge.end(), audio.music), kChallenge.end());
}

TEST_F(AudioManagerTest, FailedClipsAreTriedOnceAndSkipped) {
    LogCapture log;
    audio.missing = {kHome[0], kHome[1]};
    AudioManager& m = Make();
    m.PlayBackgroundMusic();
    for (int i = 0; i < 30; ++i) {
        EndTrack();
    }
    std::map<std::string, int> tries;
    for (const std::string& track : Starts()) {
        ++tries[track];
    }
    // At most one, not exactly one, because the rotation may never have picked the clip. Reading a
    // key that is not in the map gives 0.
    EXPECT_LE(tries[kHome[0]], 1);
    EXPECT_LE(tries[kHome[1]], 1);
    // There are 31 chances to start a track, the first call and 30 ended tracks. The two missing
    // clips can use up one each, which leaves at least 29.
    EXPECT_GE(tries[kHome[2]], 29) << "the one good track keeps playing";
    EXPECT_EQ(audio.music, kHome[2]);
    EXPECT_LE(log.Count("AudioManager:PlayMusic"), 2);
}

TEST_F(AudioManagerTest, NothingPlayableMeansSilenceNotARetryLoop) {
    LogCapture log;
    audio.missing = {kHome.begin(), kHome.end()};
    AudioManager& m = Make();
    m.PlayBackgroundMusic();
    Frames(600);
    // Exact on purpose: every home track was tried, and none a second time in 600 frames.
    EXPECT_EQ(Starts().size(), kHome.size());
    EXPECT_EQ(log.Count("AudioManager:PlayMusic"), static_cast<int>(kHome.size()));
    for (const std::string& track : kHome) {
        EXPECT_TRUE(m.IsClipFailed(track)) << track;
    }
    // The memory of failed clips also applies to a direct request, not only to the rotation.
    m.PlayMusic(kHome[0]);
    EXPECT_EQ(Starts().size(), kHome.size()) << "a known failed clip is not asked for again";
}

TEST_F(AudioManagerTest, WithoutADeviceNoTrackIsTriedOrGivenUp) {
    LogCapture log;
    // No device is a different case from a missing file. Nothing is asked of the backend, so no
    // clip is marked as failed for a reason that has nothing to do with the clip.
    audio.canPlay = false;
    audio.missing = {kHome.begin(), kHome.end()};  // what a backend without a device does
    AudioManager& m = Make();
    m.PlayBackgroundMusic();
    m.SetMusicStatus(true);
    Frames(60);
    EXPECT_TRUE(Starts().empty());
    // The streamed text is evaluated only when the expectation fails, so index 0 is not read from
    // an empty list.
    EXPECT_TRUE(log.Texts().empty()) << log.Texts()[0];
    EXPECT_FALSE(m.IsClipFailed(kHome[0]));
}

TEST_F(AudioManagerTest, EmptyConfigDoesNothing) {
    // A default config has empty playlists and empty effect paths. Both indexes then stay at -1,
    // the value for no track chosen.
    AudioManager& m = Make(AudioConfig{});
    m.PlayBackgroundMusic();
    m.PlayBackgroundMusicInCE();
    m.PlayPreMusic();
    m.PlayAudioEffect(AudioEffect::Click);
    Frames(60);
    EXPECT_TRUE(audio.calls.empty());
    EXPECT_EQ(m.BgIndex(), -1);
    EXPECT_EQ(m.CeBgIndex(), -1);
}

TEST_F(AudioManagerTest, InstanceLivesWithTheManager) {
    Make();
    // The constructor sets the static pointer and the destructor clears it, so code that reads it
    // has to expect null.
    EXPECT_EQ(AudioManager::instance, manager.get());
    manager.reset();
    EXPECT_EQ(AudioManager::instance, nullptr);
}

// --- config file ---

std::string WriteFile(const TempDir& dir, const std::string& text) {
    const auto path = dir / "AudioManager.json";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the path is returned and read.
    std::ofstream(path) << text;
    return path.string();
}

TEST(AudioConfig, PackagedFileNamesEveryClip) {
    LogCapture log;
    const AudioConfig config =
        AudioConfig::Load(MANNA_TEST_DATA_DIR "/../../assets/config/AudioManager.json");
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    // With fewer than two tracks the rotation could only repeat the same one.
    EXPECT_GE(config.BgClip.size(), 2u);
    EXPECT_GE(config.CeBgClip.size(), 2u);
    for (std::size_t i = 0; i < kAudioEffectCount; ++i) {
        EXPECT_FALSE(config.effectClips[i].empty()) << kAudioEffectClipFields[i];
    }
}

TEST(AudioConfig, BadFieldsAreLoggedAndTheRestKept) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> errorParts;  // each must appear in some error line
        std::vector<std::string> bg;
        std::string click;
    };
    // A piece of JSON with one effect only. The other effect fields are absent in these cases, so
    // the test looks for certain parts among the errors and does not compare the whole list.
    const std::string effects = R"("ClickClip": "sfx/click.wav")";
    const std::vector<Case> cases = {
        {"not json", "{ nope", {"not a JSON object"}, {}, ""},
        {"not an object", "[1, 2]", {"not a JSON object"}, {}, ""},
        {"bg missing", "{" + effects + R"(, "CeBgClip": []})", {"'BgClip'"}, {}, "sfx/click.wav"},
        {"bg not a list",
         "{" + effects + R"(, "BgClip": "a.ogg", "CeBgClip": []})",
         {"'BgClip' is not a list"},
         {},
         "sfx/click.wav"},
        {"bad entries",
         "{" + effects + R"(, "BgClip": ["a.ogg", 3, "", "b.ogg"], "CeBgClip": []})",
         {"'BgClip[1]'", "'BgClip[2]'"},
         {"a.ogg", "b.ogg"},
         "sfx/click.wav"},
        {"effect mistyped",
         R"({"ClickClip": 5, "BgClip": ["a.ogg"], "CeBgClip": []})",
         {"'ClickClip' is not a clip path", "missing field 'PuzzleSuccessClip'"},
         {"a.ogg"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = WriteFile(dir, c.text);
        LogCapture log;
        const AudioConfig config = AudioConfig::Load(file);
        const auto errors = log.Errors();
        for (const std::string& part : c.errorParts) {
            // The field and the file must be named in the same line; finding them in two separate
            // lines is not enough. The entry numbers are positions in the file, so the 3 and the
            // empty string are BgClip[1] and BgClip[2], although "b.ogg" ends up at position 1.
            EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& line) {
                return line.find(part) != std::string::npos && line.find(file) != std::string::npos;
            })) << part;
        }
        EXPECT_EQ(config.BgClip, c.bg);
        EXPECT_EQ(config.effectClips[0], c.click);
    }
}

TEST(AudioConfig, MissingFileIsLoggedAndEmpty) {
    LogCapture log;
    const AudioConfig config = AudioConfig::Load("/nonexistent/AudioManager.json");
    // One line for the whole file, not one for each field that could not be read.
    EXPECT_EQ(log.Count("/nonexistent/AudioManager.json"), 1);
    EXPECT_TRUE(config.BgClip.empty());
    EXPECT_TRUE(config.effectClips[0].empty());
}

}  // namespace
}  // namespace manna
