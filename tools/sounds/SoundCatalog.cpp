/*
 * Lists the path of each sound with the function that renders it, and finds an entry by its path.
 * Effect entries point at functions of EffectSounds and FaithSounds; music entries are lambdas
 * that take a MusicStyle from one of the functions here and pass it to Music, which composes it.
 * Building the table therefore renders no audio, and each call of a music entry composes the piece
 * anew. Fields that a style function does not set keep the defaults of MusicStyle, so changing a
 * default alters those pieces.
 */
#include "SoundCatalog.h"

#include <utility>

#include "EffectSounds.h"
#include "FaithSounds.h"
#include "MusicComposer.h"

namespace manna {
namespace {

SampleBuffer Music(MusicStyle style) {
    return MusicComposer(std::move(style)).Compose();
}

// The normal playlist: calm, unhurried, major keys.
MusicStyle Home1() {
    MusicStyle s;
    s.seed = 11;
    s.tempo = 76;
    s.bars = 16;
    s.tonic = 60;                  // C major
    // Degrees count from 0, so these four are the chords of C, A minor, F and G.
    s.progression = {0, 5, 3, 4};  // I vi IV V
    s.lead = Voice::Flute;
    s.arpeggio = Voice::Harp;
    s.drive = 0;
    return s;
}

MusicStyle Home2() {
    MusicStyle s;
    s.seed = 23;
    s.tempo = 84;
    s.bars = 16;
    s.tonic = 55;                  // G major
    s.progression = {0, 3, 5, 4};  // I IV vi V
    s.sevenths = true;
    s.lead = Voice::EPiano;
    s.arpeggio = Voice::Harp;
    s.choirPad = true;
    s.drive = 1;
    return s;
}

MusicStyle Home3() {
    MusicStyle s;
    s.seed = 37;
    s.tempo = 70;
    s.bars = 12;
    s.tonic = 57;                  // A major
    // Degree 0 is absent: the roots are D, E, C sharp and F sharp, and the progression never lands
    // on the chord of A itself.
    s.progression = {3, 4, 2, 5};  // IV V iii vi
    s.sevenths = true;
    s.lead = Voice::Bell;
    s.arpeggio = Voice::Kalimba;
    s.drive = 0;
    return s;
}

// The challenge playlist: quicker and livelier, a full soft kit.
MusicStyle Challenge1() {
    MusicStyle s;
    s.seed = 51;
    s.tempo = 116;
    s.bars = 24;
    s.tonic = 55;                  // G major
    s.progression = {0, 4, 5, 3};  // I V vi IV
    s.lead = Voice::Mallet;
    s.arpeggio = Voice::Guitar;
    s.drive = 2;
    s.sparkles = false;
    s.reverb = 0.7;
    return s;
}

MusicStyle Challenge2() {
    MusicStyle s;
    s.seed = 67;
    s.tempo = 124;
    s.bars = 24;
    s.tonic = 52;  // E minor
    s.minor = true;
    // These degrees rely on the minor flag above. In E minor they are E minor, C, G and D; in E
    // major the same numbers would mean E, C sharp minor, G sharp minor and D sharp diminished.
    s.progression = {0, 5, 2, 6};  // i VI III VII
    s.lead = Voice::Brass;
    s.arpeggio = Voice::Mallet;
    s.drive = 2;
    s.sparkles = false;
    s.reverb = 0.7;
    return s;
}

// The faith tree's garden: slow, harp and choir, F major.
MusicStyle FaithGarden() {
    MusicStyle s;
    s.seed = 89;
    s.tempo = 66;
    s.bars = 12;
    s.tonic = 53;                  // F major
    s.progression = {0, 3, 5, 4};  // I IV vi V
    s.sevenths = true;
    s.lead = Voice::Kalimba;
    s.arpeggio = Voice::Harp;
    s.choirPad = true;
    s.drive = 0;
    return s;
}

}  // namespace

const std::vector<SoundCatalog::Entry>& SoundCatalog::All() {
    // Built once, on the first call, and constant afterwards, so the returned reference and the
    // pointers from Find stay valid until static objects are destroyed at exit. The folder does
    // not tell the kind of sound: faith/bgm.wav is composed music like the entries under music/.
    static const std::vector<Entry> entries = {
        {"sfx/click.wav", &EffectSounds::Click},
        {"sfx/dialog_in.wav", &EffectSounds::DialogIn},
        {"sfx/right.wav", &EffectSounds::Right},
        {"sfx/wrong.wav", &EffectSounds::Wrong},
        {"sfx/account.wav", &EffectSounds::Account},
        {"sfx/diamond.wav", &EffectSounds::Diamond},
        {"sfx/card_open.wav", &EffectSounds::CardOpen},
        {"sfx/card_close.wav", &EffectSounds::CardClose},
        {"sfx/receive_reward.wav", &EffectSounds::ReceiveReward},
        {"sfx/wheel.wav", &EffectSounds::Wheel},
        {"sfx/wheel_reward.wav", &EffectSounds::WheelReward},
        {"sfx/infinite_right.wav", &EffectSounds::InfiniteRight},
        {"sfx/infinite_wrong.wav", &EffectSounds::InfiniteWrong},
        {"sfx/infinite_add_life.wav", &EffectSounds::InfiniteAddLife},
        {"sfx/infinite_over.wav", &EffectSounds::InfiniteOver},
        {"sfx/infinite_high.wav", &EffectSounds::InfiniteHigh},
        {"sfx/treasure_box.wav", &EffectSounds::TreasureBox},
        {"sfx/puzzle_success.wav", &EffectSounds::PuzzleSuccess},
        {"faith/tap.wav", &FaithSounds::Tap},
        {"faith/pop_fly.wav", &FaithSounds::PopFly},
        {"faith/box_open.wav", &FaithSounds::BoxOpen},
        {"faith/card_got.wav", &FaithSounds::CardGot},
        {"faith/pop_click.wav", &FaithSounds::PopClick},
        {"faith/tree_click.wav", &FaithSounds::TreeClick},
        {"faith/tree_level_up.wav", &FaithSounds::TreeLevelUp},
        {"faith/card_collect.wav", &FaithSounds::CardCollect},
        {"music/home_1.wav", [] { return Music(Home1()); }},
        {"music/home_2.wav", [] { return Music(Home2()); }},
        {"music/home_3.wav", [] { return Music(Home3()); }},
        {"music/challenge_1.wav", [] { return Music(Challenge1()); }},
        {"music/challenge_2.wav", [] { return Music(Challenge2()); }},
        {"faith/bgm.wav", [] { return Music(FaithGarden()); }},
    };
    return entries;
}

const SoundCatalog::Entry* SoundCatalog::Find(const std::string& path) {
    for (const Entry& entry : All()) {
        // The comparison is exact and case-sensitive, and the first match wins, so a duplicate
        // path would hide the later entry.
        if (entry.path == path) {
            return &entry;
        }
    }
    // An unknown path gives null, which callers must check before using the entry.
    return nullptr;
}

}  // namespace manna
