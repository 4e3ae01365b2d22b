/*
 * Moves ten diamonds along separate two-leg paths as one tween sequence. Bind fills the node array
 * that a show then animates, so it has to come first. InitFlyGoldShow finishes a running sequence,
 * resets the diamonds and schedules the header particles, the sound, the caller's callback and the
 * final hiding. The id kept from Play tells later calls whether a fly is still running.
 */
#include "game/core/GoldFly.h"

#include <string>
#include <vector>

#include "engine/LayoutBinder.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"
#include "game/core/AudioManager.h"
#include "game/core/HeaderView.h"

namespace manna {

namespace {

// Bend point of each diamond as start + (fx·dx, fy·dy).
struct Bend {
    float time;
    float fx;
    float fy;
};

// The times rise by 0.05 s per row from kParticleOnAt to kArriveAt. The header effect and endEvent
// are timed by those constants, so a change here has to be matched there.
constexpr std::array<Bend, GoldFly::kGoldCount> kBends = {{
    {0.40f, 0.40f, 0.40f},
    {0.45f, 0.30f, 0.30f},
    {0.50f, -0.25f, 0.30f},
    {0.55f, 0.05f, 0.05f},
    {0.60f, -0.15f, 0.25f},
    {0.65f, 0.10f, 0.10f},
    {0.70f, 0.20f, 0.20f},
    {0.75f, -0.15f, 0.25f},
    {0.80f, 0.25f, 0.25f},
    {0.85f, -0.05f, 0.40f},
}};

}  // namespace

void GoldFly::Bind(LayoutBinder& binder) {
    for (int k = 0; k < kGoldCount; ++k) {
        binder.Bind(Golds[k], "Gold" + std::to_string(k));
    }
}

GoldFly* GoldFly::Attach(Node& node, std::string& error) {
    GoldFly& fly = node.GetOrAdd<GoldFly>();
    LayoutBinder binder(node, kLayout);
    fly.Bind(binder);
    if (!binder.Ok()) {
        error = binder.ErrorText();
        return nullptr;
    }
    return &fly;
}

float GoldFly::FlightTime(int k) {
    // at() throws for k outside 0..9.
    return kBends.at(static_cast<size_t>(k)).time;
}

Vec2 GoldFly::BendPoint(int k, Vec2 start, Vec2 end) {
    const Bend& b = kBends.at(static_cast<size_t>(k));
    Vec2 d = end - start;
    // From (0, 0) to (100, 200), diamond 2 bends at (-25, 60): a negative factor swings it away
    // from the target first.
    return {start.x + b.fx * d.x, start.y + b.fy * d.y};
}

void GoldFly::InitFlyGoldShow(Vec2 startWorld, Vec2 endWorld, std::function<void()> endEvent) {
    TweenSystem& tweens = *TweenSystem::instance;
    if (tweens.IsActive(m_flyId)) {
        // Has to come before the reset below: finishing the old fly also runs its HideAll, which
        // would hide diamonds just shown.
        tweens.Kill(m_flyId, true);
    }
    Node* root = GetNode();
    root->SetActive(true);
    root->SetWorldPosition(startWorld);

    Sequence fly;
    for (int k = 0; k < kGoldCount; ++k) {
        Node* gold = Golds[k];
        gold->position = {};
        gold->scale = {kStartScale, kStartScale};
        gold->SetActive(true);
        float t = FlightTime(k);
        std::vector<Vec2> path{BendPoint(k, startWorld, endWorld), endWorld};
        fly.Insert(0, Tween::ScaleTo(gold->Handle(), 1.0f, t));
        fly.Insert(0, Tween::PathThrough(gold->Handle(), std::move(path), t));
    }
    // The header is looked up when the callback fires, so a screen without one simply shows no
    // particles.
    fly.InsertCallback(kParticleOnAt, [this] {
        if (HeaderView* header = ScreenPart<HeaderView>()) {
            header->SetParticleState(true);
        }
    });
    fly.InsertCallback(kArriveAt, [this, endEvent = std::move(endEvent)] {
        if (HeaderView* header = ScreenPart<HeaderView>()) {
            header->SetParticleState(false);
        }
        AudioManager::instance->PlayAudioEffect(AudioEffect::Diamond);
        if (endEvent) {
            endEvent();
        }
    });
    fly.InsertCallback(kResetAt, [this] { HideAll(); });
    m_flyId = tweens.Play(fly, scope);
    // Without a running sequence the reset callback does not come, so the diamonds activated above
    // are hidden here.
    if (m_flyId == kNoTween) {
        HideAll();
    }
}

bool GoldFly::IsFlying() const {
    return TweenSystem::instance->IsActive(m_flyId);
}

void GoldFly::HideAll() {
    for (Node* gold : Golds) {
        gold->SetActive(false);
        gold->position = {};
    }
}

}  // namespace manna
