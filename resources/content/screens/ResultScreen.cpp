// The result: the stage's number, three stars that pop in one after another with a chime each, the offer of a
// video worth three stars, and Next.
#include "ScreenTemplates.h"
#include "UiKit.h"
#include "core/AudioManager.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/HintCount.h"
#include "screens/Pulse.h"
#include "screens/StarPop.h"
#include "screens/UIResult.h"

namespace content::screens {

using namespace ui;
using namespace ui::palette;
using platform::Object;
using platform::UiIcon;

namespace {
constexpr int kStarLandSound = game::AudioManager::kSoftChime;  ///< once per star as it lands
}  // namespace

void BuildResult(Object& root) {
    MakeScreenRoot(root);
    root.SetActive(false);
    auto& result = root.AddComponent<game::UIResult>();
    // Measured from the card's top, except the offer and Next, which sit on its bottom: when the offer
    // hides, the card's bottom rises by offerSpace and Next takes the offer's place.
    Object& card = Dialog(root, {860, 1200}, {0, 40});
    result.card = card.GetComponent<platform::RectTransform>();
    result.offerSpace = 270;
    Panel(card, "Ribbon", {0.5f, 1}, {0, 0}, {700, 170}, kTerracotta, 85, true);
    result.levelCleared = &Label(card, "Stage", "Stage 1", {0.5f, 1}, {0, 0}, {660, 150}, 96, kWhite, true);
    Label(card, "Cleared", "Cleared!", {0.5f, 1}, {0, -180}, {700, 120}, 84, kTeal);
    Label(card, "Hints", "", {0.5f, 1}, {0, -250}, {700, 50}, 42, kBrown)
        .gameObject()
        .AddComponent<game::HintCount>();

    // The middle star stands higher and larger, the three on a gentle arc.
    const Vec2 at[3] = {{-230, 20}, {0, 70}, {230, 20}};
    const float size[3] = {200, 250, 200};
    Object& stars = Element(card, "Stars", {0.5f, 1}, {0, -470}, {760, 320});
    for (int k = 0; k < 3; ++k) {
        Star(stars, "Empty", {0.5f, 0.5f}, at[k], size[k], kStarEmpty);
        Object& star = Star(stars, "Star", {0.5f, 0.5f}, at[k], size[k], kStar);
        auto& pop = star.AddComponent<game::StarPop>();
        pop.delay = 0.3f + 0.35f * static_cast<float>(k);
        pop.landSound = kStarLandSound;
        star.SetActive(false);
        result.starRes[static_cast<size_t>(k)] = &star;
    }

    result.penalties =
        &Label(card, "Penalties", "No undos, no bumps", {0.5f, 1}, {0, -625}, {760, 70}, 50, kBrown);
    result.watchAds =
        &CaptionButton(card, "WatchVideo", "Watch", UiIcon::Play, {0.5f, 0}, {0, 350}, {560, 160}, kTeal, 70);
    result.watchAds->gameObject().AddComponent<game::Pulse>().amplitude = 0.04f;
    result.watchAdsText =
        &Label(card, "WatchText", "Watch a video for 3 stars", {0.5f, 0}, {0, 470}, {760, 70}, 46, kTealDark);
    result.next = &CaptionButton(card, "Next", "Next", UiIcon::ArrowRight, {0.5f, 0}, {0, 140}, {560, 180},
                                 kTerracotta, 84);
    result.watchAds->gameObject().SetActive(false);
    result.watchAdsText->gameObject().SetActive(false);
}

}  // namespace content::screens
