#pragma once

#include <cstddef>
#include <vector>

namespace manna {

class SampleBuffer;

// An echo whose repeats grow darker and softer. In stereo the repeats bounce between the
// sides (ping-pong); in mono they stay in the middle.
class FeedbackDelay {
public:
    // `seconds` between repeats, `feedback` in [0, 0.9] how much each repeat keeps, `tone` the
    // low-pass cutoff (Hz) applied on every repeat.
    FeedbackDelay(int sampleRate, double seconds, double feedback, double tone);

    // Adds `wet` times the echoes of `input` to `output`; `looped` as for Reverb::Process.
    void Process(const SampleBuffer& input, SampleBuffer& output, double wet, bool looped);

private:
    std::vector<float> lines_[2];
    std::size_t index_ = 0;
    float feedback_;
    float toneCoefficient_;
    float toneState_[2] = {0.0f, 0.0f};
};

}  // namespace manna
