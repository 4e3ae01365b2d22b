/*
 * Feeds the average of the input's first and last channels through circular delay lines and adds
 * what comes out to the output. Each step reads a slot, refills it with new sound plus filtered
 * feedback, and moves on, so the slot is heard again one line length later. Lines, index and
 * filter states persist between calls.
 */
#include "FeedbackDelay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "SampleBuffer.h"

namespace manna {

FeedbackDelay::FeedbackDelay(int sampleRate, double seconds, double feedback, double tone)
    : feedback_(static_cast<float>(std::clamp(feedback, 0.0, 0.9))),
      toneCoefficient_(
          static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * tone / sampleRate))) {
    // At least one slot, so index_ is valid even for a zero delay.
    const auto length =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(seconds * sampleRate)));
    lines_[0].assign(length, 0.0f);
    lines_[1].assign(length, 0.0f);
}

void FeedbackDelay::Process(const SampleBuffer& input, SampleBuffer& output, double wet,
                            bool looped) {
    const std::size_t frames = input.Frames();
    if (output.Frames() < frames) {
        output.Resize(frames);
    }
    const bool stereo = output.Channels() == 2;
    const std::size_t length = lines_[0].size();
    // A looped sound runs twice: pass 0 only fills the lines, so in pass 1 the echoes of the end
    // already sound over the start.
    for (int pass = looped ? 0 : 1; pass < 2; ++pass) {
        for (std::size_t i = 0; i < frames; ++i) {
            const float in = 0.5f * (input.Sample(i, 0) + input.Sample(i, input.Channels() - 1));
            const float left = lines_[0][index_];
            const float right = lines_[1][index_];
            for (int c = 0; c < 2; ++c) {
                const float echo = c == 0 ? left : right;
                toneState_[c] += toneCoefficient_ * (echo - toneState_[c]);
            }
            if (stereo) {
                // The new sound enters on the left; each repeat crosses to the other side.
                lines_[0][index_] = in + toneState_[1] * feedback_;
                lines_[1][index_] = toneState_[0] * feedback_;
            } else {
                lines_[0][index_] = in + toneState_[0] * feedback_;
            }
            if (++index_ == length) {
                index_ = 0;
            }
            if (pass == 1) {
                // The output takes the unfiltered slot, so the first echo keeps its brightness and
                // each later one has passed the low-pass once more.
                output.Sample(i, 0) += static_cast<float>(wet * left);
                if (stereo) {
                    output.Sample(i, 1) += static_cast<float>(wet * right);
                }
            }
        }
    }
}

}  // namespace manna
