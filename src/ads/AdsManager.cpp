/*
 * Keeps one ad of each kind in a slot and replaces the interstitial and rewarded ones as they are
 * used up. Start makes the first requests; later ones come from callers or from the SDK's event
 * handlers, through Replace. Slots are read and written under adsLock, while calls that show, hide
 * or load an ad are made on a shared_ptr outside it. The outcome of a rewarded ad travels through
 * atomic flags from the handlers to Update, which runs the caller's callback. OnDestroy sets
 * shuttingDown, which stops further requests.
 */
#include "ads/AdsManager.h"

#include <utility>

#include "platform/log/Log.h"

namespace game {

void AdsManager::Start() {
    // RequestBanner uses `network` unchecked and relies on this return; the other two requests
    // test it again in MayRequest.
    if (!network) {
        platform::Log::Warn("AdsManager: no ads SDK in the scene; ads are off");
        return;
    }
    network->Initialize(APP_ID_ANDROID);
    RequestBanner();
    RequestInterstitial();
    RequestRewardedVideo();
}

void AdsManager::Update() {
    // The close event is the trigger. A reward that was earned while the ad is still open stays in
    // claimRewarded until the close arrives.
    if (!closeRewarded.load()) return;
    if (claimRewarded.load()) {
        // Either callback may be empty, and calling an empty std::function throws.
        if (actionEarnReward) actionEarnReward();
        claimRewarded = false;
    } else {
        if (actionCancelReward) actionCancelReward();
    }
    closeRewarded = false;
}

void AdsManager::OnDestroy() {
    // Take the ads out under the lock, then unsubscribe outside it: a handler running on the SDK's
    // thread may be waiting for the lock to store the next ad, and Unsubscribe waits for that handler.
    std::shared_ptr<platform::BannerView> banner;
    std::shared_ptr<platform::InterstitialAd> inter;
    std::shared_ptr<platform::RewardedAd> rewarded;
    {
        std::lock_guard hold(adsLock);
        shuttingDown = true;
        // Moving leaves the slots null, so a later show or hide finds no ad and does nothing.
        banner = std::move(bannerView);
        inter = std::move(interstitial);
        rewarded = std::move(rewardedVideo);
    }
    if (banner) banner->Unsubscribe();
    if (inter) inter->Unsubscribe();
    if (rewarded) rewarded->Unsubscribe();
}

void AdsManager::RequestBanner() {
    auto banner =
        network->CreateBanner(BANNER_ANDROID, platform::AdSize::Banner(), platform::AdPosition::Bottom);
    if (!banner) return;
    // Subscribing comes before LoadAd so that no event of the load is missed.
    banner->Subscribe({
        .loaded = [this] { HandleOnBannerAdLoaded(); },
        .failedToLoad = [this](const std::string& message) { HandleOnAdFailedToLoad(message); },
        .opening = [this] { HandleOnAdOpened(); },
        .closed = [this] { HandleOnAdClosed(); },
        .leavingApplication = [this] { HandleOnAdLeavingApplication(); },
    });
    banner->LoadAd(platform::AdRequest{});
    banner->Hide();  // hidden until a screen asks for it
    // The banner is stored last, already hidden; until then ShowBanner and HideBanner find none.
    std::lock_guard hold(adsLock);
    bannerView = std::move(banner);
}

// The copy taken under the lock keeps the banner alive during Show, even if OnDestroy empties the
// slot meanwhile.
void AdsManager::ShowBanner() {
    std::shared_ptr<platform::BannerView> banner;
    {
        std::lock_guard hold(adsLock);
        banner = bannerView;
    }
    if (banner) banner->Show();
}

void AdsManager::HideBanner() {
    std::shared_ptr<platform::BannerView> banner;
    {
        std::lock_guard hold(adsLock);
        banner = bannerView;
    }
    if (banner) banner->Hide();
}

// The answer can be out of date once the lock is released, so Replace checks shuttingDown again
// before it stores an ad.
bool AdsManager::MayRequest() {
    if (!network) return false;
    std::lock_guard hold(adsLock);
    return !shuttingDown;
}

template <typename Ad, typename Events>
void AdsManager::Replace(std::shared_ptr<Ad>& slot, std::shared_ptr<Ad> next, Events events) {
    // With no new ad the slot keeps the one it has.
    if (!next) return;
    next->Subscribe(std::move(events));
    std::shared_ptr<Ad> previous;
    {
        std::lock_guard hold(adsLock);
        // OnDestroy has already emptied the slots by now, so an ad stored here would never be
        // unsubscribed by it.
        if (shuttingDown) {
            next->Unsubscribe();
            return;
        }
        // The old ad moves into `previous`, so that if this was its last reference its destructor
        // runs after the lock is released.
        previous = std::exchange(slot, next);
    }
    // Loading waits until the ad is in its slot and the lock is free. A failed rewarded load
    // requests another ad, which locks adsLock again, and std::mutex is not recursive.
    next->LoadAd(platform::AdRequest{});
    // `previous` is dropped here, outside the lock.
}

void AdsManager::RequestInterstitial() {
    if (!MayRequest()) return;
    Replace(interstitial, network->CreateInterstitial(INTERSTITIAL_ANDROID),
            platform::InterstitialEvents{
                .loaded = [this] { HandleOnAdLoaded(); },
                .failedToLoad = [this](const std::string& message) { HandleOnAdFailedToLoad(message); },
                .opening = [this] { HandleOnAdOpened(); },
                .closed = [this] { HandleOnInterstitialAdClosed(); },
                .leavingApplication = [this] { HandleOnAdLeavingApplication(); },
            });
}

void AdsManager::ShowInterstitial() {
    auto current = CurrentInterstitial();
    if (!current || !current->IsLoaded()) return;
    // Calls that find nothing loaded do not count. For ready, not ready, ready, ready the count
    // goes 1, 1, 2, 3, and the fourth call shows the ad.
    ++intCount;
    if (intCount % 3 == 0) current->Show();
}

bool AdsManager::IsLoadedInterstitial() {
    auto current = CurrentInterstitial();
    return current && current->IsLoaded();
}

void AdsManager::RequestRewardedVideo() {
    if (!MayRequest()) return;
    Replace(
        rewardedVideo, network->CreateRewarded(REWARDED_VIDEO_ANDROID),
        platform::RewardedEvents{
            .loaded =
                [this] {
                    // Only a successful load clears this flag; a new request alone leaves it as it
                    // was.
                    rewardedNoFill = false;
                    HandleOnAdLoaded();
                },
            .failedToLoad = [this](const std::string& message) { HandleRewardedOnAdFailedToLoad(message); },
            .opening = [this] { HandleOnAdOpened(); },
            .failedToShow = [this](const std::string& message) { HandleRewardedOnAdFailedToShow(message); },
            .earnedReward = [this](const platform::Reward& reward) { HandleUserEarnedReward(reward); },
            .closed = [this] { HandleRewardedOnAdClosed(); },
        });
}

bool AdsManager::IsRewardedVideoReady() {
    auto current = CurrentRewarded();
    return current && current->IsLoaded();
}

void AdsManager::ShowRewardedVideo(std::function<void()> earned, std::function<void()> cancelled) {
    auto current = CurrentRewarded();
    if (!current) return;
    // The callbacks are stored before Show, so they are in place when Update sees the close. They
    // replace those of an earlier call.
    actionEarnReward = std::move(earned);
    actionCancelReward = std::move(cancelled);
    // Cleared before Show, so a failure reported during the call is not overwritten.
    rewardedShowFailed = false;
    current->Show();
}

// Returns a shared copy, so the caller's ad stays valid if the SDK's thread replaces the slot.
std::shared_ptr<platform::InterstitialAd> AdsManager::CurrentInterstitial() {
    std::lock_guard hold(adsLock);
    return interstitial;
}

std::shared_ptr<platform::RewardedAd> AdsManager::CurrentRewarded() {
    std::lock_guard hold(adsLock);
    return rewardedVideo;
}

// --- SDK events (any thread) ---

void AdsManager::HandleOnBannerAdLoaded() {}

void AdsManager::HandleOnAdLoaded() { platform::Log::Info("HandleAdLoaded event received"); }

// Serves the banner and the interstitial. It only logs, so a failed load of either is not followed
// by a new request from here.
void AdsManager::HandleOnAdFailedToLoad(const std::string& message) {
    platform::Log::Info("HandleFailedToReceiveAd event received with message: {}", message);
}

void AdsManager::HandleOnAdOpened() { platform::Log::Info("HandleAdOpened event received"); }

void AdsManager::HandleOnAdClosed() { platform::Log::Info("HandleAdClosed event received"); }

void AdsManager::HandleOnInterstitialAdClosed() {
    platform::Log::Info("HandleAdClosed event received");
    // The closed ad is swapped for a fresh one, which starts loading at once.
    RequestInterstitial();
}

void AdsManager::HandleOnAdLeavingApplication() {
    platform::Log::Info("HandleAdLeavingApplication event received");
}

// Records the reward only; the caller's callback waits for Update on the main thread.
void AdsManager::HandleUserEarnedReward(const platform::Reward&) { claimRewarded = true; }

// Update picks the callback from claimRewarded. The new request replaces the ad in the slot but
// leaves the stored callbacks alone.
void AdsManager::HandleRewardedOnAdClosed() {
    closeRewarded = true;
    RequestRewardedVideo();
}

// Set before the next request, whose load clears it: a caller that asks between the two learns that
// the network had nothing, not that an ad is on its way.
void AdsManager::HandleRewardedOnAdFailedToLoad(const std::string&) {
    rewardedNoFill = true;
    RequestRewardedVideo();
}

// closeRewarded stays untouched, which is why Update runs neither callback for an ad that could
// not be shown.
void AdsManager::HandleRewardedOnAdFailedToShow(const std::string&) {
    rewardedNoFill = true;
    rewardedShowFailed = true;
    RequestRewardedVideo();
}

}  // namespace game
