#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/Behaviour.h"

namespace manna {

class AnimationPlayer;
class Image;
class LayoutBinder;
class Node;

// The bar and the three lives of an Infinite game. The bar holds 10 seconds and runs down on
// game time (so it stands still while the window is in the background or a video plays);
// each time it empties a life is lost and it refills. Right answers and the extra-time drop
// add time up to a full bar, a wrong answer takes 2 seconds. With one life left that life's
// icon is the highlighted one. Layout "InfiniteTime": Heart0..Heart2, LightHeart (over
// Heart0), InfiniteTimeSlider (the bar's fill), TimeFullHead (the bar head's animation) and
// FullHeadEffect (the sparkle of a full bar).
class InfiniteTime : public Behaviour {
public:
    static constexpr const char* kLayout = "InfiniteTime";
    static constexpr int kHearts = 3;
    static constexpr float kFullTime = 10.0f;
    static constexpr float kWrongPenalty = 2.0f;
    static constexpr float kDropSeconds = 5.0f;
    static constexpr const char* kFullHeadClip = "FullHead";

    std::array<Image*, kHearts> HeartImages{};
    // 0 full, 1 empty.
    std::array<std::string, 2> HeartSprites{"icons/heart.svg", "infinite/heart_empty.svg"};
    Node* LightHeart = nullptr;
    Image* InfiniteTimeSlider = nullptr;
    AnimationPlayer* TimeFullHead = nullptr;
    Node* FullHeadEffect = nullptr;

    // Paused (by a dialog, or before the game starts) or over (no life left): the bar stands.
    bool TimeIsPause = true;
    bool TimeIsOver = false;
    int HeartCount = kHearts;
    float CurrentTime = kFullTime;

    // The last life is lost (the screen's TimeOverEvent).
    std::function<void()> onTimeOver;

    void Bind(LayoutBinder& binder);
    void Start();
    void Update(float dt, float unscaledDt) override;
    // The running bar moves every frame, so the window keeps drawing while it runs.
    bool IsAnimating() const override { return !TimeIsPause && !TimeIsOver; }

    // A new game: three lives, a full bar, running.
    void TimeStart();
    // A dialog pauses (true) or resumes the bar.
    void TimePauseEvent(bool isPause) { TimeIsPause = isPause; }
    // Five more seconds, up to a full bar.
    void DropAddTime();
    // A right answer at streak `add` (this answer included): 2^(add-1) more seconds, up to a
    // full bar.
    void GameRightEvent(int add);
    // Two seconds less, without a floor: the next frame may cost a life.
    void GameWrongEvent();
    // The extra life: one highlighted life and a full bar, running again.
    void GameAddLifeEvent();

    // The bar's seconds shown now, 0..10.
    float Shown() const;

private:
    // Adds seconds; over a full bar it stops at 10 and the bar head celebrates.
    void AddSeconds(float seconds);
    void LoseLife();
    void ShowHearts();
    void ShowBar();
};

}  // namespace manna
