#pragma once

#include <string>
#include <utility>

#include "game/core/LevelItem.h"

namespace manna {

// A question as the reveal, the recaps and a report show it: where it comes from, its text,
// its right answer and the Bible reference it was checked against. Every mode fills one from
// its own records.
struct AnsweredQuestion {
    std::string bank;  // the question file, "levels_en.json"
    int id = 0;        // the question's ID in that file
    std::string question;
    std::string answer;  // the right answer
    std::string ref;     // "Genesis 1:1"; empty when the question cites none

    static AnsweredQuestion Of(const LevelItem& item, std::string bank) {
        AnsweredQuestion q;
        q.bank = std::move(bank);
        q.id = item.ID;
        q.question = item.Tips;
        q.answer = item.Answer.empty() ? std::string() : item.Answer.front();
        q.ref = item.Ref;
        return q;
    }
};

}  // namespace manna
