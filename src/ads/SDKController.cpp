/*
 * Starts the social, analytics and attribution SDKs and supplies the cross-promotion panel with
 * apps. Awake fills in the SDKs and calls Init, which adopts the cached list and then starts
 * Fetch; Start configures the other two SDKs. Cached text and server answers both go through
 * AdoptList into cpApps, from which ShowCPVideo draws. A fetched list is written back to the cache
 * for the next run.
 */
#include "ads/SDKController.h"

#include <utility>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/CPVideo.h"
#include "core/GameManager.h"
#include "platform/log/Log.h"
#include "platform/net/WebAddress.h"
#include "platform/net/WebRequest.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/LocalAnalyticsSdk.h"
#include "platform/sdk/LocalAttributionSdk.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/store/KeyValueStore.h"
#include "platform/video/VideoPlayer.h"

namespace game {

namespace {

// Fetch wraps with these two and AdoptList unwraps with them. Cached lists are stored wrapped, so
// after a change here the old ones are rejected until a fetch succeeds.
constexpr const char* kPrefix = "{\"apps\":";
constexpr const char* kSuffix = "}";

}  // namespace

// hasServer is worked out before the body moves the address away. With an empty address urlAds
// still becomes kPath alone, so Fetch must go by hasServer and not by urlAds.
SDKController::SDKController(PromotionServer server)
    : caFile(std::move(server.caFile)), hasServer(!server.address.empty()) {
    urlAds = std::move(server.address);
    if (!urlAds.empty() && urlAds.back() != '/') urlAds += '/';
    urlAds += kPath;
    platform = 1;
}

SDKController* SDKController::Instance() {
    ::platform::Scene* scene = ::platform::Scene::Current();
    if (!scene) return nullptr;
    // A new scene (tests make many in one process) means a new run: the earlier controller is gone.
    if (instanceGeneration != ::platform::Scene::Generation()) {
        instanceGeneration = ::platform::Scene::Generation();
        instance = nullptr;
    }
    if (instance) return instance;
    // A controller already in the scene is preferred, so a call made before `instance` is set does
    // not add a second one.
    instance = scene->FindObjectOfType<SDKController>();
    if (!instance) instance = &scene->CreateObject("SDKController").AddComponent<SDKController>();
    return instance;
}

void SDKController::Awake() {
    // Within one scene generation the instance already known keeps its place; a later controller
    // does not take over.
    if (instanceGeneration != ::platform::Scene::Generation() || !instance) {
        instanceGeneration = ::platform::Scene::Generation();
        instance = this;
    }
    // SDKs set beforehand are kept and only null ones are filled in. The rest of Awake and Start
    // use all three without a null check.
    if (!socialSdk) socialSdk = std::make_shared<::platform::LocalSocialSdk>();
    if (!analyticsSdk) analyticsSdk = std::make_shared<::platform::LocalAnalyticsSdk>();
    if (!attributionSdk) attributionSdk = std::make_shared<::platform::LocalAttributionSdk>();

    Init();
    gameObject().dontDestroyOnLoad = true;
    if (GameManager* core = GameManager::Instance()) core->adsManager = adsManager;
    scene().time().targetFrameRate = 30;

    if (socialSdk->IsInitialized()) {
        socialSdk->ActivateApp();
    } else {
        // The first callback captures a raw pointer, since a shared_ptr inside a callback that the
        // SDK keeps would make the SDK own itself.
        socialSdk->Init(
            [sdk = socialSdk.get()] {
                if (sdk->IsInitialized())
                    sdk->ActivateApp();
                else
                    ::platform::Log::Info("Failed to Initialize the social network SDK");
            },
            // The SDK's own screens cover the game: it stands still until they are gone.
            [this](bool isGameShown) { scene().time().timeScale = isGameShown ? 1.0f : 0.0f; });
    }
}

void SDKController::Start() {
    analyticsSdk->Initialize();
    attributionSdk->SetDeveloperKey(ATTRIBUTION_SDK_KEY);
    ::platform::Log::SetEnabled(::platform::IsDebugBuild());
    attributionSdk->SetDebug(::platform::IsDebugBuild());
    attributionSdk->SetAppId(ATTRIBUTION_PACKAGE_ANDROID);
    attributionSdk->Init(ATTRIBUTION_SDK_KEY, gameObject().name);
}

void SDKController::OnDestroy() {
    // Another controller being destroyed must not clear the instance still in use.
    if (instance == this) instance = nullptr;
}

void SDKController::Init() {
    platform = 1;
    if (::platform::KeyValueStore* store = scene().store()) {
        const std::string cached = store->GetString(kCacheKey, "");
        // Gives ShowCPVideo something to show before the server answers, or if it never does.
        // isLoaded is left alone, so a cached list does not count as fetched.
        if (!cached.empty()) AdoptList(cached, "the cached app list");
    }
    StartRoutine(Fetch());
}

void SDKController::LoadCPVideo() { StartRoutine(Fetch()); }

void SDKController::ShowCPVideo() {
    // Until an answer has been adopted, each show starts another fetch; a cached list can still be
    // shown at once by the code below.
    if (!cpApps || !isLoaded) StartRoutine(Fetch());
    if (!cpVideo) return;
    if (!cpApps || cpApps->apps.empty()) return;
    // An app is drawn at even rolls only: the one drawn at roll 0 is shown again at roll 1, and
    // roll 2 draws anew. The early returns above do not advance roll.
    if (roll % 2 == 0) {
        const int count = static_cast<int>(cpApps->apps.size());
        // A copy, so the second showing still works if a fetch has replaced the list in between.
        currentCpApp = cpApps->apps[static_cast<size_t>(scene().random().Range(0, count))];
    }
    ++roll;
    // The clip comes from the promotion server too, so its certificate is checked against the same CA.
    if (cpVideo->videoPlayer && cpVideo->videoPlayer->caFile.empty()) cpVideo->videoPlayer->caFile = caFile;
    cpVideo->Play(currentCpApp.Title, currentCpApp.VideoURL, currentCpApp.URL);
}

void SDKController::HideCPVideo() {
    if (cpVideo) cpVideo->Stop();
}

std::string SDKController::RequestAddress() const {
    // The package name is escaped so that its characters cannot end the parameter or add another.
    // With platform 1 the address ends in "&plt=1".
    return urlAds + "?pkg=" + ::platform::WebAddress::EscapeQueryValue(packageApp) +
           "&plt=" + std::to_string(platform);
}

::platform::Routine SDKController::Fetch() {
    // Counted while in flight; the guard also counts a routine stopped with its object.
    struct InFlight {
        int& count;
        explicit InFlight(int& c) : count(c) { ++count; }
        ~InFlight() { --count; }
    } inFlight(fetchesInFlight);

    if (!hasServer) {
        // Logged once, because ShowCPVideo comes back here on each show when no list gets loaded.
        if (!saidNoServer) ::platform::Log::Info("cross-promotion: no promotion server in the settings");
        saidNoServer = true;
        co_return;
    }

    ::platform::WebRequest request(RequestAddress(), {.caFile = caFile});
    while (!request.Poll()) co_await ::platform::Wait::NextFrame();
    if (!request.error().empty()) {
        ::platform::Log::Info("cross-promotion: no app list from {}: {}", request.address(), request.error());
        // The list adopted earlier stays in use.
        co_return;
    }
    const std::string wrapped = kPrefix + request.text() + kSuffix;
    // A rejected answer leaves both isLoaded and the cache as they were, so bad text never
    // replaces a good cached list.
    if (!AdoptList(wrapped, "the promotion server's answer")) co_return;
    isLoaded = true;
    if (::platform::KeyValueStore* store = scene().store()) store->SetString(kCacheKey, wrapped);
}

// Replaces cpApps only after the whole text has parsed; on false the previous list is untouched.
// An empty array is accepted, and ShowCPVideo then shows nothing.
bool SDKController::AdoptList(const std::string& wrapped, const char* source) {
    // The list is wrapped by text, so check that what sits between the prefix and the suffix is one
    // JSON array of app records on its own; otherwise an answer such as `[], "apps": [...]` would
    // parse as something else than what was sent.
    const size_t prefix = std::char_traits<char>::length(kPrefix);
    const size_t suffix = std::char_traits<char>::length(kSuffix);
    // The size test must come first: on a shorter text the unsigned subtractions here and below
    // would wrap around.
    const bool framed = wrapped.size() >= prefix + suffix && wrapped.compare(0, prefix, kPrefix) == 0 &&
                        wrapped.compare(wrapped.size() - suffix, suffix, kSuffix) == 0;
    if (!framed) {
        ::platform::Log::Error("cross-promotion: {} is not a wrapped app list; ignored", source);
        return false;
    }
    // For {"apps":[]} the size is 11, the prefix 8 and the suffix 1, which leaves the 2 characters
    // [] to parse.
    const std::string_view inner = std::string_view(wrapped).substr(prefix, wrapped.size() - prefix - suffix);
    auto list = ::platform::JsonCodec::Read<std::vector<B_App>>(inner);
    if (!list.ok()) {
        ::platform::Log::Error("cross-promotion: {} is not a JSON array of app records ({}); ignored", source,
                               list.error());
        return false;
    }
    B_Apps apps;
    apps.apps = list.value();
    cpApps = std::move(apps);
    return true;
}

}  // namespace game
