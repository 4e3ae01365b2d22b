#pragma once

#include <functional>

#include "engine/Behaviour.h"
#include "game/core/HeaderView.h"

namespace manna {

class LayoutBinder;

// (skeleton: the owner of this file replaces it)
class GameHead : public Behaviour, public HeaderView {
public:
    static constexpr const char* kLayout = "GameHead";
    static GameHead* instance;

    // What the settings button opens on this screen; none = the button does nothing.
    std::function<void()> openSettings;

    ~GameHead() override;
    void Bind(LayoutBinder& binder);
    void Start();

    void Init();
    void Show();
    void Hide();
    void SetLevel();
    void SetParticleState(bool on) override;
    void Refresh() override { Init(); }
    void OnClickBtSetting();
};

}  // namespace manna
