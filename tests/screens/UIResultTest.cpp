// The result screen: the rating from the penalty count, what is stored and what never goes down, the
// rewarded video worth three stars, the banner after three stars, and the way on to the stage select.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/ScreensFixture.h"
#include "screens/StarPop.h"
#include "screens/StarRating.h"
#include "screens/UIGameplay.h"
#include "screens/UIResult.h"
#include "screens/UIStageSelect.h"

namespace {

using game::UIManager;
using platform::Object;

class Result : public screens_testing::ScreensFixture {
protected:
    void BootWithAds() {
        Boot(true);
        result = ui->resultComponent();
        ASSERT_TRUE(
            RunUntil([this] { return ads->IsRewardedVideoReady() && ads->IsLoadedInterstitial(); }, 3));
    }
    /// The end of a stage as the stage cycle brings it: play with `count` penalties, third train done.
    void Clear(int stageIndex, int count) {
        stages->currStage = stageIndex;
        ui->UIState(UIManager::kGameplay);
        ui->uiGameplay->undoCount = count;
        json->train = 3;
        ClearSounds();
        ui->SaveStar();
    }
    int StarsShown() const {
        int n = 0;
        for (Object* s : result->starRes) n += s->activeSelf() ? 1 : 0;
        return n;
    }
    bool OfferShown() const {
        return result->watchAds->gameObject().activeSelf() && result->watchAdsText->gameObject().activeSelf();
    }
    game::UIResult* result = nullptr;
};

TEST_F(Result, RatesThePenaltyCountAndStoresTheRating) {
    BootWithAds();
    struct Case {
        std::vector<int> thresholds;
        int count, stars;
    };
    const Case cases[] = {
        {{1, 2, 3}, 0, 3},
        {{1, 2, 3}, 1, 3},
        {{1, 2, 3}, 2, 2},
        {{1, 2, 3}, 3, 1},
        {{1, 2, 3}, 9, 1},
        // Thresholds that skip numbers: 2 is two stars here while the HUD still shows three, and a
        // count between t1 and t2 is two stars, as the HUD shows it then.
        {{1, 3, 5}, 2, 2},
        {{1, 3, 5}, 4, 2},
        {{1, 3, 5}, 5, 1},
    };
    const int sound[] = {game::AudioManager::kClick, game::AudioManager::kOneStar,
                         game::AudioManager::kTwoStars, game::AudioManager::kThreeStars};
    int stage = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "thresholds " << c.thresholds[1] << "," << c.thresholds[2] << " count " << c.count);
        SetThresholds(c.thresholds);
        Clear(stage, c.count);
        EXPECT_EQ(State(), UIManager::kResult);
        EXPECT_EQ(StarsShown(), c.stars);
        EXPECT_EQ(Stored("Level" + std::to_string(stage + 1)), c.stars);
        EXPECT_EQ(Sounds(),
                  (std::vector<std::string>{Sfx(sound[c.stars]), Sfx(game::AudioManager::kFanfare)}))
            << "the star sound, then the screen's";
        EXPECT_EQ(OfferShown(), c.stars < 3) << "a rewarded video is ready";
        EXPECT_EQ(result->levelCleared->text, "Stage " + std::to_string(stage + 1));
        EXPECT_EQ(ui->UndoCount(), 0) << "the HUD reset when it closed";
        ++stage;
    }
    EXPECT_EQ(game::StarRating::Rate(4, {1, 3, 5}), 2);
}

// The stars pop in one after another, each with its own chime as it lands; a lower rating lands fewer.
TEST_F(Result, EachStarChimesAsItLands) {
    BootWithAds();
    const auto chimes = [this] {
        const std::vector<std::string> sounds = Sounds();
        return std::count(sounds.begin(), sounds.end(), Sfx(game::AudioManager::kSoftChime));
    };
    const auto delayOf = [this](int k) {
        return result->starRes[static_cast<size_t>(k)]->GetComponent<game::StarPop>()->delay;
    };
    Clear(0, 0);
    ASSERT_EQ(StarsShown(), 3);
    EXPECT_EQ(chimes(), 0) << "no star has landed yet";
    for (int k = 0; k < 3; ++k) {
        RunSeconds(delayOf(k) - (k == 0 ? 0 : delayOf(k - 1)) + 0.05);
        EXPECT_EQ(chimes(), k + 1) << "star " << k + 1;
    }
    RunSeconds(1);
    EXPECT_EQ(chimes(), 3) << "one chime a star";

    Clear(1, 9);
    ASSERT_EQ(StarsShown(), 1);
    RunSeconds(delayOf(2) + 0.5);
    EXPECT_EQ(chimes(), 1);
}

TEST_F(Result, ProgressGrowsOnlyInOrderAndABestRatingIsNeverLowered) {
    BootWithAds();
    Clear(0, 2);  // first clear of stage 1, two stars
    EXPECT_EQ(Stored("LevelClear"), 1);
    EXPECT_EQ(Stored("Level1"), 2);

    Clear(0, 3);  // a worse replay: shown, not stored
    EXPECT_EQ(StarsShown(), 1);
    EXPECT_EQ(Stored("Level1"), 2);
    EXPECT_EQ(Stored("LevelClear"), 1);

    Clear(0, 0);  // a better one is
    EXPECT_EQ(Stored("Level1"), 3);

    store.SetInt("LevelClear", 7);
    Clear(2, 1);  // stage 3 again
    EXPECT_EQ(Stored("LevelClear"), 7);
    EXPECT_EQ(Stored("Level3"), 3);

    Clear(7, 1);  // stage 8 is the next to clear
    EXPECT_EQ(Stored("LevelClear"), 8);
}

TEST_F(Result, TheRewardedVideoWatchedToTheEndRaisesTheStageToThreeStars) {
    BootWithAds();
    Clear(0, 3);
    ASSERT_TRUE(OfferShown());
    Tap(result->watchAds);
    ASSERT_EQ(network->showing(), platform::SimulatedAdNetwork::Showing::Rewarded);
    RunSeconds(1.1);  // the whole countdown
    ClearSounds();
    ASSERT_TRUE(network->CloseShownAd());
    Step(2);
    EXPECT_EQ(StarsShown(), 3);
    EXPECT_EQ(Sounds(), std::vector<std::string>{Sfx(game::AudioManager::kThreeStars)});
    EXPECT_EQ(Stored("Level1"), 3);
    EXPECT_FALSE(OfferShown());
    EXPECT_EQ(State(), UIManager::kResult);
}

TEST_F(Result, ARewardedVideoClosedEarlyOnlyHidesTheOffer) {
    BootWithAds();
    Clear(4, 2);
    ASSERT_TRUE(OfferShown());
    Tap(result->watchAds);
    RunSeconds(0.3);
    ASSERT_TRUE(network->CloseShownAd());
    Step(2);
    EXPECT_FALSE(OfferShown());
    EXPECT_EQ(StarsShown(), 2);
    EXPECT_EQ(Stored("Level5"), 2);
}

TEST_F(Result, NoOfferWithoutAReadyVideo) {
    adSettings.fill = platform::SimulatedAdSettings::Fill::Never;
    Boot(true);
    result = ui->resultComponent();
    RunSeconds(0.5);
    Clear(0, 3);
    EXPECT_EQ(StarsShown(), 1);
    EXPECT_FALSE(OfferShown());
}

TEST_F(Result, ThreeStarsShowTheBannerUntilNext) {
    BootWithAds();
    ASSERT_TRUE(RunUntil(
        [this] {
            ads->ShowBanner();
            bool up = network->bannerVisible();
            ads->HideBanner();
            return up;
        },
        3))
        << "the banner never loaded";
    Clear(0, 0);
    Step();
    EXPECT_TRUE(network->bannerVisible());
    EXPECT_FALSE(OfferShown());
    Tap(result->next);
    EXPECT_EQ(State(), UIManager::kStageSelect);
    EXPECT_FALSE(network->bannerVisible());

    Clear(1, 2);  // fewer stars: no banner
    Step();
    EXPECT_FALSE(network->bannerVisible());
}

TEST_F(Result, NextAndTheBackKeyLeadToTheStageSelectAndEveryThirdAsksForAnInterstitial) {
    BootWithAds();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        Clear(round - 1, 0);
        Step();
        ClearSounds();
        if (round == 2)
            PressBack();
        else
            Tap(result->next);
        EXPECT_EQ(State(), UIManager::kStageSelect);
        EXPECT_EQ(Sounds(), std::vector<std::string>{Sfx(game::AudioManager::kClick)});
        EXPECT_EQ(network->interstitialsShown(), round == 3 ? 1 : 0);
    }
}

// While an ad covers the screen the back key is the ad's: it closes the ad where the ad can be closed,
// and the screens under it never see it.
TEST_F(Result, TheBackKeyDuringARewardedVideoClosesTheVideoAndStaysOnTheResult) {
    BootWithAds();
    Clear(0, 3);
    Tap(result->watchAds);
    ASSERT_EQ(network->showing(), platform::SimulatedAdNetwork::Showing::Rewarded);
    RunSeconds(0.3);
    PressBack();
    Step();
    EXPECT_EQ(network->showing(), platform::SimulatedAdNetwork::Showing::None) << "the back key closed it";
    EXPECT_EQ(State(), UIManager::kResult);
    EXPECT_FALSE(OfferShown()) << "closed early: the cancel callback ran";
    EXPECT_EQ(Stored("Level1"), 1);

    // The back key now reaches the result screen again, which goes on to the stage select.
    PressBack();
    EXPECT_EQ(State(), UIManager::kStageSelect);
    EXPECT_EQ(ui->uiStage->totalStar->text, "1");
}

TEST_F(Result, TheBackKeyDuringAnInterstitialClosesItOnlyOnceItMayBeClosed) {
    BootWithAds();
    for (int round = 1; round <= 3; ++round) {
        Clear(round - 1, 0);
        Step();
        Tap(result->next);
    }
    ASSERT_EQ(network->showing(), platform::SimulatedAdNetwork::Showing::Interstitial);
    ASSERT_EQ(State(), UIManager::kStageSelect);

    PressBack();  // before its close button shows
    EXPECT_EQ(network->showing(), platform::SimulatedAdNetwork::Showing::Interstitial);
    EXPECT_EQ(State(), UIManager::kStageSelect) << "the stage select under the ad never saw the key";

    RunSeconds(2);
    PressBack();
    EXPECT_EQ(network->showing(), platform::SimulatedAdNetwork::Showing::None);
    EXPECT_EQ(State(), UIManager::kStageSelect);
    PressBack();
    EXPECT_EQ(State(), UIManager::kMainMenu) << "with the ad gone the key is the game's again";
}

// The result says what the count was made of: undos taken (the HUD's own count) and bumps (reported
// through the screen manager); and once the offer has gone, Next moves up into its place.
TEST_F(Result, ShowsTheUndosAndBumpsThatCostStarsAndClosesTheOffersGap) {
    BootWithAds();
    struct Case {
        int undos, bumps;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "No undos, no bumps"},
        {1, 0, "1 undo, 0 bumps"},
        {0, 1, "0 undos, 1 bump"},
        {2, 3, "2 undos, 3 bumps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        stages->currStage = 0;
        ui->UIState(UIManager::kGameplay);
        ui->uiGameplay->undoCount = c.undos;
        for (int b = 0; b < c.bumps; ++b) ui->PlusUndo();
        json->train = 3;
        ui->SaveStar();
        EXPECT_EQ(result->penalties->text, c.text);
    }

    auto top = [](platform::Component* c) {
        return platform::RectTransform::Of(c->gameObject()).screenRect().max.y;
    };
    Clear(0, 3);
    ASSERT_TRUE(OfferShown());
    const platform::UiRect watch = platform::RectTransform::Of(result->watchAds->gameObject()).screenRect();
    const float nextWithOffer = top(result->next);
    Tap(result->watchAds);
    RunSeconds(1.1);
    ASSERT_TRUE(network->CloseShownAd());
    Step(2);
    ASSERT_EQ(StarsShown(), 3);
    EXPECT_GT(top(result->next), nextWithOffer + 200) << "Next rose into the offer's place";
    EXPECT_GE(top(result->next), watch.min.y);
    EXPECT_LT(top(result->next),
              platform::RectTransform::Of(result->penalties->gameObject()).screenRect().min.y)
        << "and stops under the penalty line";

    // The next result with an offer opens the card again.
    ASSERT_TRUE(RunUntil([this] { return ads->IsRewardedVideoReady(); }, 3));
    Clear(1, 3);
    ASSERT_TRUE(OfferShown());
    EXPECT_NEAR(top(result->next), nextWithOffer, 0.5f);
}

}  // namespace
