/*
 * Wires the advertising objects together by plain pointers, then wraps the main menu's template so
 * that menus made from it carry a promotion panel. The network, manager and controller are made at
 * once, in that order, since each is handed to the next. The panel is made later, whenever the
 * template runs, and finds the controller through its global instance.
 */
#include "content/ads/AdsAssembly.h"

#include "ads/AdsManager.h"
#include "ads/CPVideo.h"
#include "ads/SDKController.h"
#include "content/screens/UiKit.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/sdk/SimulatedAdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/video/VideoPlayer.h"

namespace content {
namespace {

// Must equal the name the menu's template is registered under; otherwise the lookup in BuildAds
// finds nothing and the panel is silently left out.
constexpr const char* kMainMenu = "Prefabs/UI/MainMenu";

// Copies the ids of both platforms; no choice between them is made here.
void SetUnitIds(game::AdsManager& ads, const platform::AdUnitSettings& ids) {
    ads.APP_ID_ANDROID = ids.appIdAndroid;
    ads.BANNER_ANDROID = ids.bannerAndroid;
    ads.INTERSTITIAL_ANDROID = ids.interstitialAndroid;
    ads.REWARDED_VIDEO_ANDROID = ids.rewardedAndroid;
    ads.APP_ID_IOS = ids.appIdIos;
    ads.BANNER_IOS = ids.bannerIos;
    ads.INTERSTITIAL_IOS = ids.interstitialIos;
    ads.REWARDED_VIDEO_IOS = ids.rewardedIos;
}

}  // namespace

game::CPVideo& BuildPromotionPanel(platform::Object& menu, const std::string& caFile) {
    platform::Object& panel =
        ui::Panel(menu, "CPVideo", {0.5f, 0}, {0, 250}, {640, 420}, ui::palette::kCream, 36, true, true);
    auto& video = panel.AddComponent<game::CPVideo>();
    video.gameTitle = &ui::Label(panel, "Title", "", {0.5f, 1}, {0, -50}, {600, 70}, 48, ui::palette::kBrown);
    platform::Object& screen = ui::Element(panel, "Video", {0.5f, 0}, {0, 190}, {576, 324});
    auto& image = screen.AddComponent<platform::RawImage>();
    // The picture ignores presses, so a tap on the clip reaches the button on the panel behind it.
    image.raycastTarget = false;
    auto& player = panel.AddComponent<platform::VideoPlayer>();
    player.target = &image;
    player.caFile = caFile;
    video.videoPlayer = &player;
    // The listener keeps a reference to the video component, which sits on the same object as the
    // button.
    panel.AddComponent<platform::Button>().onClick.AddListener([&video] { video.Clicked(); });
    panel.SetActive(false);
    return video;
}

void BuildAds(platform::Scene& scene, const platform::SdkSettings& settings, unsigned seed) {
    auto& network = scene.AddSystem<platform::SimulatedAdNetwork>(scene, settings.SimulatedNetwork(seed));
    auto& ads = scene.CreateObject("AdsManager").AddComponent<game::AdsManager>();
    ads.network = &network;
    SetUnitIds(ads, settings.ads);

    platform::Object& holder = scene.CreateObject("SDKController");
    holder.SetActive(false);  // every field is set before the controller wakes
    auto& sdk = holder.AddComponent<game::SDKController>(
        game::PromotionServer{settings.promotion.server, settings.promotion.caFile});
    sdk.adsManager = &ads;
    sdk.packageApp = settings.promotion.package;
    sdk.ATTRIBUTION_SDK_KEY = settings.attribution.sdkKey;
    sdk.ATTRIBUTION_PACKAGE_ANDROID = settings.attribution.packageAndroid;
    sdk.ATTRIBUTION_ID_IOS = settings.attribution.idIos;
    holder.SetActive(true);

    // The main menu is made from its template by the screen manager at boot; the panel joins it there.
    if (const platform::TemplateBuilder* menu = scene.templates().Find(kMainMenu)) {
        // A copy, because registering under the same name replaces the entry that `menu` points
        // to. The wrapper calls this copy and so never itself.
        platform::TemplateBuilder original = *menu;
        // Held by value: the wrapper runs after this call has returned, when `settings` may be
        // gone.
        std::string caFile = settings.promotion.caFile;
        scene.templates().Register(kMainMenu, [original, caFile](platform::Object& root) {
            original(root);
            game::CPVideo& video = BuildPromotionPanel(root, caFile);
            // Looked up each time a menu is built, so the newest panel replaces the one before.
            // Without a controller the panel simply stays inactive.
            if (game::SDKController* sdk = game::SDKController::Instance()) sdk->cpVideo = &video;
        });
    }
}

}  // namespace content
