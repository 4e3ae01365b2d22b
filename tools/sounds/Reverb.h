#pragma once

#include <cstddef>
#include <vector>

namespace manna {

class SampleBuffer;

// A plate-like reverb after the classic Schroeder-Moorer design: eight damped comb filters in
// parallel and four all-pass filters in series per side, the right side slightly detuned for
// width. Mono buffers use the left network only.
class Reverb {
public:
    // `roomSize` in [0, 1] sets the length of the tail, `damping` in [0, 1] how fast the highs
    // fade in it.
    Reverb(int sampleRate, double roomSize, double damping);

    // Adds `wet` times the reverberation of `input` to `output` (same layout, `output` grown
    // to fit). With `looped` the input is run through once beforehand, so the tail at the end
    // of a loop also rings at its start and the result repeats without a seam.
    void Process(const SampleBuffer& input, SampleBuffer& output, double wet, bool looped);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t index = 0;
        float store = 0.0f;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t index = 0;
    };
    struct Side {
        std::vector<Comb> combs;
        std::vector<AllPass> allPasses;
    };

    float Run(Side& side, float in) const;

    float feedback_;
    float damping_;
    Side sides_[2];
};

}  // namespace manna
