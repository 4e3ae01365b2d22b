#pragma once

#include "SampleBuffer.h"

namespace manna {

// The faith tree screen's own clips (its music comes from the music generator). Mono,
// 44.1 kHz, mastered like the other effects; F major, the key of the screen's music.
class FaithSounds {
public:
    static SampleBuffer Tap();          // the screen's buttons and the character
    static SampleBuffer PopFly();       // a faith pop flies into the tree (0.3 s)
    static SampleBuffer BoxOpen();      // the gift box of a level opens
    static SampleBuffer CardGot();      // a lucky card appears
    static SampleBuffer PopClick();     // a faith pop is tapped: a bubble pop
    static SampleBuffer TreeClick();    // the tree is tapped: leaves and a soft knock
    static SampleBuffer TreeLevelUp();  // the tree grows a level
    static SampleBuffer CardCollect();  // the card flies to the card button (0.5 s)
};

}  // namespace manna
