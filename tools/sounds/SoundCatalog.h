#pragma once

#include <functional>
#include <string>
#include <vector>

#include "SampleBuffer.h"

namespace manna {

// Every sound the game gets, by its path inside the audio folder. This is the one list: the
// build declares the same names, and the generator refuses to run when they differ.
class SoundCatalog {
public:
    struct Entry {
        std::string path;  // e.g. "sfx/click.wav"
        std::function<SampleBuffer()> make;
    };

    static const std::vector<Entry>& All();
    // The entry for `path`; null when there is none.
    static const Entry* Find(const std::string& path);
};

}  // namespace manna
