#include "content/world/TrainRiders.h"

#include <cmath>

#include "content/world/FigureBuilder.h"
#include "content/world/FigureLook.h"
#include "content/world/TrainLayout.h"
#include "platform/anim/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace content {

using platform::Object;
using platform::Vec3;

void TrainRiders::Awake() {
    animator_ = GetComponent<platform::Animator>();
    if (animator_) listener_ = animator_->AddStateListener([this](const std::string& s) { OnState(s); });
}

void TrainRiders::OnDestroy() {
    // The animator is still there: objects are freed only after every component heard OnDestroy.
    if (animator_) animator_->RemoveStateListener(listener_);
    animator_ = nullptr;
}

int TrainRiders::boarded() const {
    int n = 0;
    for (Object* r : riders) n += r->activeSelf();
    return n;
}

void TrainRiders::OnState(const std::string& state) {
    if (state == "TrainDepart" || state == "LastTrainDepart")
        Board();
    else
        Clear();
}

void TrainRiders::Board() {
    // Departures can differ in size, so figures left from an earlier one are hidden before the
    // first is reused.
    Clear();
    if (!carriage) return;
    const platform::Transform& frame = carriage->transform();
    size_t next = 0;
    for (FigureLook* look : scene().FindObjectsOfType<FigureLook>()) {
        if (next == riders.size()) break;
        const platform::Transform& who = look->transform();
        Vec3 local = frame.InverseTransformPoint(who.position());
        // Tested in the carriage's frame: with the train at the platform, someone at world z 13
        // has local z 2 and counts, while someone at z 6 has -5 and does not.
        bool inside = std::fabs(local.x) < TrainLayout::kHalfLength &&
                      std::fabs(local.z) < TrainLayout::kHalfWidth && std::fabs(local.y) < 1;
        if (!inside) continue;
        Object& rider = *riders[next++];
        // These carriage-frame values work as local ones only because the holder between carriage
        // and riders has no offset or turn. y is set to 0, so the rider stands on the floor.
        rider.transform().SetLocalPosition({local.x, 0, local.z});
        // Taking the carriage's rotation out of the world rotation leaves the turn relative to it,
        // so the rider faces the same way and moves with the train.
        rider.transform().SetLocalRotation(frame.rotation().Inverse() * who.rotation());
        Dress(rider, *look);
        rider.SetActive(true);
    }
}

void TrainRiders::Clear() {
    for (Object* r : riders) r->SetActive(false);
}

void TrainRiders::Dress(Object& rider, const FigureLook& look) {
    const FigureStyle& s = look.style;
    rider.transform().SetLocalScale({s.girth, s.height, s.girth});
    auto paint = [&rider](const char* part, platform::Color c) {
        // A figure lacking the named part, or a renderer on it, just keeps its colours.
        if (platform::Transform* t = rider.transform().Find(part))
            if (auto* r = t->gameObject().GetComponent<platform::MeshRenderer>())
                r->material.SetColor(platform::Material::kColor, c);
    };
    paint(FigureBuilder::kTorso, s.clothes);
    paint(FigureBuilder::kHead, s.skin);
    // A hat has no part of its own here: the hair part is painted in the accent colour instead.
    paint(FigureBuilder::kHair, s.hat ? s.accent : s.hair);
}

}  // namespace content
