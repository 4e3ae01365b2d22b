#pragma once

namespace manna {

class SampleBuffer;
struct Note;

// A plucked string (harp, nylon guitar) by the Karplus-Strong method: a burst of filtered
// noise circulating in a tuned delay line that loses a little brightness on every pass.
class PluckInstrument {
public:
    // `decay` is the time (s) for a note to fall by 60 dB, `brightness` in [0, 1] how much
    // of the pluck's high end there is, `release` how fast a note stops once let go.
    PluckInstrument(double decay, double brightness, double release, double gain = 1.0);

    void Play(SampleBuffer& out, const Note& note) const;

private:
    double decay_;
    double brightness_;
    double release_;
    double gain_;
};

}  // namespace manna
