/*
 * While a spawned person is in play and its piece waits, its position is rewritten each frame,
 * overriding whatever moved it in between. On the grid the roles swap: the position is recorded
 * until a press, then held at that record.
 */
#include "pieces/ObjectHoldPosition.h"

#include "core/GameManager.h"
#include "input/MoveAxes.h"
#include "pieces/Drags.h"
#include "platform/nav/NavAgent.h"
#include "platform/scene/Object.h"

namespace game {

void ObjectHoldPosition::Start() {
    platform::Vec3 local = transform().localPosition();
    originalLocalPos = {local.x, 0.5f, local.z};
    drags = gameObject().GetComponentInParent<Drags>();
    navAgent = GetComponent<platform::NavAgent>();
}

void ObjectHoldPosition::Update() {
    SlowDownNearTheEnd();
    GameManager* gm = GameManager::Instance();
    if (!isSpawned || !gm || !gm->isGameplay || !drags) return;
    bool pointerDown = SteeringInputHeld(input());
    if (pointerDown && drags->isActive) transform().SetPosition(drags->isOnGrid ? gridPos : originalPos);
    if (drags->isOnGrid)
        gridPos = transform().position();
    else
        transform().SetPosition(originalPos + platform::Vec3{0, 0, kWaitingOffsetZ});
}

void ObjectHoldPosition::SlowDownNearTheEnd() {
    if (!navAgent || !navAgent->isActiveAndEnabled() || !navAgent->isOnNavMesh()) return;
    float left = navAgent->remainingDistance();
    // The flag limits the cut to one per approach: at 2.9 units left the speed drops by 2, later
    // frames skip it, and reaching 0 arms it again.
    if (left > 0 && left <= kSlowDownDistance && !isMinSpeed) {
        isMinSpeed = true;
        navAgent->SetSpeed(navAgent->speed() - kSlowDownBy);
    } else if (left <= 0 && isMinSpeed) {
        isMinSpeed = false;
    }
}

}  // namespace game
