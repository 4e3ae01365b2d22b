/*
 * Keeps the countdown in HeartCount and CurrentTime and redraws the hearts and the bar from them.
 * Update drains the time and hands an empty bar to LoseLife, which either refills it or stops the
 * clock and calls onTimeOver. Bind has to come before Start, because the drawing uses the bound
 * pointers.
 */
#include "game/infinite/InfiniteTime.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/AnimationPlayer.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/Node.h"
#include "engine/Particles.h"

namespace manna {

void InfiniteTime::Bind(LayoutBinder& binder) {
    for (int i = 0; i < kHearts; ++i) {
        binder.Bind(HeartImages[static_cast<size_t>(i)], "Heart" + std::to_string(i));
    }
    MANNA_BIND(binder, LightHeart);
    MANNA_BIND(binder, InfiniteTimeSlider);
    MANNA_BIND(binder, TimeFullHead);
    MANNA_BIND(binder, FullHeadEffect);
}

void InfiniteTime::Start() {
    InfiniteTimeSlider->fillMethod = FillMethod::Horizontal;
    HeartCount = kHearts;
    CurrentTime = kFullTime;
    ShowHearts();
    LightHeart->SetActive(false);
    FullHeadEffect->SetActive(false);
    ShowBar();
}

void InfiniteTime::TimeStart() {
    HeartCount = kHearts;
    CurrentTime = kFullTime;
    TimeIsPause = false;
    TimeIsOver = false;
    ShowHearts();
    ShowBar();
}

void InfiniteTime::Update(float dt, float unscaledDt) {
    (void)unscaledDt;
    if (TimeIsPause || TimeIsOver) {
        return;
    }
    CurrentTime -= dt;
    if (CurrentTime <= 0) {
        LoseLife();
    }
    ShowBar();
}

void InfiniteTime::LoseLife() {
    --HeartCount;
    if (HeartCount < 1) {
        HeartCount = 0;
        CurrentTime = 0;
        // Both flags are set before the callback, so a GameAddLifeEvent made from inside it can
        // clear them and its new life stands.
        TimeIsOver = true;
        TimeIsPause = true;
        ShowHearts();
        if (onTimeOver) {
            onTimeOver();
        }
        return;
    }
    ShowHearts();
    // Overshoot is dropped: a bar at 1.5 s falls to -0.5 on a wrong answer, and the next frame's
    // refill is still 10.
    CurrentTime = kFullTime;
}

void InfiniteTime::ShowHearts() {
    for (int i = 0; i < kHearts; ++i) {
        Image* heart = HeartImages[static_cast<size_t>(i)];
        heart->sprite = HeartSprites[i < HeartCount ? 0 : 1];
        heart->GetNode()->SetActive(true);
    }
    // The last life shows as the highlighted heart in the first place.
    bool last = HeartCount == 1;
    LightHeart->SetActive(last);
    HeartImages[0]->GetNode()->SetActive(!last);
}

void InfiniteTime::DropAddTime() {
    // AddSeconds can only switch the sparkle on, so one left from an earlier full bar is cleared
    // first.
    FullHeadEffect->SetActive(false);
    AddSeconds(kDropSeconds);
    ShowBar();
}

void InfiniteTime::GameRightEvent(int add) {
    FullHeadEffect->SetActive(false);
    // From a streak of 5 on the bonus (16 s and more) always fills the bar.
    int exponent = std::clamp(add - 1, 0, 5);
    // Streak 1 gives 1 s, streak 3 gives 4 s; the clamp also keeps the shift valid for add 0.
    AddSeconds(static_cast<float>(1 << exponent));
    ShowBar();
}

void InfiniteTime::GameWrongEvent() {
    CurrentTime -= kWrongPenalty;
    ShowBar();
}

void InfiniteTime::GameAddLifeEvent() {
    TimeIsPause = false;
    TimeIsOver = false;
    HeartCount = 1;
    CurrentTime = kFullTime;
    ShowHearts();
    ShowBar();
}

void InfiniteTime::AddSeconds(float seconds) {
    CurrentTime += seconds;
    // Exactly 10 is not over the limit: 5 + 5 fills the bar without the celebration.
    if (CurrentTime > kFullTime) {
        CurrentTime = kFullTime;
        TimeFullHead->Play(kFullHeadClip);
        FullHeadEffect->SetActive(true);
        if (auto* sparkle = FullHeadEffect->Get<Particles>()) {
            sparkle->Play();
        }
    }
}

float InfiniteTime::Shown() const {
    // GameWrongEvent can leave CurrentTime negative until the next Update, so the bar is drawn
    // from a clamped value.
    return std::clamp(CurrentTime, 0.0f, kFullTime);
}

void InfiniteTime::ShowBar() {
    InfiniteTimeSlider->fill = Shown() / kFullTime;
    // The bar head rides on the fill's edge.
    Node* bar = InfiniteTimeSlider->GetNode();
    Node* head = TimeFullHead->GetNode();
    // Taking position.x as the bar's middle, x 100, width 200 and fill 0.25 put the head at 100 -
    // 100 + 50 = 50.
    head->position.x = bar->position.x - bar->size.x / 2 + bar->size.x * InfiniteTimeSlider->fill;
    FullHeadEffect->position.x = head->position.x;
}

}  // namespace manna
