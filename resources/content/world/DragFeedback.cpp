/*
 * Shows the player where a held group would land and why a drop was refused, using a trail of
 * dots, cues at the screen edge and blinking red figures. Build creates the pools of objects up
 * front, switched off, and the per-frame code only moves and toggles them. Refused takes a
 * snapshot of the wrong places and starts a timer, which Flash then plays out. EdgeCues has to run
 * before Flash in a frame: it fills the first cue slots and leaves their number in cuesShown_, and
 * Flash adds its own after them and switches the whole pool.
 */
#include "content/world/DragFeedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/world/FigureBuilder.h"
#include "content/world/Marks.h"
#include "content/world/PieceTemplate.h"
#include "content/world/Shapes.h"
#include "core/MouseStatus.h"
#include "pieces/Drags.h"
#include "pieces/DropCheck.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace content {

using platform::Object;
using platform::Vec3;

namespace {

constexpr float kTrailHeight = 1.0f;   // the dots float at a person's middle
constexpr float kMovedEnough = 0.3f;   // a press let go where it began refuses nothing to show
constexpr float kBlinkSeconds = 0.2f;  // three blinks in the flash

// Null entries are left out of both the sum and the count, so they do not pull the average towards
// the origin. With no objects at all the result is the zero vector.
Vec3 Middle(const std::vector<Object*>& objects) {
    Vec3 sum{};
    int n = 0;
    for (Object* o : objects)
        if (o) sum += o->transform().position(), ++n;
    return n ? sum * (1.0f / static_cast<float>(n)) : sum;
}

}  // namespace

DragFeedback& DragFeedback::Build(platform::Scene& scene) {
    Object& root = scene.CreateObject("DragFeedback");
    root.layer = PieceTemplate::kPeopleLayer;
    auto& feedback = root.AddComponent<DragFeedback>();
    platform::Material dot = Glowing(Rgb(255, 255, 255, 200), Rgb(140, 140, 140));
    dot.unlit = true;
    for (int i = 0; i < kLinkDots; ++i) {
        Object& d = AddPart(root, "TrailDot", platform::MeshKind::Sphere, {0.32f, 0.32f, 0.32f}, {}, dot);
        d.SetActive(false);
        feedback.dots.push_back(&d);
    }
    FigureStyle refused;
    refused.clothes = Rgb(235, 40, 40);
    for (int i = 0; i < kMaxPeople; ++i) {
        Object& f = AddChild(root, "RefusedPreview", {}, root.layer);
        FigureBuilder::Build(f, refused, FigureBuilder::Finish::Ghost);
        // The mark is switched on once here; after that, toggling the figure shows or hides both
        // together.
        AddMark(f, MarkKind::Refused, {0, 1.85f, 0}, 0.7f).SetActive(true);
        f.SetActive(false);
        feedback.flashes.push_back(&f);
    }
    for (int i = 0; i < kMaxPeople; ++i) {
        Object& cue = AddChild(root, "EdgeCue", {}, root.layer);
        AddMark(cue, MarkKind::Refused, {}, 0.9f).SetActive(true);
        // A chevron beyond the badge, its point outwards (+x before the cue is turned).
        platform::Material white = Glowing(Rgb(255, 255, 255), Rgb(200, 200, 200));
        white.unlit = true;
        // Two bars, set 0.15 to either side and turned 40 degrees in opposite directions, so their
        // outer ends meet in the point.
        for (float side : {-1.0f, 1.0f})
            AddPart(cue, "Chevron", platform::MeshKind::RoundedBox, {0.5f, 0.05f, 0.16f},
                    {0.78f, 0.05f, side * 0.15f}, white, {0, side * 40.0f, 0}, 0.04f);
        cue.SetActive(false);
        feedback.cues.push_back(&cue);
    }
    return feedback;
}

Vec3 DragFeedback::FigureAt(const Object& ghost) {
    // The ghost's figure is where the player sees the preview (on a seat or hovering).
    const platform::Transform* figure =
        ghost.transform().childCount() ? ghost.transform().GetChild(0) : nullptr;
    return (figure ? *figure : ghost.transform()).position();
}

// Gives a cue only for a point outside the screen; a point exactly on the border counts as
// visible. Without a main camera there is no cue.
std::optional<DragFeedback::Cue> DragFeedback::CueTowards(Vec3 world) const {
    const platform::Camera* cam = platform::Camera::main(scene());
    if (!cam) return std::nullopt;
    const float w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
    const Vec3 p = cam->WorldToScreenPoint(world);
    if (p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h) return std::nullopt;
    const float inset = w * kCueInset;
    // The inset comes from the width on both axes and must stay below half of either side, because
    // std::clamp needs its low bound not above its high one. On a 1000 by 2000 screen with an
    // inset of 100, (1200, 2200) is held at (900, 1900), and the offset of 300 by 300 gives 45
    // degrees. Keeping p.z puts the cue at the target's depth.
    const Vec3 edge{std::clamp(p.x, inset, w - inset), std::clamp(p.y, inset, h - inset), p.z};
    // The camera looks along +z with x to the right, so the screen's right and up are the world's +x and
    // +z as the badge lies.
    const float degrees = std::atan2(p.y - edge.y, p.x - edge.x) * 180.0f / std::numbers::pi_v<float>;
    // The sign flips because a positive yaw turns +x towards -z, while the screen angle grows
    // towards up, which is +z.
    return Cue{cam->ScreenToWorldPoint(edge), -degrees};
}

DragFeedback* DragFeedback::Of(const platform::Scene& scene) {
    return scene.FindObjectOfType<DragFeedback>();
}

// Call this while the group is still where it was let go and its previews are still active: the
// distance test reads the current position, and hidden previews are skipped.
void DragFeedback::Refused(game::Drags& group) {
    const Vec3 away = group.transform().position() - group.originalPosition;
    // Height is ignored. A move of 0.2 along both x and z is about 0.28, so it returns without a
    // flash or a gesture, and a flash already running carries on.
    if (std::hypot(away.x, away.z) < kMovedEnough) return;
    // The previews that kept the drop off say which seat was wrong; a group let go over the platform
    // has none, and all of its previews say "not here".
    const game::DropCheck check = game::DropCheck::Of(group);
    // A new refusal replaces whatever was still flashing.
    flashed_.clear();
    for (size_t i = 0; i < group.ghost.size(); ++i) {
        Object* ghost = group.ghost[i];
        if (!ghost || !ghost->activeInHierarchy() || flashed_.size() >= flashes.size()) continue;
        if (check.overTrain() && !check.Blocks(i)) continue;
        // Position and cue are copied now, so the flash stays in place when the previews move or
        // hide afterwards.
        Flashed f{FigureAt(*ghost)};
        if (auto cue = CueTowards(f.at)) f.offScreen = true, f.cue = *cue;
        flashed_.push_back(f);
    }
    // With nothing recorded the timer is set to zero, which also ends an earlier flash. The people
    // below still play their gesture.
    flashLeft_ = flashed_.empty() ? 0 : kFlashSeconds;
    for (Object* person : group.child)
        if (auto* a = person ? person->GetComponentInChildren<platform::Animator>(true) : nullptr)
            a->Play("Refuse");
}

void DragFeedback::LateUpdate() {
    Trail();
    EdgeCues();
    Flash();
}

void DragFeedback::EdgeCues() {
    game::MouseStatus* record = game::MouseStatus::Instance;
    Object* held = record ? record->currentObject : nullptr;
    game::Drags* group = held ? held->GetComponent<game::Drags>() : nullptr;
    // Reset before the checks, so the cues go away in the frame the group is no longer held.
    cuesShown_ = 0;
    if (group && group->isActive) {
        const game::DropCheck check = game::DropCheck::Of(*group);
        // Slots are filled without gaps: if only previews 0 and 3 are blocked and off screen, they
        // use cues 0 and 1. Flash depends on this, since it shows the pool as one run from the
        // start.
        for (size_t i = 0; i < group->ghost.size() && cuesShown_ < cues.size(); ++i) {
            if (!check.Blocks(i) || !group->ghost[i]->activeInHierarchy()) continue;
            if (auto cue = CueTowards(FigureAt(*group->ghost[i]))) {
                cues[cuesShown_]->transform().SetPositionAndRotation(cue->at,
                                                                     platform::Quat::Euler({0, cue->yaw, 0}));
                ++cuesShown_;
            }
        }
    }
}

void DragFeedback::Trail() {
    game::MouseStatus* record = game::MouseStatus::Instance;
    Object* held = record ? record->currentObject : nullptr;
    game::Drags* group = held ? held->GetComponent<game::Drags>() : nullptr;
    // The first preview stands for the whole group: while it is hidden, no trail is drawn.
    const bool show = group && group->isActive && !group->ghost.empty() && group->ghost[0] &&
                      group->ghost[0]->activeInHierarchy();
    Vec3 from{}, to{};
    if (show) {
        std::vector<Object*> figures;
        for (Object* g : group->ghost)
            if (g && g->transform().childCount())
                figures.push_back(&g->transform().GetChild(0)->gameObject());
        from = Middle(group->child) + Vec3{0, kTrailHeight, 0};
        to = Middle(figures) + Vec3{0, kTrailHeight, 0};
    }
    for (size_t i = 0; i < dots.size(); ++i) {
        if (dots[i]->activeSelf() != show) dots[i]->SetActive(show);
        if (!show) continue;
        // Between the group and its previews, leaving a little room at both ends.
        const float k = (static_cast<float>(i) + 1) / (static_cast<float>(dots.size()) + 1);
        // The divisor is one more than the number of dots, so four dots would sit at 0.2, 0.4, 0.6
        // and 0.8 of the way, never on either end.
        dots[i]->transform().SetPosition(from + (to - from) * k);
    }
}

void DragFeedback::Flash() {
    if (flashLeft_ > 0) flashLeft_ -= time().deltaTime;
    // In each 0.2 second period, counted down, the figures are lit for the first 0.13 seconds and
    // dark for the last 0.07, so the flash ends dark.
    const bool on = flashLeft_ > 0 && std::fmod(flashLeft_, kBlinkSeconds) > kBlinkSeconds * 0.35f;
    size_t cue = cuesShown_;
    for (size_t i = 0; i < flashes.size(); ++i) {
        // flashed_ keeps its entries after the time runs out, so the timer has to be tested as
        // well as the index.
        const bool flashing = flashLeft_ > 0 && i < flashed_.size();
        const bool visible = on && flashing && !flashed_[i].offScreen;
        if (visible) flashes[i]->transform().SetPosition(flashed_[i].at);
        if (flashes[i]->activeSelf() != visible) flashes[i]->SetActive(visible);
        // Off-screen entries blink through cues instead of figures, starting after those of a
        // group now held; once the pool is used up, the rest are not shown.
        if (flashing && flashed_[i].offScreen && on && cue < cues.size())
            cues[cue++]->transform().SetPositionAndRotation(
                flashed_[i].cue.at, platform::Quat::Euler({0, flashed_[i].cue.yaw, 0}));
    }
    // Both users of the pool have claimed their slots by now, so this one pass can switch on the
    // first `cue` entries and switch off the others.
    for (size_t i = 0; i < cues.size(); ++i)
        if (cues[i]->activeSelf() != (i < cue)) cues[i]->SetActive(i < cue);
}

}  // namespace content
