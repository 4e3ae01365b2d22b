#pragma once

// Steps of a test that drives a headless engine: game time in frames, a finger on a button,
// a dialog of the current scene, what its texts read, the names of the logged analytics events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/core/CoreDialogs.h"
#include "platform/EventJournal.h"
#include "platform/FakeClock.h"

namespace manna::teststeps {

constexpr float kFrame = 1.0f / 60.0f;

// Advances game time in frames of 1/60 s; the fake clock, when given, moves with it.
inline void Run(Engine& engine, float seconds, FakeClock* clock = nullptr) {
    long frames = std::lround(seconds / kFrame);
    for (long i = 0; i < frames; ++i) {
        if (clock) {
            clock->Advance(kFrame);
        }
        engine.Step(kFrame);
    }
}

// A press and release at the button's centre, as a finger would: it must be the topmost
// tappable node there.
inline void Tap(Engine& engine, Button* button) {
    ASSERT_TRUE(button);
    Vec2 p = button->GetNode()->CanvasPosition();
    engine.PointerDown(p.x, p.y);
    engine.PointerUp(p.x, p.y);
}

// The dialog T under the scene, created there when absent; fails the test when it cannot.
template <class T>
T& Dialog(Node& scene) {
    std::string error;
    T* dialog = CoreDialogs::FindOrCreate<T>(scene, error);
    if (!dialog) {
        ADD_FAILURE() << error;
        throw std::runtime_error(error);
    }
    return *dialog;
}

// Whether a text of node or of a node under it reads exactly value (a number a dialog would
// show of its own, say).
inline bool AnyTextReads(const Node& node, const std::string& value) {
    const Text* text = node.Get<Text>();
    if (text && text->text == value) {
        return true;
    }
    return std::any_of(node.Children().begin(), node.Children().end(),
                       [&value](const auto& child) { return AnyTextReads(*child, value); });
}

inline std::vector<std::string> EventNames(const EventJournal& journal) {
    std::vector<std::string> names;
    for (const auto& e : journal.Entries()) {
        names.push_back(e.name);
    }
    return names;
}

}  // namespace manna::teststeps
