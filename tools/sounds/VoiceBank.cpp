/*
 * Maps each Voice to a configured instrument and has it play one note into the buffer. Harp and
 * Guitar are plucked instruments told apart by four numbers; the other voices share the FM
 * instrument and differ by patch. The instrument is built afresh for each call.
 */
#include "VoiceBank.h"

#include "FmInstrument.h"
#include "Note.h"
#include "PluckInstrument.h"

namespace manna {

void VoiceBank::Play(Voice voice, SampleBuffer& out, const Note& note) {
    // There is no default case, so a new Voice needs its own case here; without one the call would
    // return having added nothing.
    switch (voice) {
        case Voice::Harp:
            PluckInstrument(2.2, 0.45, 0.8, 2.6).Play(out, note);
            return;
        case Voice::Guitar:
            PluckInstrument(1.2, 0.7, 0.15, 2.4).Play(out, note);
            return;
        case Voice::Bell:
            FmInstrument(FmPatch::Bell()).Play(out, note);
            return;
        case Voice::Glass:
            FmInstrument(FmPatch::Glass()).Play(out, note);
            return;
        case Voice::Mallet:
            FmInstrument(FmPatch::Mallet()).Play(out, note);
            return;
        case Voice::Kalimba:
            FmInstrument(FmPatch::Kalimba()).Play(out, note);
            return;
        case Voice::EPiano:
            FmInstrument(FmPatch::EPiano()).Play(out, note);
            return;
        case Voice::Flute:
            FmInstrument(FmPatch::Flute()).Play(out, note);
            return;
        case Voice::Brass:
            FmInstrument(FmPatch::Brass()).Play(out, note);
            return;
        case Voice::Bass:
            FmInstrument(FmPatch::SoftBass()).Play(out, note);
            return;
    }
}

}  // namespace manna
