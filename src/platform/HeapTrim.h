#pragma once

namespace manna {

// Gives the memory the heap holds free back to the system. Decoding a screen's pictures and
// reading the content at start allocate and free several megabytes; the C library keeps such
// freed memory for later, so the process stays that much larger until it is trimmed.
class HeapTrim {
public:
    // True when memory was given back (always false where the C library cannot).
    static bool GiveBackFree();
    // From now on blocks of at least `bytes` (decoded pictures) get a mapping of their own,
    // which goes back to the system as soon as they are freed. Otherwise the C library soon
    // serves them from its heaps, one per thread that decodes, and keeps them there.
    static void MapBlocksFrom(int bytes);
};

}  // namespace manna
