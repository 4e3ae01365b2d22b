// The verse behind an answer and the player's reports on questions: the verse file, the
// reports file, the report dialog and the mail it offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/LayoutLoader.h"
#include "engine/Text.h"
#include "game/core/AppLinks.h"
#include "game/core/QuestionReports.h"
#include "game/core/ReportQuestionDialog.h"
#include "game/core/TipsFloatDialog.h"
#include "game/core/VerseRow.h"
#include "game/core/VerseText.h"
#include "platform/FakeClock.h"
#include "platform/FileSystem.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace manna {
namespace {

// The reference has to be one that the game's verse file contains: the verse row test expects a
// line of text for it.
AnsweredQuestion Sample() {
    AnsweredQuestion q;
    q.bank = "levels_en.json";
    q.id = 1;
    q.question = "What were God's first words in the creation story?";
    q.answer = "Let there be light";
    q.ref = "Genesis 1:3";
    return q;
}

TEST(VerseTextTest, AMissingFileOrRefReadsAsNoTextLoggedOnce) {
    LogCapture log;
    TempDir dir;
    VerseText none = VerseText::Load(dir / "verses_en.json");
    // A file that cannot be read gives an empty but usable object, so callers need no separate
    // error path.
    EXPECT_EQ(none.Size(), 0u);
    EXPECT_EQ(none.Find("Genesis 1:1"), "");
    EXPECT_EQ(log.Count("verses_en.json: (file): cannot be read"), 1);

    // Of the three entries one is usable. The empty string and the number 3 are dropped, which
    // leaves a size of 1.
    VerseText verses = VerseText::Parse(
        R"({"Genesis 1:1": "In the beginning God created the heaven and the earth.",
            "Genesis 1:2": "", "Genesis 1:3": 3})",
        "verses_en.json");
    EXPECT_EQ(verses.Find("Genesis 1:1"), "In the beginning God created the heaven and the earth.");
    // Entries that are no verse text are reported and left out.
    EXPECT_EQ(verses.Size(), 1u);
    EXPECT_EQ(log.Count("verses_en.json: Genesis 1:2: must be a non-empty string"), 1);
    EXPECT_EQ(verses.Find("Genesis 1:3"), "");
    // Asks for the same absent reference three times; the count below shows that repeats are not
    // logged again.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(verses.Find("Exodus 3:14"), "");
    }
    EXPECT_EQ(log.Count("no text for 'Exodus 3:14' in verses_en.json"), 1);
    EXPECT_EQ(verses.Find(""), "") << "a question without a Ref asks for nothing";
    EXPECT_EQ(log.Count("no text for ''"), 0);
    // The language code is lowercased for the file name.
    EXPECT_EQ(VerseText::FileName("EN"), "verses_en.json");
}

TEST(QuestionReportsTest, EachReportIsOneLineThatAFreshStartReadsBack) {
    TempDir dir;
    // Hour, minute and second have one digit each, so the expected "08:05:09" also checks the
    // padding.
    FakeClock clock{DateTime{2026, 12, 23, 8, 5, 9}};
    {
        QuestionReports reports(dir.Path(), clock);
        AnsweredQuestion q = Sample();
        // The note holds quotes and a line break, the characters that could break a format of one
        // report per line.
        ASSERT_TRUE(reports.Append(reports.Make(q, ReportReason::Typo, "say \"light\"\nplease")));
        q.id = 7;
        ASSERT_TRUE(reports.Append(reports.Make(q, ReportReason::Unclear, "")));
    }
    // The file is all a later start has: nothing was kept in memory.
    std::optional<std::string> text = FileSystem::ReadFile(dir / QuestionReports::kFile);
    ASSERT_TRUE(text);
    // Two reports, two line breaks: the one inside the note is written as an escape and does not
    // split its record.
    EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 2);
    // Compares the whole line, and with it the order of the fields. A plain nlohmann::json object
    // would write its keys sorted by name, so the order here has to be kept on purpose.
    EXPECT_EQ(text->substr(0, text->find('\n')),
              R"({"time":"2026-12-23 08:05:09","version":"","bank":"levels_en.json","id":1,)"
              R"("question":"What were God's first words in the creation story?",)"
              R"("answer":"Let there be light","ref":"Genesis 1:3","reason":"typo",)"
              R"("note":"say \"light\"\nplease"})");
    // Loads by path, without the object that wrote the file. Reports come back in the order they
    // were appended.
    std::vector<nlohmann::json> read = QuestionReports::Load(dir / QuestionReports::kFile);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1]["id"], 7);
    EXPECT_EQ(read[1]["reason"], "unclear");
}

TEST(QuestionReportsTest, ADataDirThatCannotBeWrittenFailsTheReportLogged) {
    LogCapture log;
    TempDir dir;
    FakeClock clock{DateTime{2026, 12, 23, 8, 0, 0}};
    // A file where the directory should be: no permission bit helps, not even root's.
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "data", "not a directory"));
    // The path names the plain file written above, so no reports file can be created beneath it.
    QuestionReports blocked(dir / "data", clock);
    EXPECT_FALSE(blocked.Append(blocked.Make(Sample(), ReportReason::Typo, "")));
    EXPECT_EQ(log.Errors().size(), 1u);
    // The failed attempt must not have replaced or changed the file that was in its way.
    EXPECT_EQ(FileSystem::ReadFile(dir / "data"), "not a directory");

    // An empty path means there is no data directory. Append has to refuse, not write relative to
    // the working directory.
    QuestionReports nowhere({}, clock);
    EXPECT_FALSE(nowhere.Append(nowhere.Make(Sample(), ReportReason::Typo, "")));
    // The capture keeps counting through the test: one error from blocked and one more from
    // nowhere.
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST(QuestionReportsTest, TheMailCarriesTheQuestionEscapedBeforeTheFeedbackFacts) {
    QuestionReports::Report report;
    report.question = Sample();
    report.reason = ReportReason::WrongAnswer;
    // The apostrophe, ampersand, question mark and spaces would each upset the address if they
    // went in unescaped.
    report.note = "It's verse 3 & not 4?";
    AppLinks::AppInfo info{"1.0.5", "Linux", "app.manna.bibletrivia", "desk"};
    std::string url = AppLinks::QuestionReportAddress("support@manna.example", report, info);

    const std::string head = "mailto:support@manna.example?subject=QUESTION_REPORT&body=";
    // Stops the test here on a mismatch, since the next step cuts the address at the length of
    // this head.
    ASSERT_EQ(url.substr(0, head.size()), head);
    std::string body = url.substr(head.size());
    // One query: nothing of the question may end the body or start another field.
    EXPECT_EQ(body.find_first_of("&?=# '\n"), std::string::npos) << body;
    // Traces the note through the escaping: ' becomes %27, a space %20, & %26 and ? %3F.
    EXPECT_NE(body.find("It%27s%20verse%203%20%26%20not%204%3F"), std::string::npos);
    // Unescaping must give back exactly the plain body, so nothing is lost on the way into the
    // address.
    EXPECT_EQ(AppLinks::Unescape(body), AppLinks::QuestionReportBody(report, info));
    // Fixes the order of the lines: first the question, its source and the player's reason, then
    // the same facts that a general feedback mail carries.
    EXPECT_EQ(AppLinks::QuestionReportBody(report, info),
              "Question: What were God's first words in the creation story?\n"
              "Right answer: Let there be light\n"
              "Reference: Genesis 1:3\n"
              "Bank: levels_en.json, ID 1\n"
              "Reason: wrong_answer\n"
              "Note: It's verse 3 & not 4?\n" +
                  AppLinks::FeedbackBody(info));
}

class VerseRowTest : public gametest::GameWorld {
protected:
    VerseRowTest() {
        Load("Plain");
        LayoutLoader::Result built = LayoutLoader::instance->Instantiate(VerseRow::kLayout);
        // ASSERT macros cannot be used in a constructor. A failed build leaves row null instead,
        // and the test checks that first.
        EXPECT_TRUE(built) << built.error;
        if (built) {
            // Fetched before the root moves into the scene. The scene owns the node from then on,
            // and row is just a pointer into it.
            row = built.root->Get<VerseRow>();
            Scene().AddChild(std::move(built.root));
        }
    }
    VerseRow* row = nullptr;
};

TEST_F(VerseRowTest, AVerseTheFileLacksLeavesTheRowWithoutItsLine) {
    ASSERT_TRUE(row);
    AnsweredQuestion q = Sample();
    // ShowRecap returns the height the row needs, which is kept to compare with the row that lacks
    // a verse.
    float withVerse = row->ShowRecap(q);
    EXPECT_TRUE(row->TextVerse->GetNode()->IsActiveSelf());
    EXPECT_EQ(row->TextVerse->text, language.GetVerses().Find("Genesis 1:3"));

    q.ref = "Genesis 1:99";  // not in the verse file
    // The same row is used again, so this call has to hide the verse line that the previous one
    // showed.
    float without = row->ShowRecap(q);
    EXPECT_EQ(row->TextRef->text, "Genesis 1:99");
    EXPECT_FALSE(row->TextVerse->GetNode()->IsActiveSelf());
    EXPECT_LT(without, withVerse);
    // The returned height is also applied to the node, so the caller and the layout agree on it.
    EXPECT_FLOAT_EQ(row->GetNode()->size.y, without);

    // The reveal line shows the reference alone; a question citing none keeps only its flag.
    row->ShowReference(Sample());
    // The last call was a recap, so the answer must now be switched off here and not merely left
    // unset.
    EXPECT_TRUE(row->TextRef->GetNode()->IsActiveSelf());
    EXPECT_FALSE(row->TextAnswer->GetNode()->IsActiveSelf());
    EXPECT_FALSE(row->TextVerse->GetNode()->IsActiveSelf());
    q.ref.clear();
    row->ShowReference(q);
    EXPECT_FALSE(row->TextRef->GetNode()->IsActiveSelf());
    EXPECT_FALSE(row->ImgPill->GetNode()->IsActiveSelf());
    EXPECT_TRUE(row->BtReport->GetNode()->IsActiveSelf());
}

class ReportDialogTest : public gametest::GameWorld {
protected:
    ReportDialogTest() { Load("Plain"); }

    TempDir dir;
    // Uses the clock of the base class, which is built before this member, and a directory
    // declared just above so that it exists first.
    QuestionReports reports{dir.Path(), clock};
};

TEST_F(ReportDialogTest, SendSavesTheChosenReasonAndNoteThenOffersTheMail) {
    auto& dialog = Dialog<ReportQuestionDialog>();
    dialog.Show(Sample());
    Run(0.5f);
    EXPECT_EQ(dialog.Reason(), ReportReason::WrongAnswer) << "the first reason is chosen";
    // Buttons and reasons share their order: 0 is WrongAnswer, 1 Unclear and 2 Typo.
    Tap(dialog.BtReasons[2]);
    EXPECT_EQ(dialog.Reason(), ReportReason::Typo);
    // Choosing one reason must also clear the mark on the one chosen before.
    EXPECT_TRUE(dialog.ReasonChooses[2]->IsActiveSelf());
    EXPECT_FALSE(dialog.ReasonChooses[0]->IsActiveSelf());
    dialog.NoteInput->SetText("Light, not lights");
    Tap(dialog.BtSend);

    // Reads the file back from disk, so the report must have been saved by the tap on send, before
    // any mail is offered.
    std::vector<nlohmann::json> saved = QuestionReports::Load(reports.File());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]["reason"], "typo");
    EXPECT_EQ(saved[0]["note"], "Light, not lights");
    EXPECT_EQ(saved[0]["time"], "2026-12-23 09:00:00");
    EXPECT_FALSE(dialog.FormPart->IsActiveSelf());
    // The form has given way to the part with the mail button, which the next tap needs.
    ASSERT_TRUE(dialog.SentPart->IsActiveSelf());

    Tap(dialog.BtMail);
    // Runs what the tap left in the queue before the opened addresses are looked at.
    queue.Drain();
    ASSERT_EQ(OpenedUrls().size(), 1u);
    // Sent() is dereferenced in the next check, so an empty one has to stop the test here.
    ASSERT_TRUE(dialog.Sent());
    EXPECT_EQ(OpenedUrls()[0],
              AppLinks::QuestionReportAddress(data.Settings().SupportEmail, *dialog.Sent(),
                                              AppLinks::Current()));
    EXPECT_FALSE(dialog.IsShown());

    // The next opening starts a new form.
    dialog.Show(Sample());
    EXPECT_TRUE(dialog.FormPart->IsActiveSelf());
    EXPECT_EQ(dialog.NoteInput->text, "");
    // The report sent earlier is forgotten as well, so it cannot be mailed from the new form.
    EXPECT_FALSE(dialog.Sent());
}

TEST_F(ReportDialogTest, AReportThatCannotBeSavedKeepsTheFormWithATip) {
    LogCapture log;
    QuestionReports nowhere({}, clock);  // takes over as the game's reports
    auto& dialog = Dialog<ReportQuestionDialog>();
    dialog.Show(Sample());
    Run(0.5f);
    // Picks a reason other than the preselected one; otherwise a form that was reset would look
    // the same as one that was kept.
    Tap(dialog.BtReasons[1]);
    dialog.NoteInput->SetText("two lines say the same");
    Tap(dialog.BtSend);
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_TRUE(dialog.FormPart->IsActiveSelf());
    // Reason and note are still as the player left them, so another try needs no retyping.
    EXPECT_EQ(dialog.Reason(), ReportReason::Unclear);
    EXPECT_EQ(dialog.NoteInput->text, "two lines say the same");
    EXPECT_FALSE(dialog.Sent());
    auto& tip = Dialog<TipsFloatDialog>();
    EXPECT_TRUE(tip.IsShown());
    // The fixture's own reports stayed untouched, which shows that the dialog really used nowhere.
    EXPECT_FALSE(FileSystem::Exists(reports.File()));
}

TEST_F(ReportDialogTest, WhatWaitsForTheDialogRunsOnceItCloses) {
    auto& dialog = Dialog<ReportQuestionDialog>();
    int ran = 0;
    // The dialog has not been shown yet, so the call runs at once, inside WhenClosed.
    dialog.WhenClosed([&] { ++ran; });
    EXPECT_EQ(ran, 1) << "a closed dialog holds nothing up";
    dialog.Show(Sample());
    Run(0.5f);
    dialog.WhenClosed([&] { ++ran; });
    // The dialog is open now, so the second call is held back and the count stays at 1.
    EXPECT_EQ(ran, 1);
    Tap(dialog.BtClose);
    EXPECT_EQ(ran, 2);
    dialog.Show(Sample());
    // A second opening and closing. Had the call been kept after its first run, the count would
    // now reach 3.
    dialog.Hide();
    EXPECT_EQ(ran, 2) << "each waiting call runs once";
}

}  // namespace
}  // namespace manna
