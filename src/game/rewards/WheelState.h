#pragma once

namespace manna {

// What the home screen's wheel button shows, from the spins marked today: the first free spin,
// a spin for a video, or nothing left but diamond spins.
enum class WheelState { Free = 0, Video = 1, Over = 2 };

}  // namespace manna
