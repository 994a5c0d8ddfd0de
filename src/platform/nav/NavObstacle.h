#pragma once
// A box cut out of the navigation mesh while the component is on and its object active: agents plan
// around it and steer clear of it. The cut grows by NavSettings::agentRadius on every side, so an
// agent's body, not only its centre, stays outside the box, and reaches agentHeight below the box, so
// a box hovering lower than a person still blocks. Switching it on or off takes effect in the same
// frame's navigation step (or at the next mesh query, if one comes first).
//
// The box follows its object: once the object has come to rest more than kMoveThreshold away from
// where the box was cut, the cut moves there (while the object keeps moving the old cut stays, so a
// moving box does not rebuild tiles every frame). Only the object's turn about y is honoured.
// Needs a NavWorld on the scene; without one nothing is cut (logged once). Main thread only.

#include "platform/math/Vec3.h"
#include "platform/nav/NavTileMesh.h"
#include "platform/scene/Component.h"

namespace platform {

class NavWorld;

class NavObstacle : public Component {
public:
    static constexpr float kMoveThreshold = 0.05f;  ///< world units

    Vec3 center{};       ///< box centre in the object's local space
    Vec3 size{1, 1, 1};  ///< box size in the object's local units (the object's scale applies). [Limit: >= 0]

    /// The box is cut out of the mesh now (false while switched off, before the mesh exists, or when
    /// the obstacle pool of NavSettings::maxObstacles is full).
    bool isCarving() const { return handle_ != 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorld;

    NavBox WorldBox() const;
    /// Cuts, moves or keeps the cut; returns false when the pool is full.
    bool Refresh(NavTileMesh& mesh);
    void Uncut(NavTileMesh* mesh);

    NavWorld* world_ = nullptr;
    unsigned handle_ = 0;
    NavBox cut_{};       ///< the box as cut
    NavBox lastSeen_{};  ///< the box at the previous refresh
    // What the box was made from at the previous refresh, and whether the cut matched it then: while
    // they stay the same the cut needs no look.
    unsigned long long seenStamp_ = 0;
    Vec3 seenCenter_{}, seenSize_{};
    bool settled_ = false;
    bool warnedNoWorld_ = false;
};

}  // namespace platform
