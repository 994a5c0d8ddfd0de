/*
 * Shows how many bumps are forecast for the held piece, in a small panel beside its ghosts.
 * BuildBumpCount makes the panel hidden under the HUD and gives it to a label component on the HUD
 * itself. From then on LateUpdate reads the current forecast anew, then hides the panel or sets
 * its caption, colour and place.
 */
#include "BumpCount.h"

#include <algorithm>
#include <limits>
#include <string>

#include "UiKit.h"
#include "pieces/BumpForecast.h"
#include "pieces/Drags.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace content::screens {

using namespace ui;
using namespace ui::palette;
using platform::Object;
using platform::Vec3;

namespace {

const Color kClearPanel = Color::Bytes(38, 150, 140, 220);
const Color kBumpPanel = Color::Bytes(226, 106, 75, 235);

std::string Caption(int count) {
    if (count == 0) return "No bumps";
    return std::to_string(count) + (count == 1 ? " bump" : " bumps");
}

}  // namespace

// The panel is the HUD's child, so disabling this component alone would leave it showing with no
// LateUpdate to hide it.
void BumpCountLabel::OnDisable() {
    if (panel) panel->SetActive(false);
}

void BumpCountLabel::LateUpdate() {
    const game::BumpForecast* forecast = game::BumpForecast::Instance;
    platform::Camera* cam = platform::Camera::main(scene());
    const game::Drags* held = forecast ? forecast->current().piece : nullptr;
    if (!panel || !text || !held || !cam) {
        if (panel && panel->activeSelf()) panel->SetActive(false);
        return;
    }
    // Beside the previews, level with their middle: where the eye already is while aiming a drop.
    float right = -std::numeric_limits<float>::infinity(), left = std::numeric_limits<float>::infinity();
    Vec3 middle{};
    int n = 0;
    for (const Object* ghost : held->ghost) {
        // Hidden ghosts must not pull the edges or the mean.
        if (!ghost || !ghost->activeInHierarchy()) continue;
        Vec3 p = ghost->transform().position();
        right = std::max(right, p.x);
        left = std::min(left, p.x);
        middle += p;
        ++n;
    }
    // Also keeps the division below from zero and the infinite edges from the projection.
    if (n == 0) {
        panel->SetActive(false);
        return;
    }
    middle = middle * (1.0f / static_cast<float>(n));
    const int count = forecast->current().count();
    text->text = Caption(count);
    if (auto* image = panel->GetComponent<platform::UiImage>())
        image->sprite.color = count ? kBumpPanel : kClearPanel;
    if (!panel->activeSelf()) panel->SetActive(true);
    // Right of the previews; left of them when that would run off the screen (previews on the last
    // seats of a row).
    auto& rect = platform::RectTransform::Of(*panel);
    // The gap is added in world units before projecting, so on screen it scales with the camera's
    // zoom.
    Vec3 at = cam->WorldToScreenPoint({right + besideX, middle.y, middle.z});
    rect.pivot = {0, 0.5f};
    rect.SetPivotScreenPosition({at.x, at.y});
    // At one pixel per canvas unit on a 1080 wide screen, a left edge at 900 puts the right edge
    // at 1130, so the panel flips.
    if (rect.screenRect().max.x > static_cast<float>(input().screenWidth)) {
        at = cam->WorldToScreenPoint({left - besideX, middle.y, middle.z});
        rect.pivot = {1, 0.5f};
        rect.SetPivotScreenPosition({at.x, at.y});
    }
}

void BuildBumpCount(Object& hud) {
    auto& label = hud.AddComponent<BumpCountLabel>();
    Object& panel = Panel(hud, "BumpCount", {0, 0}, {}, {230, 70}, kClearPanel, 35);
    panel.transform().SetAsFirstSibling();
    platform::RectTransform::Of(panel).pivot = {0, 0.5f};
    label.text = &Label(panel, "Text", "", {0.5f, 0.5f}, {}, {230, 70}, 38, kWhite, true);
    // Runs after the text is made, so that neither text nor panel takes presses meant for what
    // lies beneath.
    for (auto* graphic : panel.GetComponentsInChildren<platform::Graphic>(true))
        graphic->raycastTarget = false;
    label.panel = &panel;
    panel.SetActive(false);
}

}  // namespace content::screens
