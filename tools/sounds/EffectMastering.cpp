#include "EffectMastering.h"

#include <cmath>

#include "Reverb.h"
#include "SampleBuffer.h"

namespace manna {

void EffectMastering::Finish(SampleBuffer& sound, double wet, double room, double peakDb) {
    if (wet > 0.0) {
        // Room for the tail to ring out.
        sound.Resize(sound.Frames() + sound.FrameAt(0.3 + 1.5 * room));
        SampleBuffer dry = sound;
        Reverb reverb(sound.SampleRate(), room, 0.5);
        reverb.Process(dry, sound, wet, false);
    }
    // Cut where the sound has fallen below -66 dB of its peak, keeping a short tail.
    const double floor = sound.Peak() * std::pow(10.0, -66.0 / 20.0);
    std::size_t end = sound.Frames();
    while (end > 0) {
        bool quiet = true;
        for (int c = 0; c < sound.Channels(); ++c) {
            quiet = quiet && std::fabs(sound.Sample(end - 1, c)) < floor;
        }
        if (!quiet) {
            break;
        }
        --end;
    }
    sound.Truncate(end + sound.FrameAt(0.01));
    sound.Normalise(peakDb);
    sound.FadeIn(0.002);
    sound.FadeOut(0.012);
}

}  // namespace manna
