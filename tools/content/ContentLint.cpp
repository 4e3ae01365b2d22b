/*
 * Measures question banks and turns each measurement into report lines, marking those past a limit
 * as broken. Run first checks each bank by itself, by its kind, and then compares the banks of
 * each language with one another and counts the books they cite. Repeated facts are found by
 * reducing each item to a set of words and comparing the sets. The checks share only the report
 * they append to, so their order decides nothing but the order of the lines. The first answer of
 * an item is taken as the right one throughout.
 */
#include "tools/content/ContentLint.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "tools/content/BibleReference.h"

namespace manna {

namespace {

using Bank = QuestionBanks::Bank;
using Item = QuestionBanks::Item;
using Words = std::set<std::string>;

// Words that say nothing about the fact itself.
const std::set<std::string_view> kCommon = {
    "a",      "about", "after", "all",   "an",   "and",  "are",  "as",    "at",    "be",    "by",
    "called", "did",   "do",    "does",  "for",  "from", "had",  "has",   "have",  "he",    "her",
    "him",    "his",   "how",   "in",    "into", "is",   "it",   "its",   "many",  "name",  "named",
    "not",    "of",    "on",    "one",   "or",   "she",  "that", "the",   "their", "them",  "then",
    "they",   "this",  "to",    "unto",  "up",   "was",  "were", "what",  "when",  "where", "which",
    "while",  "who",   "whom",  "whose", "why",  "will", "with", "would",
};

// The words are a set, so a repeated word counts once. Similarity and RepeatedFacts both build
// their sets here, which keeps their scores comparable.
Words FactWords(const Item& item) {
    std::string text = item.tips;
    // TRUE and FALSE are verdicts on a statement and not part of its fact, so they are left out;
    // otherwise two unrelated true statements would share a word.
    if (!item.answers.empty() && item.answers[0] != "TRUE" && item.answers[0] != "FALSE") {
        // The space keeps the last word of the question from joining the first word of the answer.
        text += " " + item.answers[0];
    }
    Words words;
    std::string word;
    auto flush = [&] {
        // Cuts one plural "s": "kings" becomes "king", while "cross" keeps its double "s" and
        // words of up to three letters stay whole. A name such as "Moses" becomes "mose", which
        // does no harm because both sides of a comparison are cut alike.
        if (word.size() > 3 && word.back() == 's' && word[word.size() - 2] != 's') {
            word.pop_back();
        }
        if (!word.empty() && !kCommon.contains(word)) {
            words.insert(word);
        }
        word.clear();
    };
    for (char c : text) {
        // The cast is needed because the character functions are undefined for negative char
        // values, which bytes outside ASCII can have.
        if (std::isalnum(static_cast<unsigned char>(c))) {
            // Lower case makes words match wherever they stand in a sentence.
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (c != '\'') {
            // Any other character ends a word, but an apostrophe is passed over: "Noah's" is
            // collected as "noahs" and then cut to "noah".
            flush();
        }
    }
    // A text that ends in a letter still has its last word pending here.
    flush();
    return words;
}

// Shared words divided by distinct words of both sets: two sets of 4 that share 3 give 3 / (4 + 4
// - 3) = 0.6, which just reaches kSameFact.
double Jaccard(const Words& a, const Words& b) {
    // An item without words matches nothing, and two empty sets do not lead to 0 / 0.
    if (a.empty() || b.empty()) {
        return 0;
    }
    size_t shared = 0;
    for (const std::string& w : a) {
        shared += b.contains(w) ? 1 : 0;
    }
    return static_cast<double>(shared) / static_cast<double>(a.size() + b.size() - shared);
}

std::string Fixed(double value, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string Percent(size_t part, size_t whole) {
    // An empty whole reads as 0.0% instead of dividing by zero.
    return Fixed(whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / whole, 1) + "%";
}

// "Who was swallowed by a great fish? - Jonah", or the statement and its answer.
std::string Quote(const Item& item) {
    return "\"" + item.tips + (item.answers.empty() ? "" : " - " + item.answers[0]) + "\"";
}

// Adds up, over the items, the expected points of two players: one who picks the longest option
// and one who guesses. For lengths 8, 5, 8, 3 with the right answer first, two options tie at 8,
// so the item adds 0.5 to the one and 0.25 to the other. In a bank of this one item the cue would
// be +25 points.
void AnswerLengthCue(const Bank& bank, ContentLint::Report& report) {
    double longest = 0;
    double guessing = 0;
    for (const Item& item : bank.items) {
        size_t top = 0;
        size_t ties = 0;
        for (const std::string& answer : item.answers) {
            // A longer option makes the earlier ties void; the line after this block then counts
            // the option itself as the first at the new length.
            if (answer.size() > top) {
                top = answer.size();
                ties = 0;
            }
            ties += answer.size() == top ? 1 : 0;
        }
        if (!item.answers.empty()) {
            longest += item.answers[0].size() == top ? 1.0 / static_cast<double>(ties) : 0.0;
            guessing += 1.0 / static_cast<double>(item.answers.size());
        }
    }
    // At least 1, so an empty bank scores 0 and not NaN. Items without answers add no points but
    // still count here.
    const double n = static_cast<double>(std::max<size_t>(bank.items.size(), 1));
    const double cue = 100.0 * (longest - guessing) / n;
    // The absolute value also catches a bank whose right answers are too seldom the longest.
    // Exactly kMaxCuePoints still holds.
    const bool broken = std::abs(cue) > ContentLint::kMaxCuePoints;
    report.lines.push_back({bank.file + ": answer-length cue: always the longest answer scores " +
                                Fixed(100.0 * longest / n, 1) + "%, guessing " +
                                Fixed(100.0 * guessing / n, 1) + "%: " + (cue >= 0 ? "+" : "") +
                                Fixed(cue, 1) + " points (limit " +
                                Fixed(ContentLint::kMaxCuePoints, 0) + ")",
                            broken});
}

// Each such item gets its own broken line, so the editor can find it by its label.
void TwoOptions(const Bank& bank, ContentLint::Report& report) {
    for (const Item& item : bank.items) {
        if (item.answers.size() == 2) {
            report.lines.push_back({bank.file + ": " + item.label + ": two options (\"" +
                                        item.answers[0] + "\", \"" + item.answers[1] +
                                        "\"): a multiple-choice item needs more",
                                    true});
        }
    }
}

void TrueFalseBalance(const Bank& bank, ContentLint::Report& report) {
    std::map<int, std::pair<size_t, size_t>> tiers;  // Difficult -> (true, false)
    for (const Item& item : bank.items) {
        // The first item of a tier creates its pair with both counts at 0. Only an answer list of
        // exactly "TRUE" counts as true; anything else goes to the false side.
        auto& [yes, no] = tiers[item.tier];
        (item.answers == std::vector<std::string>{"TRUE"} ? yes : no) += 1;
    }
    for (const auto& [tier, counts] : tiers) {
        report.lines.push_back({bank.file + ": Difficult " + std::to_string(tier) + ": " +
                                std::to_string(counts.first) + " true, " +
                                std::to_string(counts.second) + " false (" +
                                Percent(counts.first, counts.first + counts.second) + " true)"});
    }
}

// The banks of one language compared pairwise, each pair of items of two banks once.
void RepeatedFacts(const std::vector<const Bank*>& banks, ContentLint::Report& report) {
    // Word sets by bank and item, in step with the banks' item lists. They are built once because
    // each is compared with every item of the other banks.
    std::vector<std::vector<Words>> words;
    for (const Bank* bank : banks) {
        std::vector<Words>& list = words.emplace_back();
        for (const Item& item : bank->items) {
            list.push_back(FactWords(item));
        }
    }
    // Item positions by bank, kept as sets so that an item matching several others counts once
    // towards its bank's share.
    std::vector<std::set<size_t>> repeating(banks.size());
    for (size_t a = 0; a < banks.size(); ++a) {
        // Starting after `a` leaves out comparisons within one bank and visits each pair of banks
        // once; that is why a match is entered for both sides below.
        for (size_t b = a + 1; b < banks.size(); ++b) {
            for (size_t i = 0; i < words[a].size(); ++i) {
                for (size_t j = 0; j < words[b].size(); ++j) {
                    const double similarity = Jaccard(words[a][i], words[b][j]);
                    if (similarity < ContentLint::kSameFact) {
                        continue;
                    }
                    repeating[a].insert(i);
                    repeating[b].insert(j);
                    const Item& x = banks[a]->items[i];
                    const Item& y = banks[b]->items[j];
                    // The pair itself is only information and stays unbroken; the limit is judged
                    // per bank once all pairs are known.
                    report.lines.push_back({"repeated fact (" + Fixed(similarity, 2) +
                                            "): " + banks[a]->file + " " + x.label + " " +
                                            Quote(x) + " and " + banks[b]->file + " " + y.label +
                                            " " + Quote(y)});
                }
            }
        }
    }
    for (size_t a = 0; a < banks.size(); ++a) {
        const size_t n = banks[a]->items.size();
        // With 40 items the limit is 4: four repeating items hold and a fifth breaks it. An empty
        // bank compares 0 with 0 and holds.
        const bool broken = static_cast<double>(repeating[a].size()) >
                            ContentLint::kMaxRepeatShare * static_cast<double>(n);
        report.lines.push_back({banks[a]->file + ": " + std::to_string(repeating[a].size()) +
                                    " of " + std::to_string(n) + " items (" +
                                    Percent(repeating[a].size(), n) +
                                    ") repeat a fact of another bank (limit " +
                                    Fixed(100.0 * ContentLint::kMaxRepeatShare, 0) + "%)",
                                broken});
    }
}

// Poetry, the prophets, the epistles and Revelation: the books a bank leans on least.
bool DeepBook(int number) {
    // By canon number this leaves out 1 to 17, the law and the histories, and 40 to 44, the
    // Gospels and Acts.
    return (number >= 18 && number <= 22) || (number >= 23 && number <= 39) ||
           (number >= 45 && number <= 65) || number == 66;
}

void BooksCovered(const std::string& language, const std::vector<const Bank*>& banks,
                  ContentLint::Report& report) {
    std::set<int> books;
    size_t items = 0;
    size_t deep = 0;
    for (const Bank* bank : banks) {
        for (const Item& item : bank->items) {
            // Counted before the reference is parsed, so an item whose reference does not parse
            // lowers the deep share and adds no book.
            ++items;
            if (std::optional<BibleReference> ref = BibleReference::Parse(item.ref)) {
                books.insert(ref->bookNumber);
                deep += DeepBook(ref->bookNumber) ? 1 : 0;
            }
        }
    }
    std::string missing;
    for (int number = 1; number <= BibleReference::kBooks; ++number) {
        if (!books.contains(number)) {
            missing +=
                (missing.empty() ? "" : ", ") + std::string(BibleReference::BookName(number));
        }
    }
    // The uncited books are listed even when the limit holds, to show where new items would widen
    // the coverage.
    report.lines.push_back({language + ": books covered: " + std::to_string(books.size()) + " of " +
                                std::to_string(BibleReference::kBooks) + " (limit " +
                                std::to_string(ContentLint::kMinBooks) + ")" +
                                (missing.empty() ? "" : "; not cited: " + missing),
                            static_cast<int>(books.size()) < ContentLint::kMinBooks});
    // Of 50 items at least 10 must be deep: 10 holds and 9 is broken.
    report.lines.push_back(
        {language + ": poetry, prophets, epistles and Revelation: " + std::to_string(deep) +
             " of " + std::to_string(items) + " items (" + Percent(deep, items) + ", limit " +
             Fixed(100.0 * ContentLint::kMinDeepShare, 0) + "%)",
         static_cast<double>(deep) < ContentLint::kMinDeepShare * static_cast<double>(items)});
}

}  // namespace

size_t ContentLint::Report::Broken() const {
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [](const Line& line) { return line.broken; }));
}

// Counts broken lines and not kinds of limit: three items with two options make "3 limits broken".
std::string ContentLint::Report::Summary() const {
    const size_t broken = Broken();
    if (broken == 0) {
        return "lint: every limit holds";
    }
    return "lint: " + std::to_string(broken) + (broken == 1 ? " limit" : " limits") + " broken";
}

double ContentLint::Similarity(const Item& a, const Item& b) {
    return Jaccard(FactWords(a), FactWords(b));
}

// The report holds only text of its own, so it may outlive the banks.
ContentLint::Report ContentLint::Run(const QuestionBanks& banks) {
    Report report;
    // Points into `banks`, which must stay unchanged during the run. The map is sorted, so
    // languages are reported in the same order whatever the order of the banks.
    std::map<std::string, std::vector<const Bank*>> languages;
    for (const Bank& bank : banks.banks) {
        languages[bank.language].push_back(&bank);
        if (bank.MultipleChoice()) {
            AnswerLengthCue(bank, report);
            TwoOptions(bank, report);
        } else {
            TrueFalseBalance(bank, report);
        }
    }
    // Needs the complete lists, so it runs after all banks are grouped. Both kinds of bank are in
    // a list, so a statement can repeat the fact of a multiple-choice question.
    for (const auto& [language, list] : languages) {
        RepeatedFacts(list, report);
        BooksCovered(language, list, report);
    }
    return report;
}

}  // namespace manna
