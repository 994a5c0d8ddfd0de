// The ads manager driven through the simulated ad network, in the real frame loop: with the network's
// events on its worker thread and on the main thread, and with fill always, never and flaky.

#include <gtest/gtest.h>

#include <thread>

#include "ads/AdsManager.h"
#include "platform/scene/Object.h"
#include "platform/sdk/SimulatedAdNetwork.h"
#include "platform/ui/RectTransform.h"
#include "support/SceneFixture.h"

namespace {

using platform::SimulatedAdNetwork;
using platform::SimulatedAdSettings;
using Fill = SimulatedAdSettings::Fill;
using Showing = SimulatedAdNetwork::Showing;

class AdsManagerTest : public testing_support::SceneFixture, public ::testing::WithParamInterface<bool> {
protected:
    /// A network with a one-second load, and an ads manager that has not started yet.
    void Make(Fill fill = Fill::Always, unsigned seed = 7) {
        SimulatedAdSettings settings;
        settings.fill = fill;
        settings.loadDelay = 1.0;
        settings.eventsOnWorkerThread = GetParam();
        settings.seed = seed;
        network = &scene().AddSystem<SimulatedAdNetwork>(scene(), settings);
        ads = &scene().CreateObject("AdsManager").AddComponent<game::AdsManager>();
        ads->network = network;
        ads->APP_ID_ANDROID = "app";
        ads->BANNER_ANDROID = "banner";
        ads->INTERSTITIAL_ANDROID = "interstitial";
        ads->REWARDED_VIDEO_ANDROID = "rewarded";
    }
    /// Starts the manager and lets every ad load.
    void MakeLoaded(Fill fill = Fill::Always) {
        Make(fill);
        Step();
        RunSeconds(1.1);
    }
    /// Shows the rewarded ad with callbacks that count and note their thread.
    void ShowRewarded() {
        ads->ShowRewardedVideo([this] { ++earned, earnedThread = std::this_thread::get_id(); },
                               [this] { ++cancelled, cancelledThread = std::this_thread::get_id(); });
    }

    SimulatedAdNetwork* network = nullptr;
    game::AdsManager* ads = nullptr;
    int earned = 0, cancelled = 0;
    std::thread::id earnedThread, cancelledThread;
};

TEST_P(AdsManagerTest, EveryThirdReadyInterstitialRequestShowsAndUnreadyOnesDoNotCount) {
    Make();
    Step();
    ads->ShowInterstitial();  // none loaded yet: not counted
    ads->ShowInterstitial();
    RunSeconds(1.1);
    ASSERT_TRUE(ads->IsLoadedInterstitial());
    ads->ShowInterstitial();
    ads->ShowInterstitial();
    Step();
    EXPECT_EQ(network->interstitialsShown(), 0);
    ads->ShowInterstitial();  // the third that found one ready
    Step();
    EXPECT_EQ(network->showing(), Showing::Interstitial);
    EXPECT_EQ(network->interstitialsShown(), 1);

    // It can be closed after two seconds, and then the next one loads.
    RunSeconds(1.5);
    EXPECT_FALSE(network->CloseShownAd());
    RunSeconds(0.6);
    EXPECT_TRUE(network->CloseShownAd());
    Step();
    EXPECT_FALSE(ads->IsLoadedInterstitial());
    RunSeconds(1.1);
    ASSERT_TRUE(ads->IsLoadedInterstitial());
    ads->ShowInterstitial();
    ads->ShowInterstitial();
    Step();
    EXPECT_EQ(network->interstitialsShown(), 1);
    ads->ShowInterstitial();  // the sixth
    Step();
    EXPECT_EQ(network->interstitialsShown(), 2);
}

TEST_P(AdsManagerTest, ARewardedAdWatchedToTheEndRunsTheEarnedCallbackOnceOnTheMainThread) {
    MakeLoaded();
    ASSERT_TRUE(ads->IsRewardedVideoReady());
    ShowRewarded();
    RunSeconds(4.5);
    EXPECT_GT(network->rewardedSecondsLeft(), 0);
    RunSeconds(0.6);
    EXPECT_EQ(network->rewardedSecondsLeft(), 0);
    Step(5);
    EXPECT_EQ(earned + cancelled, 0) << "nothing runs before the ad is closed";
    ASSERT_TRUE(network->CloseShownAd());
    Step(2);
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(earnedThread, std::this_thread::get_id());
    Step(30);
    EXPECT_EQ(earned, 1) << "the earned callback runs once per close";
    // The next rewarded ad has been requested and loads.
    RunSeconds(1.1);
    EXPECT_TRUE(ads->IsRewardedVideoReady());
}

TEST_P(AdsManagerTest, ARewardedAdClosedEarlyRunsTheCancelCallbackOnce) {
    MakeLoaded();
    ShowRewarded();
    RunSeconds(4.8);
    ASSERT_TRUE(network->CloseShownAd());
    Step(2);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(earned, 0);
    EXPECT_EQ(cancelledThread, std::this_thread::get_id());
    RunSeconds(2);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(earned, 0) << "closing early grants nothing, then or later";
}

TEST_P(AdsManagerTest, TheCloseButtonClosesTheAdThroughTheRealPointerPath) {
    MakeLoaded();
    ShowRewarded();
    RunSeconds(5.1);
    Step();
    platform::Object* close = scene().Find("AdRewardedClose");
    ASSERT_NE(close, nullptr);
    const platform::Vec2 at = close->GetComponent<platform::RectTransform>()->screenRect().center();
    input().InjectMouseMove(at);
    input().InjectMouseButton(0, true);
    Step();
    EXPECT_TRUE(input().pointerOverInterface) << "the ad takes the press from the game";
    input().InjectMouseButton(0, false);
    Step(3);
    EXPECT_EQ(network->showing(), Showing::None);
    EXPECT_EQ(earned, 1);
}

TEST_P(AdsManagerTest, ALateRewardStaysSetForTheNextClose) {
    MakeLoaded();
    ShowRewarded();
    Step();
    ads->HandleRewardedOnAdClosed();  // closed before the reward came
    Step();
    EXPECT_EQ(cancelled, 1);
    ads->HandleUserEarnedReward({});  // the reward of the ad already handled
    Step(3);
    EXPECT_EQ(earned, 0) << "a reward alone runs nothing";
    RunSeconds(1.1);
    ShowRewarded();
    Step();
    ads->HandleRewardedOnAdClosed();
    Step();
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(cancelled, 1);
}

TEST_P(AdsManagerTest, ShowingARewardedAdBeforeOneExistsStoresNothing) {
    Make();
    ShowRewarded();  // before Start: no rewarded ad object yet
    Step();
    ads->HandleRewardedOnAdClosed();
    Step(3);
    EXPECT_EQ(earned + cancelled, 0);
}

TEST_P(AdsManagerTest, BannerCallsBeforeStartDoNothingAndTheBannerStaysHiddenUntilAsked) {
    Make();
    ads->ShowBanner();  // not started: no banner exists
    Step();
    RunSeconds(1.1);
    EXPECT_FALSE(network->bannerVisible());
    EXPECT_EQ(scene().Find("AdBanner"), nullptr);
    ads->ShowBanner();
    Step();
    EXPECT_TRUE(network->bannerVisible());
    EXPECT_NE(scene().Find("AdBanner"), nullptr);
    ads->HideBanner();
    Step();
    EXPECT_FALSE(network->bannerVisible());
    EXPECT_EQ(scene().Find("AdBanner"), nullptr);
}

TEST_P(AdsManagerTest, WithNoFillNothingShowsAndOnlyTheRewardedAdIsRequestedAgain) {
    MakeLoaded(Fill::Never);
    EXPECT_EQ(network->loadsFailed(), 3);  // banner, interstitial, rewarded
    RunSeconds(3.05);
    EXPECT_EQ(network->loadsFailed(), 6)
        << "only the rewarded ad is asked for again, at once after each failure";
    for (int i = 0; i < 6; ++i) ads->ShowInterstitial();
    ads->ShowBanner();
    EXPECT_FALSE(ads->IsRewardedVideoReady());
    ShowRewarded();  // fails to show: no flag, no callback
    Step(5);
    EXPECT_EQ(network->interstitialsShown() + network->rewardedShown(), 0);
    EXPECT_FALSE(network->bannerVisible());
    EXPECT_EQ(earned + cancelled, 0);
}

TEST_P(AdsManagerTest, FlakyFillFailsSomeLoadsTheSameWayForTheSameSeed) {
    auto run = [&](unsigned seed) {
        ResetScene();
        Make(Fill::Flaky, seed);
        std::string readiness;
        for (int i = 0; i < 40 * 30; ++i) {
            Step();
            if (i % 15 == 0) readiness += ads->IsRewardedVideoReady() ? 'R' : '-';
            if (ads->IsRewardedVideoReady()) {
                ShowRewarded();  // may fail to show; then it is loaded again
                Step();
                network->CloseShownAd();
            }
        }
        return std::make_tuple(readiness, network->loadsCompleted(), network->loadsFailed(),
                               earned + cancelled);
    };
    const auto first = run(11);
    EXPECT_GT(std::get<2>(first), 0);
    EXPECT_LT(std::get<2>(first), std::get<1>(first));
    EXPECT_GT(std::get<3>(first), 0) << "some rewarded ads showed and closed";
    const int callbacks = std::get<3>(first);
    earned = cancelled = 0;
    const auto again = run(11);
    EXPECT_EQ(first, std::make_tuple(std::get<0>(again), std::get<1>(again), std::get<2>(again), callbacks));
}

TEST_P(AdsManagerTest, DestroyingTheManagerWhileEventsAreOnTheirWayIsSafe) {
    MakeLoaded();
    ShowRewarded();
    ads->ShowInterstitial();
    ads->ShowInterstitial();
    ads->ShowInterstitial();
    network->CloseShownAd();             // closes the rewarded ad: its events are on their way
    scene().Destroy(ads->gameObject());  // gone at the end of the next frame
    Step();
    const int ran = earned + cancelled;
    Step(60);  // the next rewarded ad's load completes for a manager that is gone
    EXPECT_EQ(earned + cancelled, ran);
    EXPECT_LE(ran, 1);
}

INSTANTIATE_TEST_SUITE_P(Events, AdsManagerTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "OnWorkerThread" : "OnMainThread"; });

}  // namespace
