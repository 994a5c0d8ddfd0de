/*
 * Draws two aids for a drag: a dotted line from the held people to their ghosts, and a short red
 * blink where a refused drop was let go. Build makes the dots and red figures once, hidden;
 * afterwards they are only moved and switched on or off. The trail is worked out afresh from the
 * mouse record in each LateUpdate. The blink runs on what Refused stored, so it carries on once
 * the ghosts are gone.
 */
#include "content/world/DragFeedback.h"

#include <algorithm>
#include <cmath>

#include "content/world/FigureBuilder.h"
#include "content/world/Marks.h"
#include "content/world/PieceTemplate.h"
#include "content/world/Shapes.h"
#include "core/MouseStatus.h"
#include "pieces/Drags.h"
#include "platform/anim/Animator.h"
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

// Null entries are skipped and not counted; with nothing left to average, the zero vector comes
// back instead of a division by zero.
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
    // The Ghost finish colours both torso and head from the clothes, so this one colour turns the
    // whole figure red.
    FigureStyle refused;
    refused.clothes = Rgb(235, 40, 40);
    for (int i = 0; i < kMaxPeople; ++i) {
        Object& f = AddChild(root, "RefusedPreview", {}, root.layer);
        FigureBuilder::Build(f, refused, FigureBuilder::Finish::Ghost);
        // AddMark returns its badge hidden; switched on here, the cross then shows and hides
        // together with its figure.
        AddMark(f, MarkKind::Refused, {0, 1.85f, 0}, 0.7f).SetActive(true);
        f.SetActive(false);
        feedback.flashes.push_back(&f);
    }
    return feedback;
}

DragFeedback* DragFeedback::Of(const platform::Scene& scene) {
    return scene.FindObjectOfType<DragFeedback>();
}

// Positions are copied while the ghosts still stand where they were let go. Inactive ghosts are
// skipped, so a call made after they are put away would store nothing and flash nothing.
void DragFeedback::Refused(game::Drags& group) {
    const Vec3 away = group.transform().position() - group.originalPosition;
    if (std::hypot(away.x, away.z) < kMovedEnough) return;
    flashAt_.clear();
    for (Object* ghost : group.ghost) {
        if (!ghost || !ghost->activeInHierarchy() || flashAt_.size() >= flashes.size()) continue;
        // The ghost's figure is where the player saw the preview (on a seat or hovering).
        platform::Transform* figure =
            ghost->transform().childCount() ? ghost->transform().GetChild(0) : nullptr;
        flashAt_.push_back((figure ? *figure : ghost->transform()).position());
    }
    // Figures from this index on stay hidden: with three positions stored, only flashes 0 to 2
    // blink.
    flashing_ = flashAt_.size();
    flashLeft_ = flashing_ ? kFlashSeconds : 0;
    for (Object* person : group.child)
        if (auto* a = person ? person->GetComponentInChildren<platform::Animator>(true) : nullptr)
            a->Play("Refuse");
}

void DragFeedback::LateUpdate() {
    Trail();
    Flash();
}

void DragFeedback::Trail() {
    game::MouseStatus* record = game::MouseStatus::Instance;
    Object* held = record ? record->currentObject : nullptr;
    game::Drags* group = held ? held->GetComponent<game::Drags>() : nullptr;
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
        // Ten dots cut the way into eleven parts: the first sits at 1/11 and the last at 10/11.
        dots[i]->transform().SetPosition(from + (to - from) * k);
    }
}

void DragFeedback::Flash() {
    if (flashLeft_ > 0) flashLeft_ -= time().deltaTime;
    // Each 0.2 second blink is lit first and dark for its last 0.07: with 0.5 left the remainder
    // is 0.1 and the figures show, with 0.45 left it is 0.05 and they hide.
    const bool on = flashLeft_ > 0 && std::fmod(flashLeft_, kBlinkSeconds) > kBlinkSeconds * 0.35f;
    for (size_t i = 0; i < flashes.size(); ++i) {
        const bool visible = on && i < flashing_;
        if (visible) flashes[i]->transform().SetPosition(flashAt_[i]);
        if (flashes[i]->activeSelf() != visible) flashes[i]->SetActive(visible);
    }
}

}  // namespace content
