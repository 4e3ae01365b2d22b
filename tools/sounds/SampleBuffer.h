#pragma once

#include <cstddef>
#include <vector>

namespace manna {

// Floating-point audio being built: mono or stereo frames at one sample rate, interleaved.
// Writes past the end grow the buffer, so a note can be added without knowing the length of
// the sound first.
class SampleBuffer {
public:
    SampleBuffer(int channels, int sampleRate, double seconds = 0.0);

    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    std::size_t Frames() const { return data_.size() / static_cast<std::size_t>(channels_); }
    double Seconds() const { return static_cast<double>(Frames()) / sampleRate_; }
    std::size_t FrameAt(double seconds) const;

    float Sample(std::size_t frame, int channel) const {
        return data_[frame * static_cast<std::size_t>(channels_) +
                     static_cast<std::size_t>(channel)];
    }
    float& Sample(std::size_t frame, int channel) {
        return data_[frame * static_cast<std::size_t>(channels_) +
                     static_cast<std::size_t>(channel)];
    }

    void Resize(std::size_t frames);
    // Grows to at least `frames` (never shrinks).
    void Grow(std::size_t frames) {
        if (frames > Frames()) {
            Resize(frames);
        }
    }
    // Left and right gains of `pan` (-1 left .. 1 right), equal power, 1 on each side at the
    // centre; both 1 in mono.
    struct Pan {
        double left = 1.0;
        double right = 1.0;
    };
    Pan PanGains(double pan) const;
    // Adds `value` at `frame`; in stereo it is placed by `pan` (-1 left .. 1 right) with an
    // equal-power law; in mono the pan is ignored.
    void Add(std::size_t frame, double value, double pan = 0.0);
    // Adds a separate left and right value (mono takes their mean).
    void AddStereo(std::size_t frame, double left, double right);
    void Add(std::size_t frame, double value, Pan pan) {
        AddStereo(frame, value * pan.left, value * pan.right);
    }
    // Adds `other` (same sample rate) starting at `frame`, times `gain`; mono into stereo
    // goes to both sides.
    void Mix(const SampleBuffer& other, std::size_t frame, double gain = 1.0);

    // Largest absolute sample, and the root mean square over all samples.
    double Peak() const;
    double Rms() const;
    void Scale(double gain);
    // Scales so the peak sits at `peakDb` dBFS, and lower still when that would put the RMS
    // above `maxRmsDb` (so busy music is not louder than sparse music). Silence stays silent.
    void Normalise(double peakDb, double maxRmsDb = 0.0);
    // Raised-cosine fades; after them the first and last samples are exactly zero.
    void FadeIn(double seconds);
    void FadeOut(double seconds);
    // Folds everything past `frames` back onto the start and cuts there, so notes and echoes
    // that ring over the end of a loop sound at its start when it repeats.
    void WrapAt(std::size_t frames);
    // Cuts to `frames` (no-op when shorter).
    void Truncate(std::size_t frames);
    // Removes a constant offset (a DC step would click at start and end).
    void RemoveDc();

    const std::vector<float>& Data() const { return data_; }

private:
    int channels_;
    int sampleRate_;
    std::vector<float> data_;
};

}  // namespace manna
