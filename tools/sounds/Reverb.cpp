/*
 * Adds a reverberation tail by sending a mono mix of the input through a network of delay lines
 * for each output side. The constructor sizes the lines, Process feeds them frame by frame, and
 * Run advances one side by one sample. The lines are not cleared between calls, so a second
 * Process on the same object starts with the tail of the first. Output ends at the last input
 * frame, so a longer tail needs silence at the end of the input.
 */
#include "Reverb.h"

#include <algorithm>

#include "SampleBuffer.h"

namespace manna {
namespace {

// Delay lengths in samples at 44.1 kHz (mutually prime-ish so the echoes do not pile up).
constexpr int kCombTuning[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPassTuning[] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
// Keeps the sum of eight resonating combs down. For a steady input each comb gains 1 / (1 -
// feedback_), at most 50, so the total is 0.015 * 8 * 50 = 6 in the largest room and 0.4 in the
// smallest.
constexpr float kInputGain = 0.015f;
constexpr float kAllPassFeedback = 0.5f;

}  // namespace

// Clamping holds feedback_ between 0.7 and 0.98; at 1 the combs would not die away.
Reverb::Reverb(int sampleRate, double roomSize, double damping)
    : feedback_(static_cast<float>(0.7 + 0.28 * std::clamp(roomSize, 0.0, 1.0))),
      damping_(static_cast<float>(0.4 * std::clamp(damping, 0.0, 1.0))) {
    // Keeps the echo times the same in seconds: 1116 samples become 1214 at 48 kHz.
    const double scale = sampleRate / 44100.0;
    for (int s = 0; s < 2; ++s) {
        const int spread = s == 0 ? 0 : kStereoSpread;
        for (int length : kCombTuning) {
            Comb comb;
            comb.line.assign(static_cast<std::size_t>((length + spread) * scale), 0.0f);
            sides_[s].combs.push_back(std::move(comb));
        }
        for (int length : kAllPassTuning) {
            AllPass pass;
            pass.line.assign(static_cast<std::size_t>((length + spread) * scale), 0.0f);
            sides_[s].allPasses.push_back(std::move(pass));
        }
    }
}

float Reverb::Run(Side& side, float in) const {
    float out = 0.0f;
    for (Comb& comb : side.combs) {
        const float delayed = comb.line[comb.index];
        comb.store = delayed * (1.0f - damping_) + comb.store * damping_;
        comb.line[comb.index] = in + comb.store * feedback_;
        if (++comb.index == comb.line.size()) {
            comb.index = 0;
        }
        out += delayed;
    }
    for (AllPass& pass : side.allPasses) {
        const float delayed = pass.line[pass.index];
        pass.line[pass.index] = out + delayed * kAllPassFeedback;
        if (++pass.index == pass.line.size()) {
            pass.index = 0;
        }
        out = delayed - out;
    }
    return out;
}

void Reverb::Process(const SampleBuffer& input, SampleBuffer& output, double wet, bool looped) {
    const std::size_t frames = input.Frames();
    if (output.Frames() < frames) {
        output.Resize(frames);
    }
    const int channels = output.Channels();
    for (int pass = looped ? 0 : 1; pass < 2; ++pass) {
        for (std::size_t i = 0; i < frames; ++i) {
            const float in =
                kInputGain * 0.5f * (input.Sample(i, 0) + input.Sample(i, input.Channels() - 1));
            const float left = Run(sides_[0], in);
            const float right = channels == 2 ? Run(sides_[1], in) : left;
            if (pass == 1) {
                output.Sample(i, 0) += static_cast<float>(wet * left);
                if (channels == 2) {
                    output.Sample(i, 1) += static_cast<float>(wet * right);
                }
            }
        }
    }
}

}  // namespace manna
