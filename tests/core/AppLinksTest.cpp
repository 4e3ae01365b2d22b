#include "game/core/AppLinks.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/EventJournal.h"
#include "platform/FakeClock.h"
#include "platform/JournalUrlOpener.h"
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
    if (!text.empty() && text.back() == '\n') {
        lines.push_back("");
    }
    return lines;
}

TEST(AppLinksTest, FeedbackBodyHasTheStudiosLinesInOrder) {
    AppLinks::AppInfo info{"1.0.5", "Android", "app.manna.bibletrivia", "Pixel"};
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
    EXPECT_EQ(mail.rfind("mailto:help%2Bgames@studio.example?subject=PLAYER_FEEDBACK&body=", 0), 0u)
        << mail;
    // The body can neither add query keys nor break the line.
    EXPECT_NE(mail.find("%0A%0A%0A%2A%2A%2A"), std::string::npos) << mail;
    EXPECT_NE(mail.find("My%20PC%26co"), std::string::npos) << mail;
    EXPECT_EQ(mail.find(' '), std::string::npos);
    EXPECT_EQ(mail.find('\n'), std::string::npos);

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
    JournalUrlOpener opener(journal, clock);
    LogCapture logs;
    for (const Case& c : cases) {
        EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.allowed) << c.url;
        journal.Clear();
        EXPECT_EQ(opener.Open(c.url), c.allowed) << c.url;
        ASSERT_EQ(journal.Entries().size(), c.allowed ? 1u : 0u) << c.url;
        if (c.allowed) {
            EXPECT_EQ(journal.Entries()[0].name, "open-url");
            EXPECT_EQ(journal.Entries()[0].params["url"], c.url);
        }
    }
}

}  // namespace
}  // namespace manna
