#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace manna {

// The packaged "DataManager" template (assets/config/DataManager.json): tuning values, sprite
// tables, theme colours and the studio's addresses. Content, not code.
struct DataManagerTemplate {
    int PropHintCost = 30;
    int PropTimeCost = 20;
    int PropDeleteCost = 20;
    float Deadline = 30;                       // seconds for one chapter question
    bool IsZDK = false;                        // the alternative ad flow
    bool ResIsNative = true;                   // the packaged level content is current
    std::vector<std::string> ItemSpriteArray;  // 0 diamond, 1 extra time, 2 hint
    std::vector<std::string> ShareBgArray;
    std::vector<std::string> AvatorSpriteArray;
    std::vector<std::string> AchievementSpriteArray;
    std::vector<std::string> AchievementGraySpriteArray;
    std::vector<Color> ThemeFontTextColor;     // by font theme id
    std::vector<Color> ThemeFontOutLineColor;  // by font theme id
    // Board themes by background theme id: board, frame, picture frame, right/wrong banner.
    std::vector<std::string> BackSpr;
    std::vector<std::string> BackFrameSpr;
    std::vector<std::string> QuesSpr;
    std::vector<std::string> RightSpr;
    std::vector<std::string> WrongSpr;
    // The main colour of each board, behind the question text: font themes are offered on a
    // board only when they read on it (ThemeDialog); empty offers every font theme.
    std::vector<Color> BackBoardColor;
    // The main colour of each answer-button face, by button theme id: an answer whose font
    // theme would not read on its face is drawn in the most readable font theme instead
    // (AnswerItem); empty keeps the chosen font theme on every face.
    std::vector<Color> ButtonFaceColor;
    // Answer-button faces by button theme id.
    std::vector<std::string> NormalSprites;
    std::vector<std::string> BetweenSprites;
    std::vector<std::string> LightSprites;
    std::vector<std::string> RightSprites;
    std::vector<std::string> WrongSprites;
    std::string FaithPanelTemplate;
    std::string FaithObjectSprite;
    std::string SupportEmail;
    // The content server's base address (ends in "/prod" for production); empty = none.
    std::string baseUrl;
    // The store's app-details address; the app's page adds the query key "id" = PackageName.
    std::string StoreUrl;
    std::string AppVersion = "1.0.0";
    std::string PackageName;
    // The store listing of another of the studio's games, offered once every chapter is done.
    std::string MoreGamesUrl;

    // Reads the template; a missing file or a bad field is logged with the file and the
    // field, and that field keeps its default.
    static DataManagerTemplate Load(const std::filesystem::path& file);
};

}  // namespace manna
