#pragma once
// What a ray or sphere cast reports about the first collider it met.

#include <string>

#include "platform/math/Vec3.h"

namespace platform {

class Collider;
class Object;

struct RaycastHit {
    /// The collider and its object; they stay valid until that object is destroyed (at the end of the
    /// frame in which Destroy was called), so a hit kept past that must be checked with Scene::Exists.
    Collider* collider = nullptr;
    Object* object = nullptr;
    std::string tag;     ///< the object's tag at the time of the cast
    Vec3 point;          ///< world point where the ray, or the swept sphere's surface, touched the collider
    Vec3 normal;         ///< unit surface normal there, facing back against the cast
    float distance = 0;  ///< how far the ray or the sphere's centre travelled, world units
};

}  // namespace platform
