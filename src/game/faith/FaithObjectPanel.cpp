/*
 * Maps the stored faith slots onto the numbered pops of one layout and picks where collected pops
 * land. Bind gathers pops and targets by name, and Show then relies on pop i standing for slot i.
 * The target index is shared between Show, which draws a random start, and GetTarget, which steps
 * it on.
 */
#include "game/faith/FaithObjectPanel.h"

#include <string>

#include "engine/LayoutBinder.h"
#include "engine/LayoutComponent.h"
#include "game/faith/FaithObject.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace manna {

void FaithObjectPanel::Bind(LayoutBinder& binder) {
    Node& root = binder.Root();
    FaithObjectList.clear();
    TargetObjectList.clear();
    for (int i = 0;; ++i) {
        Node* pop = root.Find("Pop" + std::to_string(i));
        if (!pop) {
            break;
        }
        std::string error;
        FaithObject* object = AttachLayoutComponent<FaithObject>(*pop, error);
        if (!object) {
            Log::Error("FaithObjectPanel:Bind", error);
            // Stopping here, as at the first missing number, keeps list index and slot index
            // equal; skipping one pop would shift all later ones.
            break;
        }
        FaithObjectList.push_back(object);
    }
    for (int i = 0;; ++i) {
        Node* target = root.Find("Target" + std::to_string(i));
        if (!target) {
            break;
        }
        TargetObjectList.push_back(target);
    }
}

void FaithObjectPanel::Show(const std::vector<int>& slots, int popNumFaith) {
    for (size_t i = 0; i < FaithObjectList.size(); ++i) {
        FaithObject* pop = FaithObjectList[i];
        // Pops beyond the end of slots are hidden like empty ones. With popNumFaith 3, slots 0 to
        // 2 show as Level and slot 3 onwards as Task.
        if (i < slots.size() && slots[i] != 0) {
            pop->Show(slots[i],
                      static_cast<int>(i) >= popNumFaith ? FaithType::Task : FaithType::Level);
        } else {
            pop->Hide();
        }
    }
    GetNode()->SetActive(true);
    if (!TargetObjectList.empty()) {
        m_targetIdx = Random::instance->Range(0, static_cast<int>(TargetObjectList.size()));
    }
}

void FaithObjectPanel::Hide() {
    StopFloats();
    GetNode()->SetActive(false);
}

void FaithObjectPanel::StopFloats() {
    for (FaithObject* pop : FaithObjectList) {
        pop->PlayShowEffect(true);
    }
}

Node* FaithObjectPanel::GetTarget(int level) {
    const int count = static_cast<int>(TargetObjectList.size());
    if (count == 0) {
        return nullptr;
    }
    int index = 0;
    // Level 2 draws index 2 or 3, level 1 draws 0 or 1. With too few targets both fall back to
    // taking turns: of 5 targets, index 4 is followed by 0.
    if (level == 2 && count >= 4) {
        index = Random::instance->Range(2, 4);
    } else if (level == 1 && count >= 2) {
        index = Random::instance->Range(0, 2);
    } else {
        index = m_targetIdx % count;
        m_targetIdx = (m_targetIdx + 1) % count;
    }
    return TargetObjectList[static_cast<size_t>(index)];
}

}  // namespace manna
