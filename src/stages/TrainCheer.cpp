/*
 * Runs two independent countdowns, one for the cheer and one for the rush-hour banner. Messages
 * bound in Awake start them, and Update runs them down and hides each object as its time ends.
 * Burst gives each flake a velocity that MoveFlakes then integrates while the cheer lasts.
 */
#include "stages/TrainCheer.h"

#include <cmath>
#include <numbers>

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "stages/Json.h"

namespace game {

void TrainCheer::Awake() {
    BindMessage("Celebrate", [this] { Celebrate(); });
    BindMessage("AnnounceRushHour", [this] { AnnounceRushHour(); });
    if (cheer) cheer->SetActive(false);
    if (rushBanner) rushBanner->SetActive(false);
}

void TrainCheer::Celebrate() {
    if (praise && !praiseLines.empty())
        praise->text =
            praiseLines[static_cast<size_t>(scene().random().Range(0, static_cast<int>(praiseLines.size())))];
    // Flakes return to the burst point before the cheer is shown. A second call during a cheer
    // restarts both the burst and the countdown.
    Burst();
    if (cheer) cheer->SetActive(true);
    cheerLeft = cheerSeconds;
    if (cheerSound >= 0)
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(cheerSound);
    if (GameManager* gm = GameManager::Instance()) gm->DoVibrate();
}

void TrainCheer::AnnounceRushHour() {
    const Json* data = Json::Instance;
    if (!data || !data->rushHour || !rushBanner) return;
    rushBanner->SetActive(true);
    bannerLeft = bannerSeconds;
}

// Every flake leaves the burst point upwards, fanned out, at its own speed.
void TrainCheer::Burst() {
    // Sized to match confetti, so index k means the same flake in both lists, null entries
    // included.
    flakes.assign(confetti.size(), {});
    for (size_t k = 0; k < confetti.size(); ++k) {
        // The range is 30 to 150 degrees, with 90 straight up, so the sine is always positive.
        const float angle =
            (30 + static_cast<float>(scene().random().Range(0, 121))) * std::numbers::pi_v<float> / 180;
        // Between 55 and 100 percent of burstSpeed: 770 to 1400 units a second at the default.
        const float speed =
            burstSpeed * (0.55f + 0.45f * static_cast<float>(scene().random().Range(0, 101)) / 100);
        flakes[k] = {{std::cos(angle) * speed, std::sin(angle) * speed}};
        if (confetti[k]) confetti[k]->anchoredPosition = burstFrom;
    }
}

void TrainCheer::MoveFlakes(float dt) {
    for (size_t k = 0; k < confetti.size() && k < flakes.size(); ++k) {
        if (!confetti[k]) continue;
        Flake& f = flakes[k];
        // Velocity changes before position, so gravity already acts in the first frame.
        f.velocity.y -= gravity * dt;
        confetti[k]->anchoredPosition += f.velocity * dt;
    }
}

void TrainCheer::Update() {
    const float dt = time().deltaTime;
    if (cheerLeft > 0) {
        MoveFlakes(dt);
        cheerLeft -= dt;
        if (cheerLeft <= 0 && cheer) cheer->SetActive(false);
    }
    if (bannerLeft > 0) {
        bannerLeft -= dt;
        if (bannerLeft <= 0 && rushBanner) rushBanner->SetActive(false);
    }
}

}  // namespace game
