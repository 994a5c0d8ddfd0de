#pragma once
// A piece: a group of people in a fixed formation that the player picks up, moves and lets go, by the
// pointer (press/drag/release on its collider) or by the on-screen joystick (Down/Drag/Up). While it
// moves its people stay put (ObjectHoldPosition) and its ghosts look for the cells under it; at the
// release the drop is placed (people walk to their cells) or the piece goes home.
//
// One piece is in hand at a time, and only the input that picked it up moves it or lets it go: the
// candidate list under the ghosts is shared by all pieces. A placed piece is picked up again only as an
// undo of its placement (and of every later one), so only while nobody walks.

#include <functional>
#include <vector>

#include "platform/math/Ray.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace platform {
class BoxCollider;
class NavAgent;
class Object;
}  // namespace platform

namespace game {

class Drops;
class ObjectRayCast;

class Drags : public platform::Component {
public:
    platform::Vec3 originalPosition{};         ///< home on the platform (set by the pool at spawn)
    std::vector<platform::Object*> child;      ///< the people, in formation order (template)
    std::vector<platform::Object*> ghost;      ///< one ghost per person, same order (template)
    std::vector<ObjectRayCast*> ghostRayCast;  ///< built at start
    std::vector<Drops*> whereTo;               ///< the cells given at the placement
    Drops* temp = nullptr;
    platform::Ray mouseRays{};  ///< camera ray through the pointer, per drag step
    std::vector<bool> isHitGrid;
    std::vector<bool> isHitPeople;
    int totalOnGrid = 0;
    int totalOnPeople = 0;
    bool isActive = false;  ///< being moved
    bool isOnGrid = false;  ///< its people stand on, or walk to, the train's grid
    bool isPlaced = false;
    bool firstCheck = true;                ///< no person of the latest placement has arrived or bumped yet
    std::vector<platform::Object*> blink;  ///< hint objects (template)
    std::vector<platform::NavAgent*> agentTemp;  ///< the people's agents, built at start
    platform::BoxCollider* col = nullptr;
    platform::Vec3 targetPos{};
    /// Told when a drop is sent home, before the ghosts are put away: the content shows the refusal.
    std::function<void(Drags&)> refused;

    void Start() override;
    void OnEnable() override;
    /// Put away while held (the stage left under a finger): the hold ends here, as nobody will let go.
    void OnDisable() override;

    // The pointer path.
    void OnPointerDown() override { Press(true); }
    void OnPointerDrag() override { DragStep(true); }
    void OnPointerUp() override { Release(true); }
    void OnPointerCancel() override { Cancel(true); }
    // The joystick path.
    void Down() { Press(false); }
    void Drag() { DragStep(false); }
    void Up() { Release(false); }
    /// The joystick's touch was cancelled: as Up, but dropped nowhere.
    void CancelUp() { Cancel(false); }

    /// Every person with an animator wiggles ("Vibrate").
    void AnimVib();
    /// The placement: each person gets the i-th candidate cell in cell-number order and walks there.
    void Check();
    /// The walk watch of person `piece`: polls its agent until it has arrived, then settles it.
    platform::Routine ReachTarget(int piece);

    /// Held now by the pointer or by the joystick path (stick, keys, arrows).
    bool held() const { return hand_ != Hand::None; }

private:
    enum class Hand { None, Pointer, Joystick };
    static Hand HandOf(bool pointer) { return pointer ? Hand::Pointer : Hand::Joystick; }

    void Press(bool pointer);
    void PickUp(bool pointer);
    bool MayTakeBack() const;
    void TakeBack(bool pointer);
    void DragStep(bool pointer);
    void Release(bool pointer);
    void Cancel(bool pointer);
    bool cancelling_ = false;  ///< the release under way is a cancelled touch's
    bool DropAccepted() const;
    void PlaceDrop(bool pointer);
    void ReturnHome();
    void GoHome();
    void PutGhostsAway();
    void SettlePerson(platform::Object& person, int piece);

    float multiplierSpeed = 1.3f;
    platform::Vec3 t_InitPos{};  ///< screen position of the piece at the last press
    platform::Vec3 dist{};       ///< grab offset at the last press
    Hand hand_ = Hand::None;     ///< the input that picked the piece up, until it lets go
};

}  // namespace game
