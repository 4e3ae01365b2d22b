#pragma once

#include <array>

#include "engine/Behaviour.h"
#include "engine/LayoutBinder.h"

namespace manna {

class AchievementItem;

// A row of three achievements of the achievement dialog.
class AchievementLine : public Behaviour {
public:
    static constexpr const char* kLayout = "AchievementLine";
    static constexpr int kItems = 3;

    std::array<AchievementItem*, kItems> Items{};  // AchievementItem0 .. 2

    void Bind(LayoutBinder& binder);
    void Start() {}

    // Shows achievements firstId, firstId + 1 and firstId + 2.
    void InitWithData(int firstId);
};

template <>
inline constexpr std::string_view kBindTypeName<AchievementLine> = "AchievementLine";

}  // namespace manna
