#pragma once

#include "engine/Behaviour.h"
#include "engine/LayoutBinder.h"

namespace manna {

class Node;
class Text;

// The online-reward button of the home and play screens: the time left to the next step,
// or a badge once a step waits to be collected. On the play screen the day's counting runs
// on this button's time, so it ends with the screen.
class OnlineButton : public Behaviour {
public:
    static constexpr const char* kLayout = "OnlineRewardButton";

    Text* TextOnline = nullptr;
    Text* TextOnlineTime = nullptr;
    Node* ReadyBadge = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();
    void Update(float dt, float unscaledDt) override;
    // What the play screen's counting belongs to.
    OwnerRef Owner() const { return scope.Ref(); }

private:
    void Refresh();
    float m_fSince = 1.0f;
};

template <>
inline constexpr std::string_view kBindTypeName<OnlineButton> = "OnlineButton";

}  // namespace manna
