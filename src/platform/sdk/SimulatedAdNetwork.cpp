/*
 * Acts as an ad network inside the game: loads finish after a delay, fill or fail by setting, and
 * ads appear as overlays in the scene. Calls on an ad change state in a shared core and post
 * events; Animate advances the clock, settles loads, grants the reward and refreshes the overlays.
 * Events reach their handlers later through one queue, emptied by a worker thread or by Animate.
 * At most one covering ad is up at a time. Handlers run under their ad's event lock but not under
 * the core's lock, so they may call LoadAd or Show.
 */
#include "platform/sdk/SimulatedAdNetwork.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace platform {

// Matches without regard to case, so "Flaky" reads as flaky. On an unknown name it returns false
// and leaves fill as it was.
bool ParseFill(const std::string& text, SimulatedAdSettings::Fill& fill) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower == "always")
        fill = SimulatedAdSettings::Fill::Always;
    else if (lower == "never")
        fill = SimulatedAdSettings::Fill::Never;
    else if (lower == "flaky")
        fill = SimulatedAdSettings::Fill::Flaky;
    else
        return false;
    return true;
}

namespace {

enum class Kind { Banner, Interstitial, Rewarded };
// An ad goes from Idle to Loading, then to Loaded or Failed; a covering ad goes on from Loaded to
// Showing and then Done. A banner stays Loaded while it is on screen. A new load may start from
// any state but Loading and Showing.
enum class State { Idle, Loading, Loaded, Failed, Showing, Done };
enum class Event { Loaded, FailedToLoad, Opening, Closed, LeavingApplication, FailedToShow, EarnedReward };

}  // namespace

// ------------------------------------------------------------------ the shared state

/// One ad object's part that the network's state refers to. Its events are delivered under eventLock, so
/// Unsubscribe waits for a handler running elsewhere; the lock is recursive so a handler may unsubscribe
/// its own ad.
class AdCore {
public:
    AdCore(Kind kind, std::string unitId) : kind(kind), unitId(std::move(unitId)) {}
    virtual ~AdCore() = default;
    virtual void Dispatch(Event event, const std::string& message) = 0;

    const Kind kind;
    const std::string unitId;
    // Guarded by the network's lock.
    State state = State::Idle;
    double readyAt = 0;
    // What the game last asked for, kept apart from the load state: a banner shown before its load
    // finishes appears once it is Loaded.
    bool visible = false;  // banners

    std::recursive_mutex eventLock;
};

// The network and its ads share this through shared pointers, so an ad the game still holds after
// the network is destroyed has a valid lock and state to use; closing then makes Load do nothing.
struct SimulatedAdNetwork::Core {
    explicit Core(SimulatedAdSettings s) : settings(s), random(s.seed) {
        // Even with a configured delay of 0, a load cannot finish until the clock has moved.
        settings.loadDelay = std::max(settings.loadDelay, 0.001);
        settings.failureChance = std::clamp(settings.failureChance, 0.0, 1.0);
    }

    SimulatedAdSettings settings;
    // Guards the run state below and each ad's state, readyAt and visible. It is not recursive, so
    // code holding it must not call a method that takes it. Where both are needed, an ad's
    // eventLock is taken first.
    mutable std::mutex lock;
    std::condition_variable delivered;
    std::condition_variable queued;

    bool initialized = false;
    bool closing = false;
    // Seconds of ad time, moved on only by Animate; readyAt and shownAt are points on this clock.
    double now = 0;
    Random random;
    std::vector<std::weak_ptr<AdCore>> loading;
    std::vector<std::weak_ptr<AdCore>> banners;
    // The covering ad on screen, or null. The strong reference keeps it alive even when the game
    // drops its own; since the ad also holds the core, it must be reset to break that cycle.
    std::shared_ptr<AdCore> shown;
    double shownAt = 0;
    // Makes the reward a single event for each showing; Rewarded::Show clears it.
    bool rewardGranted = false;
    int interstitialsShown = 0;
    int rewardedShown = 0;
    int loadsCompleted = 0;
    int loadsFailed = 0;

    std::deque<std::function<void()>> queue;  // worker or main-thread deliveries, in order
    // Events queued and events finished. Until closing, the two are equal exactly when no event is
    // waiting or being handled, which is what WaitForEvents tests.
    long handedOver = 0;
    long deliveredCount = 0;
    std::thread worker;

    /// Queues one event of `ad`; lock held. A queued event keeps only a weak reference, so an ad the game
    /// has dropped hears nothing more.
    void Post(const std::shared_ptr<AdCore>& ad, Event event, std::string message = {}) {
        std::weak_ptr<AdCore> weak = ad;
        queue.push_back([weak, event, message = std::move(message)] {
            if (auto target = weak.lock()) target->Dispatch(event, message);
        });
        ++handedOver;
        queued.notify_one();
    }

    // With a chance of 0.5, a draw of 0.3 fails and 0.7 does not. Each call uses up a random
    // number, so an extra call would shift the later results of a seeded run.
    bool Draw() { return random.Range(0.0f, 1.0f) < static_cast<float>(settings.failureChance); }
    bool LoadFails() {
        switch (settings.fill) {
            case SimulatedAdSettings::Fill::Always:
                return false;
            case SimulatedAdSettings::Fill::Never:
                return true;
            case SimulatedAdSettings::Fill::Flaky:
                return Draw();
        }
        return false;
    }

    // Starts a load or, before Initialize, fails it at once. Even that failure goes through the
    // queue, so no handler runs inside LoadAd, and it is not counted in loadsFailed.
    void Load(const std::shared_ptr<AdCore>& ad) {
        std::lock_guard hold(lock);
        // Leaving a loading ad alone also keeps it in the loading list only once. A Loaded ad may
        // load again, but is not ready to show meanwhile.
        if (closing || ad->state == State::Loading || ad->state == State::Showing) return;
        if (!initialized) {
            ad->state = State::Failed;
            Post(ad, Event::FailedToLoad, "Internal error: the ads SDK is not initialised");
            return;
        }
        ad->state = State::Loading;
        // Asked for at 5.0 with a delay of 1.0, the load finishes in the first Animate whose clock
        // reaches 6.0.
        ad->readyAt = now + settings.loadDelay;
        loading.push_back(ad);
    }

    bool IsLoaded(const AdCore& ad) const {
        std::lock_guard hold(lock);
        return ad.state == State::Loaded;
    }

    void RunWorker() {
        std::unique_lock hold(lock);
        for (;;) {
            queued.wait(hold, [&] { return closing || !queue.empty(); });
            // Checked before the queue is read, so events still waiting at shutdown are not run.
            if (closing) return;
            auto next = std::move(queue.front());
            queue.pop_front();
            // The handler runs without the lock, as it may call LoadAd or Show on this thread,
            // which would otherwise deadlock.
            hold.unlock();
            next();
            hold.lock();
            // Counted only after the handler has returned, so WaitForEvents also waits for a
            // handler in progress.
            ++deliveredCount;
            delivered.notify_all();
        }
    }

    /// Main-thread delivery: runs what is queued, outside the lock.
    void DeliverHere() {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard hold(lock);
            // Taking the whole queue fixes this batch: an event posted by a handler goes into the
            // emptied queue and waits for the next Animate.
            batch.swap(queue);
        }
        for (auto& event : batch) event();
        std::lock_guard hold(lock);
        deliveredCount += static_cast<long>(batch.size());
        delivered.notify_all();
    }
};

// ------------------------------------------------------------------ the ad objects

/// Hands an event to its handler, if one is set. Banners and interstitials hear the same five events;
/// the rewarded ad hears no leaving but failing to show and the reward: an event its kind has no handler
/// for is dropped.
template <typename Events>
void DispatchTo(const Events& events, Event event, const std::string& message) {
    auto call = [](const auto& handler, const auto&... args) {
        if (handler) handler(args...);
    };
    switch (event) {
        case Event::Loaded:
            call(events.loaded);
            break;
        case Event::FailedToLoad:
            call(events.failedToLoad, message);
            break;
        case Event::Opening:
            call(events.opening);
            break;
        case Event::Closed:
            call(events.closed);
            break;
        case Event::LeavingApplication:
            // The test is made at compile time: for an events type without this member the call is
            // discarded, where a plain if would not compile.
            if constexpr (requires { events.leavingApplication; }) call(events.leavingApplication);
            break;
        case Event::FailedToShow:
            if constexpr (requires { events.failedToShow; }) call(events.failedToShow, message);
            break;
        case Event::EarnedReward:
            if constexpr (requires { events.earnedReward; }) call(events.earnedReward, Reward{"reward", 1});
            break;
    }
}

/// What the three kinds of ad object do alike: the handlers, under the ad's event lock, and loading
/// through the network's state. Each kind adds how it shows.
template <typename Interface, typename Events>
class SimulatedAdNetwork::Ad : public Interface,
                               public AdCore,
                               public std::enable_shared_from_this<Ad<Interface, Events>> {
public:
    Ad(Kind kind, std::shared_ptr<Core> core, std::string unitId)
        : AdCore(kind, std::move(unitId)), core_(std::move(core)) {}
    // Replaces all handlers at once. Events already queued go to the handlers set when they are
    // delivered, not when they were posted.
    void Subscribe(Events e) override {
        std::lock_guard hold(eventLock);
        events_ = std::move(e);
    }
    void Unsubscribe() override {
        std::lock_guard hold(eventLock);
        events_ = {};
    }
    // The request's contents are ignored. shared_from_this needs the ad to be owned by a shared
    // pointer, as the Create methods ensure.
    void LoadAd(const AdRequest&) override { core_->Load(this->shared_from_this()); }
    void Dispatch(Event event, const std::string& message) override {
        std::lock_guard hold(eventLock);
        DispatchTo(events_, event, message);
    }

protected:
    std::shared_ptr<Core> core_;

private:
    Events events_;
};

/// The two that cover the screen also say whether one is loaded and ready to show.
template <typename Interface, typename Events>
class SimulatedAdNetwork::CoveringAd : public Ad<Interface, Events> {
public:
    using Ad<Interface, Events>::Ad;
    bool IsLoaded() const override { return this->core_->IsLoaded(*this); }
};

class SimulatedAdNetwork::Banner : public Ad<BannerView, BannerEvents> {
public:
    Banner(std::shared_ptr<Core> core, std::string unitId)
        : Ad(Kind::Banner, std::move(core), std::move(unitId)) {}
    void Show() override { SetVisible(true); }
    void Hide() override { SetVisible(false); }

private:
    void SetVisible(bool on) {
        std::lock_guard hold(core_->lock);
        visible = on;
    }
};

class SimulatedAdNetwork::Interstitial : public CoveringAd<InterstitialAd, InterstitialEvents> {
public:
    Interstitial(std::shared_ptr<Core> core, std::string unitId)
        : CoveringAd(Kind::Interstitial, std::move(core), std::move(unitId)) {}
    void Show() override {
        std::lock_guard hold(core_->lock);
        // A refusal posts no event. If another covering ad was the reason, this one stays Loaded
        // for a later try.
        if (state != State::Loaded || core_->shown) return;
        state = State::Showing;
        core_->shown = shared_from_this();
        core_->shownAt = core_->now;
        ++core_->interstitialsShown;
        core_->Post(shared_from_this(), Event::Opening);
    }
};

class SimulatedAdNetwork::Rewarded : public CoveringAd<RewardedAd, RewardedEvents> {
public:
    Rewarded(std::shared_ptr<Core> core, std::string unitId)
        : CoveringAd(Kind::Rewarded, std::move(core), std::move(unitId)) {}
    void Show() override {
        std::lock_guard hold(core_->lock);
        // Unlike the interstitial, a refusal is reported. The state is not touched, so an ad
        // refused because another is up can still be shown later.
        if (state != State::Loaded || core_->shown) {
            core_->Post(shared_from_this(), Event::FailedToShow, "The ad is not ready to be shown");
            return;
        }
        // The order of the test matters: a random number is drawn only under Flaky. Losing the
        // draw spends the ad, which must be loaded again.
        if (core_->settings.fill == SimulatedAdSettings::Fill::Flaky && core_->Draw()) {
            state = State::Failed;
            core_->Post(shared_from_this(), Event::FailedToShow, "Simulated failure to show");
            return;
        }
        state = State::Showing;
        core_->shown = shared_from_this();
        core_->shownAt = core_->now;
        core_->rewardGranted = false;
        ++core_->rewardedShown;
        core_->Post(shared_from_this(), Event::Opening);
    }
};

// ------------------------------------------------------------------ the network

SimulatedAdNetwork::SimulatedAdNetwork(Scene& scene, SimulatedAdSettings settings)
    : scene_(scene), core_(std::make_shared<Core>(settings)) {
    // The worker gets a plain pointer, as the destructor joins it before this object's reference
    // to the core is released.
    if (core_->settings.eventsOnWorkerThread)
        core_->worker = std::thread([core = core_.get()] { core->RunWorker(); });
    BuildOverlays();
}

// Stops delivery, then waits for the worker, so a handler in progress finishes first. It must not
// run on the worker, which cannot join itself.
SimulatedAdNetwork::~SimulatedAdNetwork() {
    {
        std::lock_guard hold(core_->lock);
        core_->closing = true;
        // Undelivered events are dropped, and an ad still on screen gets no Closed event.
        core_->queue.clear();
        core_->shown.reset();
    }
    core_->queued.notify_all();
    core_->delivered.notify_all();
    if (core_->worker.joinable()) core_->worker.join();
}

// Loads asked for before this fail; they are not kept and retried.
void SimulatedAdNetwork::Initialize(const std::string& appId) {
    std::lock_guard hold(core_->lock);
    core_->initialized = true;
    Log::Info("simulated ads: started for application \"{}\"", appId);
}

// The size and position are ignored: all banners share the one overlay placed by BuildOverlays.
// The list holds weak references, so it does not keep a banner alive.
std::shared_ptr<BannerView> SimulatedAdNetwork::CreateBanner(const std::string& unitId, AdSize, AdPosition) {
    auto banner = std::make_shared<Banner>(core_, unitId);
    std::lock_guard hold(core_->lock);
    core_->banners.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> SimulatedAdNetwork::CreateInterstitial(const std::string& unitId) {
    return std::make_shared<Interstitial>(core_, unitId);
}

std::shared_ptr<RewardedAd> SimulatedAdNetwork::CreateRewarded(const std::string& unitId) {
    return std::make_shared<Rewarded>(core_, unitId);
}

// A covering ad sits over the whole app, as on a phone: the back key is the ad's (it closes the ad when
// the ad can be closed) and never reaches the game's screens under it, any more than a press does.
void SimulatedAdNetwork::AfterInput() {
    WaitForEvents();
    Input& in = scene_.input();
    if (showing() == Showing::None || !in.GetKeyDown(Key::Back)) return;
    // Taken before the close is tried, so the key is swallowed even when CloseShownAd refuses, as
    // it does 1 s into a 2 s interstitial.
    in.TakeKeyDown(Key::Back);
    CloseShownAd();
}

// Blocks until every posted event has been handled, or the network is closing. Called from a
// handler on the worker it would not return, as that handler's event is counted only afterwards.
void SimulatedAdNetwork::WaitForEvents() {
    // Without a worker Animate empties the queue, so waiting here on the same thread would hang.
    if (!core_->settings.eventsOnWorkerThread) return;
    std::unique_lock hold(core_->lock);
    core_->delivered.wait(hold, [&] { return core_->closing || core_->deliveredCount == core_->handedOver; });
}

void SimulatedAdNetwork::Animate() {
    {
        std::lock_guard hold(core_->lock);
        Core& c = *core_;
        c.now += scene_.time().unscaledDeltaTime;
        // Loads complete in the order they were asked for, which fixes the order of the flaky draws.
        std::vector<std::weak_ptr<AdCore>> still;
        for (auto& weak : c.loading) {
            auto ad = weak.lock();
            // A dropped ad leaves the list here without completing and without using a random
            // draw.
            if (!ad || ad->state != State::Loading) continue;
            // The 1e-9 absorbs rounding from summing many frame times, which could otherwise delay
            // completion by a frame.
            if (ad->readyAt > c.now + 1e-9) {
                still.push_back(weak);
                continue;
            }
            ++c.loadsCompleted;
            if (c.LoadFails()) {
                ++c.loadsFailed;
                ad->state = State::Failed;
                c.Post(ad, Event::FailedToLoad, "No fill");
            } else {
                ad->state = State::Loaded;
                c.Post(ad, Event::Loaded);
            }
        }
        c.loading.swap(still);
        std::erase_if(c.banners, [](const std::weak_ptr<AdCore>& b) { return b.expired(); });
        // Granted while the ad is still up, so EarnedReward is queued before Closed. With 5 s
        // configured, closing at 4.9 s gives Closed alone.
        if (c.shown && c.shown->kind == Kind::Rewarded && !c.rewardGranted &&
            c.now - c.shownAt >= c.settings.rewardedSeconds - 1e-9) {
            c.rewardGranted = true;
            c.Post(c.shown, Event::EarnedReward);
        }
    }
    // Both steps come after the lock is released, because handlers and UpdateOverlays take it
    // again. Delivering first lets the overlays show what the handlers did.
    if (!core_->settings.eventsOnWorkerThread) core_->DeliverHere();
    UpdateOverlays();
}

SimulatedAdNetwork::Showing SimulatedAdNetwork::showing() const {
    std::lock_guard hold(core_->lock);
    if (!core_->shown) return Showing::None;
    return core_->shown->kind == Kind::Interstitial ? Showing::Interstitial : Showing::Rewarded;
}

// Returns whether the ad was closed. An interstitial refuses before its minimum time, for example
// at 1.5 s of 2, while a rewarded ad may be closed at any moment, losing the reward if that is too
// early.
bool SimulatedAdNetwork::CloseShownAd() {
    std::lock_guard hold(core_->lock);
    Core& c = *core_;
    if (!c.shown) return false;
    if (c.shown->kind == Kind::Interstitial && c.now - c.shownAt < c.settings.interstitialMinSeconds - 1e-9)
        return false;
    c.shown->state = State::Done;
    // Post needs the pointer, so it must come before the reset.
    c.Post(c.shown, Event::Closed);
    c.shown.reset();
    return true;
}

// Posts LeavingApplication and leaves the ad up, so it must still be closed. Rewarded ads take no
// clicks.
bool SimulatedAdNetwork::ClickShownAd() {
    std::lock_guard hold(core_->lock);
    if (!core_->shown || core_->shown->kind != Kind::Interstitial) return false;
    core_->Post(core_->shown, Event::LeavingApplication);
    Log::Info("simulated ads: the player would now leave for the advertiser's page");
    return true;
}

double SimulatedAdNetwork::rewardedSecondsLeft() const {
    std::lock_guard hold(core_->lock);
    if (!core_->shown || core_->shown->kind != Kind::Rewarded) return 0;
    return std::max(0.0, core_->settings.rewardedSeconds - (core_->now - core_->shownAt));
}

// One ready, wanted banner is enough. Reloading takes a banner out of Loaded, so it disappears
// until the new load succeeds.
bool SimulatedAdNetwork::bannerVisible() const {
    std::lock_guard hold(core_->lock);
    for (auto& weak : core_->banners)
        if (auto b = weak.lock(); b && b->visible && b->state == State::Loaded) return true;
    return false;
}

bool SimulatedAdNetwork::initialized() const {
    std::lock_guard hold(core_->lock);
    return core_->initialized;
}

int SimulatedAdNetwork::interstitialsShown() const {
    std::lock_guard hold(core_->lock);
    return core_->interstitialsShown;
}

int SimulatedAdNetwork::rewardedShown() const {
    std::lock_guard hold(core_->lock);
    return core_->rewardedShown;
}

int SimulatedAdNetwork::loadsCompleted() const {
    std::lock_guard hold(core_->lock);
    return core_->loadsCompleted;
}

int SimulatedAdNetwork::loadsFailed() const {
    std::lock_guard hold(core_->lock);
    return core_->loadsFailed;
}

// ------------------------------------------------------------------ overlays

namespace {

Object& Element(Scene& scene, const char* name, Object& parent) {
    Object& o = scene.CreateObject(name, &parent.transform());
    o.AddComponent<RectTransform>();
    return o;
}

Text& Caption(Scene& scene, const char* name, Object& parent, Vec2 position, float size) {
    Object& o = Element(scene, name, parent);
    auto& rect = *o.GetComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = {1000, 200};
    auto& text = o.AddComponent<Text>();
    text.fontSize = size;
    text.color = Color{1, 1, 1, 1};
    return text;
}

Object& CloseButton(Scene& scene, const char* name, Object& parent, std::function<void()> onClick) {
    Object& o = Element(scene, name, parent);
    auto& rect = *o.GetComponent<RectTransform>();
    // Pins the button's top right corner 40 units in from the parent's, so it covers 40 to 180
    // units from both edges.
    rect.anchorMin = rect.anchorMax = {1, 1};
    rect.pivot = {1, 1};
    rect.anchoredPosition = {-40, -40};
    rect.sizeDelta = {140, 140};
    auto& image = o.AddComponent<UiImage>();
    image.sprite = Sprite::Icon(UiIcon::Close, Color{1, 1, 1, 1});
    o.AddComponent<Button>().onClick.AddListener(std::move(onClick));
    return o;
}

/// A full-screen cover that takes every press, so that nothing under an ad reacts.
Object& Cover(Scene& scene, const char* name, Object& parent, Color color) {
    Object& o = Element(scene, name, parent);
    o.GetComponent<RectTransform>()->Stretch();
    o.AddComponent<UiImage>().color = color;
    return o;
}

}  // namespace

// Builds the overlays once, hidden; afterwards UpdateOverlays switches them. The button callbacks
// capture this, so the network must exist for as long as they can be clicked.
void SimulatedAdNetwork::BuildOverlays() {
    Object& root = scene_.CreateObject("SimulatedAds");
    root.dontDestroyOnLoad = true;
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>().sortOrder = kSortOrder;

    // The standard 320 x 50 banner at three pixels per point, on the bottom edge.
    banner_ = &Element(scene_, "AdBanner", root);
    auto& bannerRect = *banner_->GetComponent<RectTransform>();
    bannerRect.anchorMin = bannerRect.anchorMax = {0.5f, 0};
    bannerRect.pivot = {0.5f, 0};
    bannerRect.sizeDelta = {960, 150};
    banner_->AddComponent<UiImage>().color = Color::Bytes(250, 250, 250);
    Caption(scene_, "AdBannerText", *banner_, {}, 44).color = Color::Bytes(60, 60, 60);
    banner_->GetComponentInChildren<Text>(true)->text = "Test ad - simulated banner";
    banner_->SetActive(false);

    interstitial_ = &Cover(scene_, "AdInterstitial", root, Color::Bytes(20, 24, 38, 240));
    Object& card = Element(scene_, "AdInterstitialCard", *interstitial_);
    card.GetComponent<RectTransform>()->sizeDelta = {900, 1200};
    card.AddComponent<UiImage>().color = Color::Bytes(70, 110, 180);
    card.AddComponent<Button>().onClick.AddListener([this] { ClickShownAd(); });
    Caption(scene_, "AdInterstitialTitle", card, {0, 200}, 64).text = "Test ad - simulated interstitial";
    interstitialCaption_ = &Caption(scene_, "AdInterstitialCaption", card, {0, -200}, 48);
    interstitialClose_ =
        &CloseButton(scene_, "AdInterstitialClose", *interstitial_, [this] { CloseShownAd(); });
    interstitial_->SetActive(false);

    rewarded_ = &Cover(scene_, "AdRewarded", root, Color::Bytes(24, 20, 30, 245));
    Caption(scene_, "AdRewardedTitle", *rewarded_, {0, 200}, 64).text = "Test ad - simulated rewarded video";
    rewardedCaption_ = &Caption(scene_, "AdRewardedCaption", *rewarded_, {0, -100}, 56);
    CloseButton(scene_, "AdRewardedClose", *rewarded_, [this] { CloseShownAd(); });
    rewarded_->SetActive(false);
}

void SimulatedAdNetwork::UpdateOverlays() {
    const Showing now = showing();
    // A covering ad hides the banner for as long as it is up.
    banner_->SetActive(now == Showing::None && bannerVisible());
    interstitial_->SetActive(now == Showing::Interstitial);
    rewarded_->SetActive(now == Showing::Rewarded);
    if (now == Showing::Interstitial) {
        double left;
        {
            std::lock_guard hold(core_->lock);
            left = core_->settings.interstitialMinSeconds - (core_->now - core_->shownAt);
        }
        // Uses the same tolerance as CloseShownAd, so the button appears only when a press on it
        // will be accepted.
        interstitialClose_->SetActive(left <= 1e-9);
        // Rounded up: 1.2 s left reads 2, and the text goes once closing is possible.
        interstitialCaption_->text =
            left > 1e-9 ? fmt::format("You can close this ad in {}", static_cast<int>(std::ceil(left))) : "";
    }
    if (now == Showing::Rewarded) {
        const double left = rewardedSecondsLeft();
        // Animate grants the reward before calling this and with the same tolerance, so the text
        // and the event agree.
        rewardedCaption_->text = left > 1e-9 ? fmt::format("Reward in {} s - closing now gives no reward",
                                                           static_cast<int>(std::ceil(left)))
                                             : "Reward granted - you can close the ad";
    }
}

}  // namespace platform
