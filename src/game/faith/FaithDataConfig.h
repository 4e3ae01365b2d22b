#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace manna {

struct FaithLevel {
    int Level = 0;  // informational
    int Faith = 0;  // what completing the level costs
};

struct FaithProp {
    int ID = 0;  // 1001, 1002 or 1004
    int Count = 0;
};

struct FaithBox {
    std::vector<int> RandomCoinList;
    std::vector<FaithProp> RandomPropList;
};

// Cards come in list order: Probit and Desc are carried, not read.
struct FaithLuckyCard {
    int ID = 0;
    int Probit = 0;
    std::string Desc;
};

struct FaithConditional {
    int Condition = 0;
    int Reward = 0;
};

struct FaithTask {
    std::vector<int> SignInList;  // entry i: faith of sign-in day i+1
    int BindSocial = 0;
    std::vector<FaithConditional> OnlineList;             // Condition in minutes
    std::vector<FaithConditional> AccumulateChapterList;  // Condition in chapters
    std::vector<FaithConditional> AccumulatePropList;     // Condition in props used
};

// The packaged faith tree record (assets/config/FaithDataConfig.json): tree levels, pop
// slots, the gift box, the lucky cards and the faith task tables. Content, not code.
struct FaithDataConfig {
    static constexpr int kCardCount = 12;
    static constexpr int kFirstCard = 5001;
    static constexpr int kLastCard = kFirstCard + kCardCount - 1;
    static constexpr int kSignInDays = 7;

    std::vector<FaithLevel> FaithLevelList;
    int PopNumMax = 0;
    int PopNumFaith = 0;
    int PopNumTask = 0;
    int PopFaithMax = 0;
    int PopFaithMin = 0;
    int LevelFaithNum = 0;
    FaithBox Box;
    std::vector<FaithLuckyCard> LuckyCardList;
    FaithTask Task;

    // Ids 5001 to 5012 are the collection; 6001 to 6003 are other results a full-grown tree
    // may show but that never enter it.
    static constexpr int kFirstOtherResult = 6001;
    static constexpr int kLastOtherResult = 6003;
    static bool IsCollectable(int id) { return id >= kFirstCard && id <= kLastCard; }
    static bool IsOtherResult(int id) { return id >= kFirstOtherResult && id <= kLastOtherResult; }

    int LevelCount() const { return static_cast<int>(FaithLevelList.size()); }
    // Faith needed to complete level (1-based, clamped into the list).
    int NeedFor(int level) const;

    // Reads the file; none (each problem logged as "[Content:Load] <file>: <field>:
    // <problem>" and appended to errors when given) when it is missing or breaks a rule the
    // tree needs: a level, 1 <= PopNumFaith <= PopNumMax, positive pop capacity, twelve
    // cards, a gift box to draw from, seven sign-in days and three step lists. Never throws.
    static std::optional<FaithDataConfig> Load(const std::filesystem::path& file,
                                               std::vector<std::string>* errors = nullptr);
    static std::optional<FaithDataConfig> Parse(std::string_view text, const std::string& source,
                                                std::vector<std::string>* errors = nullptr);
};

}  // namespace manna
