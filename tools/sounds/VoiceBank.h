#pragma once

namespace manna {

class SampleBuffer;
struct Note;

// The melodic instruments of the generator, by name, so a tune or an effect can pick one
// without knowing how it is synthesised.
enum class Voice { Harp, Guitar, Bell, Glass, Mallet, Kalimba, EPiano, Flute, Brass, Bass };

// Plays one note of a voice.
class VoiceBank {
public:
    static void Play(Voice voice, SampleBuffer& out, const Note& note);
};

}  // namespace manna
