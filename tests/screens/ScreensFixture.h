#pragma once
// A headless scene with the real screens: the canvas and screen manager made by content::BuildScreens,
// the screens loaded by the real loading routine, and the services the screens talk to (game core,
// stage manager, stage data holder with thresholds, sound, stage list, placement record). Stage data
// is never read from the files, so starting a stage switches the screens without playing a train.
// Taps go through the real input queue and the interface toolkit, one frame per press and release.
// Sound effects are recorded by the clip names "sfx<i>" still sounding on the effect source.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/SDKController.h"
#include "content/screens/ScreenTemplates.h"
#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/MouseStatus.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/SimulatedAdNetwork.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "screens/UIManager.h"
#include "stages/Json.h"
#include "stages/StageManager.h"
#include "support/SceneFixture.h"
#include "support/ShippedStages.h"

namespace screens_testing {

using platform::Object;
using platform::Vec2;

class ScreensFixture : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        input().SetScreenSize(1080, 1920);
        scene().SetStore(&store);
        // Nothing must be read from the real stage files: the holder stays asleep and is set by hand.
        Object& holder = scene().CreateObject("Json");
        holder.SetActive(false);
        json = &holder.AddComponent<game::Json>();
        game::Json::Instance = json;
        SetThresholds({1, 2, 3});
    }
    void TearDown() override {
        if (game::Json::Instance == json) game::Json::Instance = nullptr;
    }

    /// Everything but the screens; then the screens are loaded and the main menu shown as boot does.
    void Boot(bool withAds = false) {
        MakeScreensOnly(withAds);
        ASSERT_TRUE(RunUntil([this] { return ui->resultScreen != nullptr; }, 5))
            << "the screens did not load";
        ui->mainMenu->SetActive(true);  // how boot's loading sequence ends
        ui->loadingScreen->SetActive(false);
        Step();
    }

    /// The services and the screen manager, with its loading routine started but not yet run.
    void MakeScreensOnly(bool withAds = false) {
        MakeServices(withAds);
        ui = &content::BuildScreens(scene());
        ui->StartRoutine(ui->LoadUI());
    }

    void SetThresholds(std::vector<int> t) { json->stageMain.assign(20, game::StageMain{0, t}); }

    // --- input, one frame per event ---
    Vec2 Centre(Object& o) { return platform::RectTransform::Of(o).screenRect().center(); }
    void TapAt(Vec2 at) {
        input().InjectMouseMove(at);
        input().InjectMouseButton(0, true);
        Step();
        input().InjectMouseButton(0, false);
        Step();
    }
    /// Taps the middle of the object, which must be what the pointer hits there.
    void Tap(Object& o) {
        Vec2 at = Centre(o);
        Object* hit = platform::UiSystem::Of(scene()).Raycast(at);
        ASSERT_TRUE(hit && (hit == &o || hit->transform().IsChildOf(o.transform())))
            << o.name << " is not what the pointer hits at its middle (" << (hit ? hit->name : "nothing")
            << ")";
        TapAt(at);
    }
    void Tap(platform::Component* c) {
        ASSERT_NE(c, nullptr);
        Tap(c->gameObject());
    }
    void PressBack() {
        input().InjectKey(platform::Key::Back, true);
        Step();
        input().InjectKey(platform::Key::Back, false);
        Step();
    }

    // --- sound ---
    void ClearSounds() { sfxSource->Stop(); }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const platform::AudioClip* c : sfxSource->oneShotClips()) out.push_back(c->name());
        return out;
    }
    static std::string Sfx(int i) { return "sfx" + std::to_string(i); }

    void ResetStore() {
        store = platform::KeyValueStore::InMemory();
        scene().SetStore(&store);
    }
    int Stored(const std::string& key) const { return store.GetInt(key, 0); }
    int State() const { return ui->currentState(); }

    /// The simulated ads SDK of Boot(true): quick loads, a one-second rewarded video, events in the frame.
    platform::SimulatedAdSettings adSettings{
        .loadDelay = 0.1, .rewardedSeconds = 1, .eventsOnWorkerThread = false};
    platform::KeyValueStore store = platform::KeyValueStore::InMemory();
    game::Json* json = nullptr;
    game::GameManager* gm = nullptr;
    game::StageManager* stages = nullptr;
    game::AudioManager* audio = nullptr;
    platform::AudioSource* sfxSource = nullptr;
    platform::AudioSource* musicSource = nullptr;
    game::MouseStatus* record = nullptr;
    game::AdsManager* ads = nullptr;
    platform::SimulatedAdNetwork* network = nullptr;
    game::UIManager* ui = nullptr;
    Object* cameraMainMenu = nullptr;

private:
    static platform::AudioClipPtr Clip(std::string name) {
        // Ten seconds, so that every effect of a test step is still sounding when the test looks.
        return std::make_shared<platform::AudioClip>(std::move(name), 100, 1, 8,
                                                     std::vector<std::uint8_t>(1000, 128));
    }

    void MakeServices(bool withAds) {
        Object& core = scene().CreateObject("GameManager");
        gm = &core.AddComponent<game::GameManager>();
        cameraMainMenu = &scene().CreateObject("CameraMainMenu");
        gm->cameraMainMenu = cameraMainMenu;
        stages = &scene().CreateObject("StageManager").AddComponent<game::StageManager>();
        record = &scene().CreateObject("MouseStatus").AddComponent<game::MouseStatus>();

        Object& sound = scene().CreateObject("AudioManager");
        audio = &sound.AddComponent<game::AudioManager>();
        musicSource =
            &scene().CreateObject("Music", &sound.transform()).AddComponent<platform::AudioSource>();
        sfxSource =
            &scene().CreateObject("Effects", &sound.transform()).AddComponent<platform::AudioSource>();
        audio->audioSourceBGM = musicSource;
        audio->audioSourceSFX = sfxSource;
        for (int i = 0; i < game::AudioManager::kSfxCount; ++i) audio->SFX.push_back(Clip(Sfx(i)));
        audio->BGM.push_back(Clip("music"));
        audio->BGM.push_back(Clip("rush-hour music"));

        auto& levels = scene().CreateObject("LevelManager").AddComponent<game::LevelManager>();
        for (int n = 1; n <= testing_support::ShippedStages(); ++n) levels.levelList.push_back({n, false});

        if (withAds) {
            network = &scene().AddSystem<platform::SimulatedAdNetwork>(scene(), adSettings);
            ads = &scene().CreateObject("AdsManager").AddComponent<game::AdsManager>();
            ads->network = network;
        }
        // The SDK controller hands its ads manager to the game core when it wakes.
        Object& sdkHolder = scene().CreateObject("SDKController");
        sdkHolder.SetActive(false);
        sdkHolder.AddComponent<game::SDKController>().adsManager = ads;
        sdkHolder.SetActive(true);
    }
};

}  // namespace screens_testing
