#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/LayoutBinder.h"

namespace manna {

class Button;
class Image;
class Text;

// One achievement of the achievement dialog: its badge (coloured once reached, grey before),
// the bar towards it and its score. A tap asks the dialog for its detail panel (event 400).
class AchievementItem : public Behaviour {
public:
    static constexpr const char* kLayout = "AchievementItem";

    Image* ImgBadge = nullptr;
    Image* FillImage = nullptr;
    Text* ScoreText = nullptr;
    Button* BtItem = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();

    void InitWithData(int achievementId);
    void OnClickItem();
    int AchievementId() const { return m_nId; }

    // The badge of achievement id: coloured when reached, else grey; empty without one.
    static std::string BadgeSprite(int id, bool reached);

private:
    int m_nId = 0;
};

template <>
inline constexpr std::string_view kBindTypeName<AchievementItem> = "AchievementItem";

}  // namespace manna
