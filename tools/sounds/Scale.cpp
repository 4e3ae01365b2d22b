#include "Scale.h"

namespace manna {
namespace {

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

// Floor division, so degree -1 is the seventh of the octave below.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

int Scale::Midi(int degree) const {
    const int octave = FloorDiv(degree, 7);
    const int step = degree - octave * 7;
    return tonic_ + 12 * octave + (minor_ ? kMinor[step] : kMajor[step]);
}

bool Scale::IsChordTone(int degree, int chordRoot, bool seventh) {
    const int interval = Wrap(degree - chordRoot);
    return interval == 0 || interval == 2 || interval == 4 || (seventh && interval == 6);
}

}  // namespace manna
