/*
 * Drives the promotion dialog and its home button through taps and stepped frames, then reads back
 * node states, texts and opened addresses. A test sets the list, adds cached pictures with a
 * matching stored version when banners should be ready at once, and starts a manager with Home().
 * LoadSpreader(), or the home entry's refresh, then reads the list. Downloads are answered by
 * fakeHttp while Run() steps frames, and the callback set in Home() passes late banners on to the
 * feature.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/SpreadWorld.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "game/content/SpreadDialog.h"
#include "game/content/SpreadFeature.h"
#include "game/core/TipsDialog.h"

namespace manna::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The dialog and the home button over banners in the cache (ready at once) or on the way
// (from a client the test answers).
class SpreadDialogTest : public SpreadWorld {
protected:
    SpreadDialogTest() { Load("Plain"); }

    // Three games whose pictures the version before left in the cache.
    void CacheThree() {
        Cache(1, Picture(560, 280));
        Cache(2, Picture(700, 100));
        Cache(3, Picture(300, 300));
        // The stored version has to equal the list's 5, or the cached pictures would be downloaded
        // again; no handler is set on fakeHttp for the tests that use this.
        store.SetInt("SpreaderCfgVer", 5);
        SetList(5, {Game(1, "https://a.test/1.png", "https://games.test/one"),
                    Game(2, "https://a.test/2.png", "https://games.test/two"),
                    Game(3, "https://a.test/3.png", "market://details?id=three")});
    }
    // Starts a manager as a new process would. The one before is destroyed, so a reference from an
    // earlier call must not be used afterwards. The callback sits on the manager and has to be set
    // again for each new one.
    SpreadManager& Home() {
        SpreadManager& spread = StartManager(fakeHttp);
        spread.onBannerAdded = [&spread] { SpreadFeature::OnBannerAdded(spread); };
        return spread;
    }
    // Tests the state in the hierarchy, so a button under a hidden parent is left out even if it
    // is active itself.
    std::vector<Button*> VisibleItems(const SpreadDialog& dialog) const {
        std::vector<Button*> shown;
        for (Button* item : dialog.ItemList) {
            if (item->GetNode()->IsActiveInHierarchy()) {
                shown.push_back(item);
            }
        }
        return shown;
    }
};

TEST_F(SpreadDialogTest, OpeningTwiceMakesTheButtonsOnceAndEachTapOpensItsPageOnce) {
    CacheThree();
    Home().LoadSpreader();
    auto& dialog = Dialog<SpreadDialog>();
    dialog.ShowDialog();
    Run(1.0f);
    EXPECT_EQ(dialog.TitleText->text, "More Games");
    ASSERT_EQ(dialog.ItemList.size(), 3u);
    EXPECT_FALSE(dialog.EmptyPart->IsActiveInHierarchy());
    // A copy of the pointers: finding the same ones after reopening proves that the buttons were
    // reused, not rebuilt.
    const std::vector<Button*> made = dialog.ItemList;
    // In list order, top to bottom, each as high as its picture's proportions ask.
    std::vector<std::string> sprites;
    for (Button* item : made) {
        sprites.push_back(item->GetNode()->Get<Image>()->sprite);
    }
    EXPECT_THAT(sprites, ElementsAre("spread:1", "spread:2", "spread:3"));
    EXPECT_GT(made[0]->GetNode()->position.y, made[1]->GetNode()->position.y);
    EXPECT_GT(made[1]->GetNode()->position.y, made[2]->GetNode()->position.y);
    // At a width of 560, the 560 x 280 picture gives 280. There 700 x 100 would give 80 and is
    // raised to the minimum, and 300 x 300 would give 560 and is cut to the maximum.
    EXPECT_FLOAT_EQ(made[0]->GetNode()->size.y, 280.0f);
    EXPECT_FLOAT_EQ(made[1]->GetNode()->size.y, SpreadDialog::kItemMinHeight);
    EXPECT_FLOAT_EQ(made[2]->GetNode()->size.y, SpreadDialog::kItemMaxHeight);

    for (Button* item : made) {
        Tap(item);
        Run(0.1f);
    }
    EXPECT_THAT(OpenedUrls(), ElementsAre("https://games.test/one", "https://games.test/two",
                                          "market://details?id=three"));

    Tap(dialog.BtClose);
    Run(0.5f);
    EXPECT_FALSE(dialog.IsShown());
    dialog.ShowDialog();
    Run(1.0f);
    EXPECT_EQ(dialog.ItemList, made);
    EXPECT_EQ(VisibleItems(dialog).size(), 3u);
    // BtItem and the three made from it.
    EXPECT_EQ(dialog.Content->Children().size(), 4u);

    // The three are taller than the view: scrolled down, the list stays there while banners
    // are laid out again (one arrived) and opens at the top next time.
    ASSERT_GT(dialog.ItemView->MaxOffset().y, 0.0f);
    dialog.ItemView->SetNormalizedY(1.0f);
    const float scrolled = dialog.ItemView->contentOffset.y;
    dialog.ShowItems();
    EXPECT_FLOAT_EQ(dialog.ItemView->contentOffset.y, scrolled);
    Tap(dialog.BtClose);
    Run(0.5f);
    dialog.ShowDialog();
    Run(1.0f);
    EXPECT_FLOAT_EQ(dialog.ItemView->contentOffset.y, 0.0f);
    // Three pages were opened before, so one more makes four. A tap handler added again on
    // reopening would open the page more than once and push the count past that.
    Tap(made[1]);
    Run(0.1f);
    EXPECT_EQ(OpenedUrls().size(), 4u);
    EXPECT_EQ(OpenedUrls().back(), "https://games.test/two");
}

// A page the system cannot open is named in a message instead; the dialog stays usable.
TEST_F(SpreadDialogTest, APageThatDoesNotOpenIsShownAsAnAddress) {
    CacheThree();
    Home().LoadSpreader();
    auto& dialog = Dialog<SpreadDialog>();
    dialog.ShowDialog();
    Run(1.0f);
    // The failing opener still records the address it was asked for, so the single entry below
    // means one attempt and no retry.
    opener.fail = true;
    Tap(dialog.ItemList[0]);
    Run(1.0f);
    auto& tips = Dialog<TipsDialog>();
    EXPECT_TRUE(tips.IsShown());
    EXPECT_THAT(tips.TextTips->text, HasSubstr("https://games.test/one"));
    EXPECT_EQ(OpenedUrls().size(), 1u);
    EXPECT_TRUE(dialog.IsShown());
}

TEST_F(SpreadDialogTest, WithoutBannersTheDialogSaysSoAndTakesThemAsTheyArrive) {
    Home().LoadSpreader();
    auto& dialog = Dialog<SpreadDialog>();
    dialog.ShowDialog();
    Run(1.0f);
    EXPECT_THAT(VisibleItems(dialog), IsEmpty());
    EXPECT_TRUE(dialog.EmptyPart->IsActiveInHierarchy());
    EXPECT_EQ(dialog.EmptyText->text, "No other games to show right now. Please look again later!");
    Tap(dialog.BtClose);
    Run(0.5f);

    // A new list: its picture is on the way while the dialog opens.
    const std::string picture = Picture(560, 200);
    // The handler holds the picture by reference, so the string must outlive the last request,
    // which is answered in the Run() below.
    fakeHttp.SetHandler([&picture](const HttpRequest&) {
        HttpResponse response;
        response.ok = true;
        response.status = 200;
        response.body = picture;
        return response;
    });
    SetList(6, {Game(4, "https://a.test/4.png", "https://games.test/four")});
    // This manager replaces the empty one while the dialog object stays the same, so the dialog
    // has to show the new manager's banners.
    SpreadManager& spread = Home();
    spread.LoadSpreader();
    dialog.ShowDialog();
    // Checked before any frame runs: the download is still pending, so the empty part shows the
    // loading text instead of the one for no games.
    EXPECT_EQ(dialog.EmptyText->text, "Loading more games...");
    Run(0.5f);
    EXPECT_EQ(spread.PendingDownloads(), 0);
    EXPECT_EQ(VisibleItems(dialog).size(), 1u);
    EXPECT_FALSE(dialog.EmptyPart->IsActiveInHierarchy());
}

// The home screen's button: shown only while a banner is ready; its refresh (each time the
// home view shows) loads the list.
TEST_F(SpreadDialogTest, TheHomeButtonShowsOnlyWhileABannerIsReady) {
    // Builds the button inactive, so it can only become visible through the feature's own code.
    // The scene owns the node; the returned pointer is good until the case destroys it.
    auto homeButton = [this] {
        auto button = std::make_unique<Node>(SpreadFeature::kButton);
        button->Add<Button>();
        button->SetActive(false);
        button->AddChild(std::make_unique<Node>(SpreadFeature::kButtonLabel)).Add<Text>();
        return &Scene().AddChild(std::move(button));
    };
    struct Case {
        const char* what;
        bool cached;
        bool served;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"no list", false, false, false},
        {"every picture cached", true, false, true},
        {"a picture downloaded", false, true, true},
        {"a download that fails", false, false, false},
    };
    // Goes up with each list so that a picture cached by an earlier case doesn't count. The cached
    // case stores 11 for list 11; the next list is 12, so 9.png is fetched again although the file
    // exists.
    int version = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The entries outlive a single case, and the old one was registered with the manager that
        // Home() is about to destroy, so they are cleared first.
        HomeEntries::Clear();
        SpreadManager& spread = Home();
        SpreadFeature::RegisterHomeEntry(spread);
        const HomeEntries::Entry* entry = HomeEntries::Find(SpreadFeature::kButton);
        ASSERT_TRUE(entry);
        if (std::string(c.what) != "no list") {
            ++version;
            if (c.cached) {
                Cache(9, Picture(560, 200));
                store.SetInt("SpreaderCfgVer", version);
            }
            SetList(version, {Game(9, "https://a.test/9.png", "https://games.test/nine")});
        }
        const std::string picture = Picture(560, 200);
        fakeHttp.SetHandler([&](const HttpRequest&) {
            HttpResponse response;
            response.ok = c.served;
            response.body = c.served ? picture : "";
            return response;
        });
        Node* button = homeButton();
        // False even with a cached picture: registering the entry loads nothing, and the list is
        // read only in refresh.
        EXPECT_FALSE(entry->shown());
        entry->refresh(*button);
        EXPECT_EQ(button->Find(SpreadFeature::kButtonLabel)->Get<Text>()->text, "More Games");
        // A download ends after refresh has returned, so the button has to turn active during
        // these frames.
        Run(0.2f);
        EXPECT_EQ(button->IsActiveInHierarchy(), c.shown);
        EXPECT_EQ(entry->shown(), c.shown);
        button->Destroy();
        Run(0.1f);
    }
}

}  // namespace
}  // namespace manna::gametest
