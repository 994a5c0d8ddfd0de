/*
 * Builds the canvas for the cheer and the rush-hour banner and fills in the TrainCheer component
 * that plays them. The cheer and the banner are siblings under the canvas, so each can be shown
 * without the other. TrainCheer keeps plain pointers to the pieces made here, which live under the
 * same root as the component.
 */
#include "content/world/TrainCheerOverlay.h"

#include <array>
#include <string>

#include "content/screens/UiKit.h"
#include "content/world/TrainAnimation.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "stages/TrainCheer.h"

namespace content {

using platform::Object;
using platform::Vec2;
using namespace ui::palette;

namespace {

Object& Confetti(Object& cheer, game::TrainCheer& train) {
    const std::array<platform::Color, 5> colours = {kStar, kTerracotta, kTeal, kApricot, kWhite};
    for (int k = 0; k < TrainCheerOverlay::kFlakes; ++k) {
        // Sizes step through a few so the burst does not look stamped out.
        const Vec2 size = {22.0f + 6.0f * static_cast<float>(k % 4),
                           30.0f + 5.0f * static_cast<float>(k % 3)};
        Object& flake = ui::Element(cheer, "Flake" + std::to_string(k + 1), {0.5f, 0.5f}, {}, size);
        // Sizes repeat every 12 flakes and colours every 5, so a pairing would return only after
        // 60, more than the 48 made. Flake 8 (k = 7) is 40 by 35 in kTeal.
        ui::Paint(flake, platform::Sprite::Rounded(4, colours[static_cast<size_t>(k) % colours.size()]));
        train.confetti.push_back(&platform::RectTransform::Of(flake));
    }
    return cheer;
}

}  // namespace

void TrainCheerOverlay::Build(Object& root) {
    Object& overlay = root.scene().CreateObject("CheerCanvas", &root.transform());
    overlay.AddComponent<platform::RectTransform>();
    overlay.AddComponent<platform::Canvas>().sortOrder = kSortOrder;
    auto& train = root.AddComponent<game::TrainCheer>();

    Object& cheer = ui::Fill(overlay, "Cheer");
    train.cheer = &cheer;
    // Over by the time the train is gone, so the last train's cheer never lingers under the result.
    train.cheerSeconds = TrainAnimation::kDepartSeconds;
    train.gravity = 3200;
    train.burstFrom = {0, 420};  // from the ribbon
    Confetti(cheer, train);
    // Ribbon, praise and burstFrom share the point {0, 420}; move them together.
    ui::Panel(cheer, "PraiseRibbon", {0.5f, 0.5f}, {0, 420}, {760, 170}, kTerracotta, 85, true);
    train.praise =
        &ui::Label(cheer, "Praise", "All aboard!", {0.5f, 0.5f}, {0, 420}, {720, 150}, 92, kWhite, true);
    train.praiseLines = {"All aboard!", "Well seated!", "Off they go!", "Nice fit!", "Bravo!"};
    train.cheerSound = kCheerSound;

    Object& banner =
        ui::Panel(overlay, "RushBanner", {0.5f, 0.5f}, {0, 560}, {900, 200}, kApricot, 100, true);
    ui::Label(banner, "Caption", "Rush hour!", {0.5f, 0.5f}, {0, 10}, {860, 150}, 110, kWhite, true);
    ui::Label(banner, "Hint", "crowded trains ahead", {0.5f, 0.5f}, {0, -68}, {860, 50}, 40, kBrown);
    train.rushBanner = &banner;
    // Only these two are switched off; the canvas and the root's TrainCheer stay active, ready for
    // the clips' events.
    cheer.SetActive(false);
    banner.SetActive(false);
}

}  // namespace content
