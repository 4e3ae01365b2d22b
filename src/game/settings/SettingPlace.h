#pragma once

namespace manna {

// The screen a settings dialog is opened on: the home screen or one of the play screens.
enum class SettingPlace { Home, Chapter, Infinite };

}  // namespace manna
