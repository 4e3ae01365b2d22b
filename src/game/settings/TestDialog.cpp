/*
 * Moves the player's progress to a typed chapter and level. The jump handler checks both texts
 * first, then writes the cursor to DataManager and reloads the home scene, so refused input
 * changes nothing.
 */
#include "game/settings/TestDialog.h"

#include <string>

#include "engine/Button.h"
#include "engine/InputField.h"
#include "engine/LayoutBinder.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "game/content/UpdateDownloader.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "platform/Log.h"

namespace manna {

void TestDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TextResVer);
    MANNA_BIND(binder, ChapterEnterText);
    MANNA_BIND(binder, LevelEnterText);
    MANNA_BIND(binder, BtLevel);
    MANNA_BIND(binder, BtNo);
}

void TestDialog::Start() {
    BtLevel->onClick = [this] { OnClickBtLevel(); };
    BtNo->onClick = [this] { OnClickBtNo(); };
}

void TestDialog::Show() {
    Open();
    ChapterEnterText->Refresh();
    LevelEnterText->Refresh();
    // Without an UpdateDownloader the label shows just the prefix.
    TextResVer->text =
        "ResVer:" + (UpdateDownloader::instance ? UpdateDownloader::instance->NativeResVer() : "");
}

void TestDialog::OnClickBtLevel() {
    const std::string& chapterText = ChapterEnterText->text;
    const std::string& levelText = LevelEnterText->text;
    if (chapterText.empty()) {
        return;
    }
    int chapter = 0;
    // Stays 1 when the level field is empty, because the parse below is then skipped: "3" and an
    // empty level give chapter 3, level 1.
    int level = 1;
    if (!CoreDialogs::ParseInt(chapterText, chapter) ||
        (!levelText.empty() && !CoreDialogs::ParseInt(levelText, level))) {
        Log::Warn("TestDialog:OnClickBtLevel",
                  "not a number: chapter '" + chapterText + "', level '" + levelText + "'");
        return;
    }
    // Zero and negative numbers parse correctly, so they are refused here, without a warning; the
    // dialog stays open.
    if (chapter <= 0 || level <= 0) {
        return;
    }
    DataManager& data = *DataManager::instance;
    data.SetCurrentChapter(chapter);
    data.SetCurrentLevel(level);
    SceneManager::instance->Load(kHomeScene);
}

void TestDialog::OnClickBtNo() {
    Hide();
}

}  // namespace manna
