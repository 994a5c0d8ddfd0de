#pragma once
// The one component that talks to the mobile ads SDK: it keeps a banner, an interstitial and a rewarded
// ad loaded, shows the banner on request, shows an interstitial on every third request that finds one
// ready, and shows a rewarded ad with an earned and a cancelled callback.
//
// The SDK's events may arrive on its own thread. Their handlers only set one of the two flags, write a
// log line, or create and load the next ad; the caller's callbacks run on the main thread in Update,
// the first frame after the rewarded ad closed.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/scene/Component.h"
#include "platform/sdk/AdNetwork.h"

namespace game {

class AdsManager : public platform::Component {
private:
    std::shared_ptr<platform::BannerView> bannerView;
    std::shared_ptr<platform::InterstitialAd> interstitial;
    std::shared_ptr<platform::RewardedAd> rewardedVideo;

public:
    std::string APP_ID_ANDROID;
    std::string BANNER_ANDROID;
    std::string INTERSTITIAL_ANDROID;
    std::string REWARDED_VIDEO_ANDROID;
    std::string APP_ID_IOS;  ///< not read on this platform
    std::string BANNER_IOS;
    std::string INTERSTITIAL_IOS;
    std::string REWARDED_VIDEO_IOS;

    /// The ads SDK, set by the scene. Without one the manager does nothing (one log line at start).
    platform::AdNetwork* network = nullptr;

private:
    std::function<void()> actionEarnReward;
    std::function<void()> actionCancelReward;
    int intCount = 0;
    // Written by the SDK's thread, read and cleared by the frame loop.
    std::atomic<bool> claimRewarded{false};
    std::atomic<bool> closeRewarded{false};
    std::atomic<bool> rewardedNoFill{false};
    std::atomic<bool> rewardedShowFailed{false};

public:
    void Start() override;
    /// The per-frame check: turns a rewarded close into exactly one of the two callbacks.
    void Update() override;
    void OnDestroy() override;

    void ShowBanner();
    void HideBanner();
    void RequestInterstitial();
    /// Counts the requests that find an interstitial loaded; the 3rd, 6th, 9th ... shows it.
    void ShowInterstitial();
    bool IsLoadedInterstitial();
    void RequestRewardedVideo();
    bool IsRewardedVideoReady();
    /// The latest rewarded ad failed to load or to show: none is coming soon (the next one is already
    /// being asked for). False while one is loading, and once one has loaded.
    bool IsRewardedVideoNoFill() const { return rewardedNoFill.load(); }
    /// The latest ShowRewardedVideo failed to show the ad: neither of its callbacks will run.
    bool HasRewardedShowFailed() const { return rewardedShowFailed.load(); }
    /// With a rewarded ad object: stores the two callbacks and shows it. Without one: nothing.
    void ShowRewardedVideo(std::function<void()> earned, std::function<void()> cancelled);

    // SDK event handlers: safe on any thread.
    void HandleOnBannerAdLoaded();
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnInterstitialAdClosed();
    void HandleOnAdLeavingApplication();
    void HandleUserEarnedReward(const platform::Reward& reward);
    void HandleRewardedOnAdClosed();
    void HandleRewardedOnAdFailedToLoad(const std::string& message);
    void HandleRewardedOnAdFailedToShow(const std::string& message);

private:
    void RequestBanner();
    std::shared_ptr<platform::InterstitialAd> CurrentInterstitial();
    std::shared_ptr<platform::RewardedAd> CurrentRewarded();
    /// An SDK is there and OnDestroy has not begun: a new ad may be asked for.
    bool MayRequest();
    /// Subscribes `next`, makes it the ad in `slot` and loads it; unsubscribes it instead once OnDestroy
    /// has begun.
    template <typename Ad, typename Events>
    void Replace(std::shared_ptr<Ad>& slot, std::shared_ptr<Ad> next, Events events);

    // The ad objects are replaced from the SDK's thread while the frame loop reads them.
    mutable std::mutex adsLock;
    bool shuttingDown = false;  ///< under adsLock: no new ads once OnDestroy began
};

}  // namespace game
