/*
 * Stores interleaved float samples and offers the operations that build and finish a sound:
 * adding, mixing, levelling, fading and looping. Both Add overloads and Mix end in AddStereo,
 * which grows the buffer when needed and handles the mono case. Times become frame numbers through
 * FrameAt. The finishing steps depend on their order: RemoveDc and WrapAt can move the end samples
 * off zero, so fades belong after them.
 */
#include "SampleBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace manna {

// Any channel count other than 2 becomes mono.
SampleBuffer::SampleBuffer(int channels, int sampleRate, double seconds)
    : channels_(channels == 2 ? 2 : 1), sampleRate_(sampleRate) {
    Resize(FrameAt(seconds));
}

std::size_t SampleBuffer::FrameAt(double seconds) const {
    if (seconds <= 0.0) {
        return 0;
    }
    // Rounds to the nearest frame: 0.011 s at 44100 Hz is 485.1 and gives 485.
    return static_cast<std::size_t>(std::llround(seconds * sampleRate_));
}

void SampleBuffer::Resize(std::size_t frames) {
    data_.resize(frames * static_cast<std::size_t>(channels_), 0.0f);
}

SampleBuffer::Pan SampleBuffer::PanGains(double pan) const {
    if (channels_ == 1) {
        return {};
    }
    // Maps -1..1 to 0..pi/2. At the centre cos(pi/4) * sqrt(2) is 1 on both sides; hard left gives
    // 1.414 and 0, so the squares of the two gains sum to 2 at every position.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    // Equal power, scaled so a centred sound keeps its level on each side.
    return {std::cos(angle) * std::numbers::sqrt2, std::sin(angle) * std::numbers::sqrt2};
}

void SampleBuffer::Add(std::size_t frame, double value, double pan) {
    Add(frame, value, PanGains(pan));
}

void SampleBuffer::AddStereo(std::size_t frame, double left, double right) {
    if (frame >= Frames()) {
        Resize(frame + 1);
    }
    if (channels_ == 1) {
        data_[frame] += static_cast<float>(0.5 * (left + right));
        return;
    }
    data_[2 * frame] += static_cast<float>(left);
    data_[2 * frame + 1] += static_cast<float>(right);
}

void SampleBuffer::Mix(const SampleBuffer& other, std::size_t frame, double gain) {
    const std::size_t frames = other.Frames();
    if (frame + frames > Frames()) {
        Resize(frame + frames);
    }
    for (std::size_t i = 0; i < frames; ++i) {
        const double left = other.Sample(i, 0) * gain;
        const double right = other.Sample(i, other.Channels() - 1) * gain;
        AddStereo(frame + i, left, right);
    }
}

double SampleBuffer::Peak() const {
    double peak = 0.0;
    for (float s : data_) {
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
    }
    return peak;
}

double SampleBuffer::Rms() const {
    if (data_.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (float s : data_) {
        sum += static_cast<double>(s) * s;
    }
    return std::sqrt(sum / static_cast<double>(data_.size()));
}

void SampleBuffer::Scale(double gain) {
    for (float& s : data_) {
        s = static_cast<float>(s * gain);
    }
}

void SampleBuffer::Normalise(double peakDb, double maxRmsDb) {
    const double peak = Peak();
    if (peak <= 1e-9) {
        return;
    }
    double gain = std::pow(10.0, peakDb / 20.0) / peak;
    const double rms = Rms();
    // The RMS limit applies only when negative, so the default of 0 turns it off. With peak 0.5,
    // RMS 0.2, peakDb 0 and maxRmsDb -20, the two gains are 2 and 0.1 / 0.2 = 0.5, and the smaller
    // wins.
    if (maxRmsDb < 0.0 && rms > 1e-9) {
        gain = std::min(gain, std::pow(10.0, maxRmsDb / 20.0) / rms);
    }
    Scale(gain);
}

void SampleBuffer::FadeIn(double seconds) {
    // At least one frame, so even a fade of 0 s silences the first sample; the cap at Frames()
    // turns an empty buffer into a no-op.
    const std::size_t n = std::min(std::max<std::size_t>(FrameAt(seconds), 1), Frames());
    for (std::size_t i = 0; i < n; ++i) {
        const double g = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / n);
        for (int c = 0; c < channels_; ++c) {
            Sample(i, c) = static_cast<float>(Sample(i, c) * g);
        }
    }
}

void SampleBuffer::FadeOut(double seconds) {
    const std::size_t frames = Frames();
    const std::size_t n = std::min(std::max<std::size_t>(FrameAt(seconds), 1), frames);
    for (std::size_t i = 0; i < n; ++i) {
        // i counts back from the last frame, which gets gain 0.
        const double g = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / n);
        for (int c = 0; c < channels_; ++c) {
            Sample(frames - 1 - i, c) = static_cast<float>(Sample(frames - 1 - i, c) * g);
        }
    }
}

void SampleBuffer::WrapAt(std::size_t frames) {
    if (frames == 0) {
        return;
    }
    // The modulo can fold a long overhang several times: with frames = 100, frame 230 lands on 30.
    // This must run before Resize drops the overhang. A shorter buffer skips the loop and is
    // padded with silence.
    for (std::size_t i = frames; i < Frames(); ++i) {
        for (int c = 0; c < channels_; ++c) {
            Sample(i % frames, c) += Sample(i, c);
        }
    }
    Resize(frames);
}

void SampleBuffer::Truncate(std::size_t frames) {
    if (frames < Frames()) {
        data_.resize(frames * static_cast<std::size_t>(channels_));
    }
}

void SampleBuffer::RemoveDc() {
    const std::size_t frames = Frames();
    if (frames == 0) {
        return;
    }
    for (int c = 0; c < channels_; ++c) {
        double sum = 0.0;
        for (std::size_t i = 0; i < frames; ++i) {
            sum += Sample(i, c);
        }
        const auto mean = static_cast<float>(sum / static_cast<double>(frames));
        for (std::size_t i = 0; i < frames; ++i) {
            Sample(i, c) -= mean;
        }
    }
}

}  // namespace manna
