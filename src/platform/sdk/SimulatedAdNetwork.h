#pragma once
// A stand-in for a mobile ads SDK on desktops, in headless runs and in tests. It behaves like one:
//   - an ad loads after `loadDelay` seconds, or fails ("No fill") as the fill setting says;
//   - the banner is a bar at the bottom of the screen while it is shown and loaded;
//   - an interstitial covers the screen and can be closed after `interstitialMinSeconds`;
//   - a rewarded ad counts down `rewardedSeconds` and grants the reward only when the countdown ends;
//     closing it earlier closes it without the reward;
//   - events are delivered on the network's own worker thread (or, when asked, on the main thread).
// Its time is the frame's unscaled time (a paused game still counts down, as on a phone), so a headless
// run on the virtual clock repeats exactly; and every event handed to the worker in one frame has been
// delivered before the next frame's input phase ends, for the same reason.
//
// Fill: Always (every load and show succeeds), Never (every load fails), Flaky (each load, and each
// rewarded show, fails with probability `failureChance`, drawn from a stream seeded with `seed`, in the
// order the loads complete).
//
// The overlays are interface objects on their own canvas (sort order kSortOrder) built once at
// construction; a covering ad blocks the pointer from the game, and takes the back key, which closes it
// as the close button would (an interstitial only once it may be closed). The player closes an ad with
// its close button or the back key; tests may call CloseShownAd / ClickShownAd, which do the same.
//
// Threads: the AdNetwork calls as AdNetwork.h says; everything else here on the main thread.

#include <memory>
#include <string>

#include "platform/scene/System.h"
#include "platform/sdk/AdNetwork.h"

namespace platform {

class Object;
class Scene;
class Text;

struct SimulatedAdSettings {
    enum class Fill { Always, Never, Flaky };
    Fill fill = Fill::Always;
    double failureChance = 0.5;           ///< Flaky only. [Limit: 0..1]
    double loadDelay = 1.0;               ///< seconds. [Limit: >= 1/1000: a failed load is retried at once]
    double interstitialMinSeconds = 2.0;  ///< before the close button appears
    double rewardedSeconds = 5.0;         ///< the countdown to the reward
    bool eventsOnWorkerThread = true;     ///< false: events are delivered on the main thread, in Animate
    unsigned seed = 0;
};

/// "always", "never" or "flaky" (any case); false for anything else.
bool ParseFill(const std::string& text, SimulatedAdSettings::Fill& fill);

class SimulatedAdNetwork : public AdNetwork, public System {
public:
    static constexpr int kSortOrder = 30000;

    SimulatedAdNetwork(Scene& scene, SimulatedAdSettings settings);
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    // AdNetwork
    void Initialize(const std::string& appId) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;

    // System
    void AfterInput() override;
    void Animate() override;

    enum class Showing { None, Interstitial, Rewarded };
    /// What covers the screen now.
    Showing showing() const;
    /// The close button: closes an interstitial once it may be closed, a rewarded ad at any time (without
    /// the reward before the countdown ends). False when nothing could be closed.
    bool CloseShownAd();
    /// A tap on the ad itself: the player leaves for the advertiser (interstitial only). False when no
    /// interstitial shows.
    bool ClickShownAd();
    /// Seconds left on the rewarded countdown (0 when none shows or it has ended).
    double rewardedSecondsLeft() const;
    bool bannerVisible() const;
    bool initialized() const;
    /// How many ads of each kind were shown (opened) so far.
    int interstitialsShown() const;
    int rewardedShown() const;
    /// Loads that completed, and those of them that failed.
    int loadsCompleted() const;
    int loadsFailed() const;
    /// Blocks until every event handed over so far has been delivered (the frame loop does this itself).
    void WaitForEvents();

private:
    struct Core;
    template <typename Interface, typename Events>
    class Ad;
    template <typename Interface, typename Events>
    class CoveringAd;
    class Banner;
    class Interstitial;
    class Rewarded;

    void BuildOverlays();
    void UpdateOverlays();

    Scene& scene_;
    std::shared_ptr<Core> core_;
    Object* banner_ = nullptr;
    Object* interstitial_ = nullptr;
    Object* interstitialClose_ = nullptr;
    Text* interstitialCaption_ = nullptr;
    Object* rewarded_ = nullptr;
    Text* rewardedCaption_ = nullptr;
};

}  // namespace platform
