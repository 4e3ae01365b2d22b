#pragma once

#include "SampleBuffer.h"

namespace manna {

// The game's sound effects, one function each, named after the effect they serve. Every one
// is mono at 44.1 kHz, mastered (levelled, clean edges) and the same on every run.
class EffectSounds {
public:
    static SampleBuffer Click();            // a button: soft wooden tock
    static SampleBuffer DialogIn();         // a dialog opens: rising air and two light notes
    static SampleBuffer Right();            // right answer: warm rising arpeggio
    static SampleBuffer Wrong();            // wrong answer: soft low falling pair
    static SampleBuffer Account();          // level complete: short fanfare
    static SampleBuffer Diamond();          // diamonds: glassy sparkle
    static SampleBuffer CardOpen();         // a card or gift flips open
    static SampleBuffer CardClose();        // ... and closes
    static SampleBuffer ReceiveReward();    // a reward chest opens: coin cascade over a chord
    static SampleBuffer Wheel();            // the lucky wheel: ratchet slowing over six seconds
    static SampleBuffer WheelReward();      // the wheel's prize: bright jingle
    static SampleBuffer InfiniteRight();    // quick two-note ding
    static SampleBuffer InfiniteWrong();    // quick low bump
    static SampleBuffer InfiniteAddLife();  // a life comes back: fast rising sparkle
    static SampleBuffer InfiniteOver();     // the run is over: gentle falling minor phrase
    static SampleBuffer InfiniteHigh();     // a new record: triumphant rise with sparkles
    static SampleBuffer TreasureBox();      // the daily chest: wooden thump then treasure
    static SampleBuffer PuzzleSuccess();    // a picture is complete: harp sweep and chord

    // Seconds the lucky wheel turns; the wheel sound's ticks slow down over this time.
    static constexpr double kWheelSpin = 6.0;
};

}  // namespace manna
