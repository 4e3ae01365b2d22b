#pragma once

#include "engine/Behaviour.h"

namespace manna {

class LayoutBinder;
class Node;

// (skeleton: the owner of this file replaces it)
class PropButtons : public Behaviour {
public:
    static constexpr const char* kLayout = "PropButtons";
    static PropButtons* instance;

    Node* FaithButtom = nullptr;

    ~PropButtons() override;
    void Bind(LayoutBinder& binder);
    void Start();

    void Show(float fDelay);
    void SetTimeInGuide(bool on);
    void SetHitInGuide(bool on);
    void OnClickBtAd();
    void OnClickBtCollect();
    void OnClickBtTheme();
};

}  // namespace manna
