/*
 * Gives each Challenge value a named key, a default and a typed getter and setter over one
 * FeatureStore. Getters go through Int or Text, which ask the store afresh each time; setters pass
 * the value on unchecked, so keeping it in range is up to the caller. Each setter also fixes
 * whether its key is only flushed or mirrored as well. Rankings pass through as plain text, so
 * parsing them and judging their content is the caller's work too.
 */
#pragma once

#include <set>
#include <string>

#include "game/core/FeatureStore.h"

namespace manna {

class KeyValueStore;
class SdkManager;

// The Challenge's persistent keys ("CE_"): the day's hearts, prompts and round scores, the
// running game's counters and the stored rankings. Every write is flushed; the keys of the
// cloud record are mirrored too. A value of the wrong type (a damaged number) reads as the
// key's default and is logged once per key.
class ChallengeStore {
public:
    // These strings identify values already saved on a player's device: after changing one, the
    // old value is no longer found and the getter returns its default.
    static constexpr const char* kResetCycle = "CE_ResetCycle";
    static constexpr const char* kCurrentHeart = "CE_CurrentHeart";
    static constexpr const char* kPromptFree = "CE_PromptFree";
    static constexpr const char* kPromptCount = "CE_PromptCount";
    static constexpr const char* kCurrentFirst = "CE_CurrentFirst";
    static constexpr const char* kCurrentNext = "CE_CurrentNext";
    static constexpr const char* kCurrentScore = "CE_CurrentScore";
    static constexpr const char* kCurrentRight = "CE_CurrentRight";
    static constexpr const char* kCurrentWrong = "CE_CurrentWrong";
    static constexpr const char* kConstPlayers = "CE_ConstPlayers";
    static constexpr const char* kRandomPlayers = "CE_RandomPlayers";
    // The day ranking keeps one text with a flag per round, while the week with today added keeps
    // a separate text and flag for each round.
    static constexpr const char* kDayRank = "CE_DayRank";
    static constexpr const char* kDayRankFirstFlag = "CE_DayRankFirstFlag";
    static constexpr const char* kDayRankNextFlag = "CE_DayRankNextFlag";
    static constexpr const char* kDayRankGot = "CE_DayRankGot";
    static constexpr const char* kWeekRank = "CE_WeekRank";
    static constexpr const char* kWeekRankReset = "CE_WeekRankReset";
    static constexpr const char* kWeekRankGot = "CE_WeekRankGot";
    static constexpr const char* kWeekDayRankFirst = "CE_WeekDayRankFirst";
    static constexpr const char* kWeekDayRankFirstFlag = "CE_WeekDayRankFirstFlag";
    static constexpr const char* kWeekDayRankNext = "CE_WeekDayRankNext";
    static constexpr const char* kWeekDayRankNextFlag = "CE_WeekDayRankNextFlag";
    static constexpr const char* kDialogResetCycle = "CE_DialogResetCycle";

    // Used when the key is absent or of the wrong type. Reading does not write the default back,
    // and a stored 0 stays 0 hearts instead of becoming 3.
    static constexpr int kHeartDefault = 3;
    static constexpr int kPromptDefault = 2;
    // Keeps an unplayed round apart from one that scored 0. Code that adds up round scores has to
    // turn it into 0 first, or the sum comes out one too low.
    static constexpr int kNotPlayed = -1;

    // mirror may be null (no cloud record).
    ChallengeStore(KeyValueStore& store, SdkManager* mirror) : keys_(store, mirror) {}

    std::string ResetCycle() const { return Text(kResetCycle); }
    void SetResetCycle(const std::string& v) { keys_.SetText(kResetCycle, v, kMirrored); }
    int CurrentHeart() const { return Int(kCurrentHeart, kHeartDefault); }
    void SetCurrentHeart(int v) { keys_.SetInt(kCurrentHeart, v, kMirrored); }
    int PromptFree() const { return Int(kPromptFree, kPromptDefault); }
    void SetPromptFree(int v) { keys_.SetInt(kPromptFree, v, kFlushed); }
    int PromptCount() const { return Int(kPromptCount, kPromptDefault); }
    void SetPromptCount(int v) { keys_.SetInt(kPromptCount, v, kFlushed); }
    int CurrentFirst() const { return Int(kCurrentFirst, kNotPlayed); }
    void SetCurrentFirst(int v) { keys_.SetInt(kCurrentFirst, v, kMirrored); }
    int CurrentNext() const { return Int(kCurrentNext, kNotPlayed); }
    void SetCurrentNext(int v) { keys_.SetInt(kCurrentNext, v, kMirrored); }
    // Unlike the round scores, the running game's counters default to 0, so an absent key looks
    // the same as a game with nothing scored yet.
    int CurrentScore() const { return Int(kCurrentScore, 0); }
    void SetCurrentScore(int v) { keys_.SetInt(kCurrentScore, v, kFlushed); }
    int CurrentRight() const { return Int(kCurrentRight, 0); }
    void SetCurrentRight(int v) { keys_.SetInt(kCurrentRight, v, kFlushed); }
    int CurrentWrong() const { return Int(kCurrentWrong, 0); }
    void SetCurrentWrong(int v) { keys_.SetInt(kCurrentWrong, v, kFlushed); }

    std::string ConstPlayers() const { return Text(kConstPlayers); }
    void SetConstPlayers(const std::string& v) { keys_.SetText(kConstPlayers, v, kMirrored); }
    std::string RandomPlayers() const { return Text(kRandomPlayers); }
    void SetRandomPlayers(const std::string& v) { keys_.SetText(kRandomPlayers, v, kMirrored); }
    // An empty result covers both an absent ranking and a value of the wrong type, so one check
    // for empty text handles both.
    std::string DayRank() const { return Text(kDayRank); }
    void SetDayRank(const std::string& v) { keys_.SetText(kDayRank, v, kFlushed); }
    // Just a stored 1 counts as set: 0, an absent key or another number, such as 2, reads as
    // false.
    bool DayRankFirstFlag() const { return Int(kDayRankFirstFlag, 0) == 1; }
    void SetDayRankFirstFlag(bool v) { keys_.SetFlag(kDayRankFirstFlag, v, kFlushed); }
    bool DayRankNextFlag() const { return Int(kDayRankNextFlag, 0) == 1; }
    void SetDayRankNextFlag(bool v) { keys_.SetFlag(kDayRankNextFlag, v, kFlushed); }
    // Mirrored, although the day ranking's text and round flags are only flushed.
    bool DayRankGot() const { return Int(kDayRankGot, 0) == 1; }
    void SetDayRankGot(bool v) { keys_.SetFlag(kDayRankGot, v, kMirrored); }
    std::string WeekRank() const { return Text(kWeekRank); }
    void SetWeekRank(const std::string& v) { keys_.SetText(kWeekRank, v, kFlushed); }
    bool WeekRankReset() const { return Int(kWeekRankReset, 0) == 1; }
    void SetWeekRankReset(bool v) { keys_.SetFlag(kWeekRankReset, v, kFlushed); }
    bool WeekRankGot() const { return Int(kWeekRankGot, 0) == 1; }
    void SetWeekRankGot(bool v) { keys_.SetFlag(kWeekRankGot, v, kMirrored); }
    std::string WeekDayRankFirst() const { return Text(kWeekDayRankFirst); }
    // Text and flag are separate writes: storing this ranking does not raise its flag, so the
    // caller has to set both.
    void SetWeekDayRankFirst(const std::string& v) {
        keys_.SetText(kWeekDayRankFirst, v, kFlushed);
    }
    bool WeekDayRankFirstFlag() const { return Int(kWeekDayRankFirstFlag, 0) == 1; }
    void SetWeekDayRankFirstFlag(bool v) { keys_.SetFlag(kWeekDayRankFirstFlag, v, kFlushed); }
    std::string WeekDayRankNext() const { return Text(kWeekDayRankNext); }
    void SetWeekDayRankNext(const std::string& v) { keys_.SetText(kWeekDayRankNext, v, kFlushed); }
    bool WeekDayRankNextFlag() const { return Int(kWeekDayRankNextFlag, 0) == 1; }
    void SetWeekDayRankNextFlag(bool v) { keys_.SetFlag(kWeekDayRankNextFlag, v, kFlushed); }
    std::string DialogResetCycle() const { return Text(kDialogResetCycle); }
    void SetDialogResetCycle(const std::string& v) {
        keys_.SetText(kDialogResetCycle, v, kFlushed);
    }

    // Logs once per key (per store object) that its value cannot be read; the caller says
    // what it does instead.
    void ReportUnreadable(const std::string& key, const std::string& what) const;

private:
    // Inline member bodies are compiled as if the class were complete, so the setters above can
    // use these two names ahead of their declaration.
    static constexpr FeatureStore::Write kFlushed = FeatureStore::kFlushed;
    static constexpr FeatureStore::Write kMirrored = FeatureStore::kFlushedMirrored;

    int Int(const char* key, int def) const;
    std::string Text(const char* key) const;

    FeatureStore keys_;
    // Mutable because the const getters record a key here through ReportUnreadable.
    mutable std::set<std::string> reported_;
};

}  // namespace manna
