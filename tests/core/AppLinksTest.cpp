/*
 * Checks how feedback mail and store page addresses are put together, which addresses an opener
 * accepts, and what appears on screen when an opening fails. The address and tip texts are tested
 * as plain strings. The opener test runs a JournalUrlOpener on a fake clock and a main-thread
 * queue, and drains the queue before it reads the ending. The screen test follows the whole path
 * in a GameWorld, from AppLinks::Open over the failed ending to the tip dialog.
 */
#include "game/core/AppLinks.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Text.h"
#include "game/core/TipsDialog.h"
#include "platform/Clock.h"
#include "platform/EventJournal.h"
#include "platform/FakeClock.h"
#include "platform/JournalUrlOpener.h"
#include "platform/MainThreadQueue.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace manna {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    // getline does not report the empty piece after a final newline, so it is added by hand. "a\n"
    // gives {"a", ""} while "a" gives {"a"}, which lets a comparison notice a stray newline at the
    // end.
    if (!text.empty() && text.back() == '\n') {
        lines.push_back("");
    }
    return lines;
}

TEST(AppLinksTest, FeedbackBodyHasTheStudiosLinesInOrder) {
    AppLinks::AppInfo info{"1.0.5", "Android", "app.manna.bibletrivia", "Pixel"};
    // The three empty strings are three newlines in front of the asterisks, the same ones that
    // show up as %0A%0A%0A%2A in the address test. The body must end right after the device name,
    // since a closing newline would add an eleventh element.
    std::vector<std::string> expected = {"",
                                         "",
                                         "",
                                         "*******",
                                         "Please don't delete the important info below!",
                                         "Version:  1.0.5",
                                         "Platform: Android",
                                         "PackageName: app.manna.bibletrivia",
                                         "",
                                         "Sent from my Pixel"};
    EXPECT_EQ(Lines(AppLinks::FeedbackBody(info)), expected);
}

TEST(AppLinksTest, AddressesAreEscapedAbsoluteAddresses) {
    AppLinks::AppInfo info{"1.0", "Linux", "app.x", "My PC&co"};
    std::string mail = AppLinks::FeedbackAddress("help+games@studio.example", info);
    // rfind with position 0 can only match at the very start, so this is a prefix test. The plus
    // in the mailbox must become %2B while the @ stays readable.
    EXPECT_EQ(mail.rfind("mailto:help%2Bgames@studio.example?subject=PLAYER_FEEDBACK&body=", 0), 0u)
        << mail;
    // The body can neither add query keys nor break the line.
    EXPECT_NE(mail.find("%0A%0A%0A%2A%2A%2A"), std::string::npos) << mail;
    // A bare & would end the body key and lose the rest of the device name.
    EXPECT_NE(mail.find("My%20PC%26co"), std::string::npos) << mail;
    EXPECT_EQ(mail.find(' '), std::string::npos);
    EXPECT_EQ(mail.find('\n'), std::string::npos);

    // The separator depends on the base: ? when it has no query yet, & when it already carries
    // one.
    EXPECT_EQ(AppLinks::StorePageAddress("https://store.example/details", "app.x"),
              "https://store.example/details?id=app.x");
    EXPECT_EQ(AppLinks::StorePageAddress("https://store.example/d?hl=en", "app.x"),
              "https://store.example/d?hl=en&id=app.x");
}

TEST(AppLinksTest, OnlyWebStoreAndMailAddressesAreHandedOn) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // A scheme counts in upper case too, but it must be the first thing in the text, have
    // something after it and be followed by no line break.
    const Case cases[] = {
        {"https://store.example/details?id=a", true},
        {"HTTP://example.com", true},
        {"mailto:a@b.example?subject=x", true},
        {"market://details?id=a", true},
        {"file:///etc/passwd", false},
        {"-x https://example.com", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"https://example.com/\nsecond", false},
        {"https:", false},
        {"", false},
    };
    FakeClock clock{DateTime{2026, 12, 23, 9, 0, 0}};
    EventJournal journal{{}};
    MainThreadQueue queue;
    JournalUrlOpener opener(journal, clock, queue);
    LogCapture logs;
    for (const Case& c : cases) {
        EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.allowed) << c.url;
        journal.Clear();
        // Starts empty for each case, so an ending that never arrives fails the comparison instead
        // of passing with the value of the case before.
        std::optional<UrlOpener::Ending> ending;
        opener.Open(c.url, [&](UrlOpener::Ending e) { ending = e; });
        // The callback holds a reference to this round's ending, so it has to run before the loop
        // body is left.
        queue.Drain();
        EXPECT_EQ(ending, c.allowed ? UrlOpener::Ending::Done : UrlOpener::Ending::Failed) << c.url;
        // A refused address still gets its ending, Failed, but leaves no journal entry. The
        // assertion also guards the reads of entry 0 below.
        ASSERT_EQ(journal.Entries().size(), c.allowed ? 1u : 0u) << c.url;
        if (c.allowed) {
            EXPECT_EQ(journal.Entries()[0].name, "open-url");
            EXPECT_EQ(journal.Entries()[0].params["url"], c.url);
        }
    }
}

TEST(AppLinksTest, TheTipNamesTheMailboxOrTheWholeAddress) {
    AppLinks::AppInfo info{"1.0", "Linux", "app.x", "PC"};
    // For mail the tip shows the mailbox decoded, with %2B turned back into a plus and without
    // subject and body.
    EXPECT_EQ(AppLinks::FailedTip(AppLinks::FeedbackAddress("help+games@studio.example", info)),
              "The mail program did not open. Please write to help+games@studio.example");
    EXPECT_EQ(AppLinks::FailedTip("https://store.example/details?id=app.x"),
              "The page did not open. Please visit:\nhttps://store.example/details?id=app.x");
}

// A desktop whose opener fails: the address shows in the message box once the failure
// arrives; an address that opened shows nothing.
class AppLinksScreenTest : public gametest::GameWorld {};

TEST_F(AppLinksScreenTest, AFailedOpeningShowsTheAddressInATip) {
    Load("Plain");
    const std::string url = "https://play.google.com/store/apps/dev?id=manna.studio";
    ASSERT_TRUE(AppLinks::Open(url));
    Run(0.5f);
    EXPECT_EQ(Scene().Find(TipsDialog::kLayout), nullptr) << "opened: no tip";

    opener.fail = true;
    // Open returns true here although the opening will fail; the failure is known only from the
    // later ending.
    ASSERT_TRUE(AppLinks::Open(url));
    EXPECT_EQ(Scene().Find(TipsDialog::kLayout), nullptr) << "the ending comes later";
    Run(0.5f);
    TipsDialog& tips = Dialog<TipsDialog>();
    EXPECT_TRUE(tips.IsShown());
    EXPECT_EQ(tips.TextTips->text, AppLinks::FailedTip(url));
    Tap(tips.BtClose);
    Run(0.5f);
    EXPECT_FALSE(tips.IsShown());
    // The failed address is recorded like the one that opened, and closing the tip does not try
    // again.
    EXPECT_EQ(OpenedUrls(), (std::vector<std::string>{url, url}));
}

}  // namespace
}  // namespace manna
