#pragma once
// The mobile ads SDK as the game sees it: an application id, one banner, interstitials and rewarded
// ads, each with its events. On a phone a vendor's SDK sits behind this; on a desktop the simulated
// network (SimulatedAdNetwork) does.
//
// Threads: Show and Hide are main-thread calls. Initialize, the Create calls, LoadAd and IsLoaded may
// be made on any thread, because a handler typically creates and loads the next ad from inside an
// event. Events may arrive on ANY thread (a vendor SDK and the simulated network both use their own),
// so a handler must do only thread-safe work.
// Subscribe before LoadAd; an event that happens before Subscribe is lost. Unsubscribe waits until a
// handler of that ad which is running on another thread has returned; after it returns no handler of
// that ad runs again. It may be called from inside one of that ad's own handlers. Dropping the last
// reference to an ad unsubscribes it.

#include <functional>
#include <memory>
#include <string>

namespace platform {

/// Targeting options of an ad request; the game asks with none.
struct AdRequest {};

/// A banner's size in density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    /// The SDK's standard banner.
    static constexpr AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

/// What a rewarded ad grants.
struct Reward {
    std::string type;
    double amount = 0;
};

struct BannerEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leavingApplication;
};

struct InterstitialEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leavingApplication;
};

struct RewardedEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void(const std::string& message)> failedToShow;
    std::function<void(const Reward& reward)> earnedReward;
    std::function<void()> closed;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void Subscribe(BannerEvents events) = 0;
    virtual void Unsubscribe() = 0;
    /// Loads an ad into the banner; a banner that is shown appears once loaded.
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void Subscribe(InterstitialEvents events) = 0;
    virtual void Unsubscribe() = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    /// Loaded and not yet shown. Any thread.
    virtual bool IsLoaded() const = 0;
    /// Covers the screen until the player closes it; ignored unless loaded. One show per ad object.
    virtual void Show() = 0;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void Subscribe(RewardedEvents events) = 0;
    virtual void Unsubscribe() = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    /// Loaded and not yet shown. Any thread.
    virtual bool IsLoaded() const = 0;
    /// Plays the ad; failedToShow when it is not loaded or the network cannot show it. One show per ad
    /// object.
    virtual void Show() = 0;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    /// Starts the SDK for this application; the ad objects load only after it.
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) = 0;
};

}  // namespace platform
