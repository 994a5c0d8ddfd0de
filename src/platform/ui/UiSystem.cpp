#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <span>

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiDrawList.h"

namespace platform {
namespace {

constexpr int kMouse = PointerEventData::kMousePointerId;

Object* Parent(const Object* o) {
    Transform* p = o->transform().parent();
    return p ? &p->gameObject() : nullptr;
}

bool IsSelfOrBelow(const Object* o, const Object& top) {
    for (; o; o = Parent(o))
        if (o == &top) return true;
    return false;
}

// Calls `call` on every enabled, active handler of type H on the object, in component order; says
// whether there was one. The index walk lets a handler add components to its own object.
template <typename H, typename Call>
bool Execute(Object* o, Call call) {
    if (!o || o->IsDestroyed()) return false;
    bool any = false;
    const auto& components = o->components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c)) {
            call(*h);
            any = true;
        }
    }
    return any;
}

template <typename H>
bool Has(const Object* o) {
    for (const auto& c : o->components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

/// The object itself or the nearest one above it with a handler of type H.
template <typename H>
Object* HandlerUp(Object* from) {
    for (Object* o = from; o; o = Parent(o))
        if (!o->IsDestroyed() && Has<H>(o)) return o;
    return nullptr;
}

template <typename T>
std::vector<T*> Copy(const std::vector<T*>& v) {
    return v;
}

}  // namespace

UiSystem::UiSystem(Scene& scene) : scene_(scene), drawList_(UiDrawList::Of(scene)) {}

UiSystem& UiSystem::Of(Scene& scene) {
    if (auto* ui = scene.GetSystem<UiSystem>()) return *ui;
    return scene.AddSystem<UiSystem>(scene);
}

// ---------------------------------------------------------------- registration

void UiSystem::Register(Canvas& c) {
    if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}
void UiSystem::Unregister(Canvas& c) { std::erase(canvases_, &c); }
void UiSystem::Register(Selectable& s) {
    if (std::find(controls_.begin(), controls_.end(), &s) == controls_.end()) controls_.push_back(&s);
}
void UiSystem::Unregister(Selectable& s) { std::erase(controls_, &s); }
void UiSystem::Register(ScrollRect& v) {
    if (std::find(views_.begin(), views_.end(), &v) == views_.end()) views_.push_back(&v);
}
void UiSystem::Unregister(ScrollRect& v) { std::erase(views_, &v); }

// ---------------------------------------------------------------- the tree

std::vector<Canvas*> UiSystem::DrawOrder() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && !c->gameObject().IsDestroyed() && c->isRootCanvas())
            roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

void UiSystem::Flatten() {
    nodes_.clear();
    graphics_.clear();
    canvasNodes_.clear();
    for (Canvas* c : DrawOrder()) {
        size_t begin = nodes_.size();
        FlattenObject(c->gameObject(), -1);
        canvasNodes_.push_back({c, begin, nodes_.size()});
    }
    nodesStamp_ = scene_.hierarchyStamp();
}

void UiSystem::FlattenObject(Object& o, int parent) {
    Node node{&o,
              parent < 0 ? nullptr : o.GetComponent<RectTransform>(),
              parent,
              false,
              static_cast<unsigned>(graphics_.size()),
              0};
    if (o.GetComponent<Graphic>())  // a bare container has none (remembered by the object)
        for (const auto& c : o.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get())) {
                graphics_.push_back(g);
                ++node.graphicCount;
            }
    const size_t index = nodes_.size();
    nodes_.push_back(node);
    for (Transform* child : o.transform().children()) {
        Object& c = child->gameObject();
        if (!c.activeSelf() || c.IsDestroyed()) continue;
        nodes_[index].hasChildren = true;
        FlattenObject(c, static_cast<int>(index));
    }
}

// Visits every element of the active root canvases in draw order, with its frame and its graphics.
template <typename Visit>
void UiSystem::Walk(Visit&& visit) {
    if (!nodesStamp_ || *nodesStamp_ != scene_.hierarchyStamp()) Flatten();
    frames_.resize(nodes_.size());
    innerFrames_.resize(nodes_.size());
    // Sort orders are the canvases' to change at any time: their order is taken afresh.
    for (Canvas* c : DrawOrder()) {
        auto it = std::find_if(canvasNodes_.begin(), canvasNodes_.end(),
                               [c](const CanvasNodes& n) { return n.canvas == c; });
        if (it == canvasNodes_.end()) continue;
        for (size_t i = it->begin; i < it->end; ++i) {
            const Node& n = nodes_[i];
            UiFrame& frame = frames_[i];
            if (n.parent < 0) {
                frame = c->RootFrame();
            } else {
                const UiFrame& inner = innerFrames_[static_cast<size_t>(n.parent)];
                frame = n.rect ? n.rect->FrameIn(inner) : inner;
            }
            if (n.hasChildren) innerFrames_[i] = RectTransform::InnerFrame(*n.object, frame);
            visit(*n.object, frame,
                  std::span<Graphic* const>(graphics_.data() + n.firstGraphic, n.graphicCount));
        }
    }
}

void UiSystem::CollectTargets() {
    targetsStamp_ = scene_.hierarchyStamp();
    targets_.clear();
    Walk([this](Object& o, const UiFrame& f, std::span<Graphic* const> graphics) {
        for (Graphic* g : graphics)
            if (g->raycastTarget && g->isActiveAndEnabled()) {
                targets_.push_back({&o, f});
                return;
            }
    });
}

Object* UiSystem::HitAmongTargets(Vec2 screen) const {
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
        if (it->frame.Hits(screen)) return it->object;
    return nullptr;
}

Object* UiSystem::Raycast(Vec2 screen) {
    CollectTargets();
    return HitAmongTargets(screen);
}

void UiSystem::Rebuild() {
    for (Selectable* s : Copy(controls_)) s->ApplyState();
    auto& commands = drawList_.commands;
    commands.clear();
    targets_.clear();
    // One walk draws the interface and lists its targets, so the next input phase hits what was drawn.
    Walk([this, &commands](Object& o, const UiFrame& f, std::span<Graphic* const> graphics) {
        bool target = false;
        for (Graphic* g : graphics)
            if (g->isActiveAndEnabled()) {
                g->Emit(f, commands);
                target = target || g->raycastTarget;
            }
        if (target) targets_.push_back({&o, f});
    });
    targetsStamp_ = scene_.hierarchyStamp();
}

// ---------------------------------------------------------------- input phase

void UiSystem::AfterInput() {
    // The targets listed when the interface was last drawn hold while no element came, went, moved in
    // the tree or was switched on or off since.
    if (!targetsStamp_ || *targetsStamp_ != scene_.hierarchyStamp()) CollectTargets();
    ReadPointers();
    scene_.input().pointerOverInterface = PrimaryPressOverInterface();
}

void UiSystem::ReadPointers() {
    Input& in = scene_.input();
    for (auto& [id, p] : pointers_) p.seen = false;
    // The mouse counts from its first movement or press, so a touch screen's idle mouse at (0, 0)
    // never highlights anything.
    mouseSeen_ = mouseSeen_ || in.GetAxis("Mouse X") != 0 || in.GetAxis("Mouse Y") != 0 ||
                 in.GetMouseButton(0) || in.GetMouseButtonUp(0);
    // On a touch screen the device layer also drives the mouse from the first finger; while fingers
    // are down that mouse is their echo, and reading it too would click every button twice.
    if (mouseSeen_ && in.touchCount() == 0)
        ReadPointer(kMouse, in.mousePosition(), in.GetMouseButtonDown(0), in.GetMouseButtonUp(0),
                    in.GetMouseButtonCanceled(0));
    for (const Touch& t : in.touches()) {
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        ReadPointer(t.fingerId, t.position, t.phase == TouchPhase::Began, ended,
                    t.phase == TouchPhase::Canceled);
    }
    // A finger that went without an end phase is let go where it was last seen.
    for (auto& [id, p] : pointers_)
        if (!p.seen) {
            p.down = false;
            p.up = p.pressing;
            p.hit = p.data.pointerCurrentRaycast = nullptr;
            p.data.delta = {};
        }
}

void UiSystem::ReadPointer(int id, Vec2 position, bool down, bool up, bool canceled) {
    Pointer& p = pointers_[id];
    p.data.pointerId = id;
    p.seen = true;
    p.data.delta = p.hasPosition ? position - p.data.position : Vec2{};
    p.data.position = position;
    p.hasPosition = true;
    p.hit = p.data.pointerCurrentRaycast = HitAmongTargets(position);
    p.down = down && !p.pressing;
    p.up = up && p.pressing;
    if (p.up) p.data.canceled = canceled;
    if (p.down) {
        p.pressing = true;
        p.pressOverInterface = p.hit != nullptr;
    }
}

bool UiSystem::IsPointerOverInterface(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pressing && it->second.pressOverInterface;
}

bool UiSystem::PrimaryPressOverInterface() const {
    if (IsPointerOverInterface(kMouse)) return true;
    const auto& touches = scene_.input().touches();
    return !touches.empty() && IsPointerOverInterface(touches.front().fingerId);
}

// ---------------------------------------------------------------- pointer events

void UiSystem::PointerEvents() {
    for (auto& [id, p] : pointers_) Dispatch(p);
    // A finger's record lives for one press; the mouse's stays for hovering.
    std::erase_if(pointers_,
                  [](const auto& entry) { return entry.first != kMouse && !entry.second.pressing; });
}

void UiSystem::Dispatch(Pointer& p) {
    bool finger = p.data.pointerId != kMouse;
    if (!finger || p.pressing) EnterExit(p, p.hit);
    if (p.down) Press(p);
    if (p.pressing) {
        // Movement in the frame of the release still drags, so the drag ends where the finger lifted.
        Drag(p);
        if (p.up) Release(p);
    }
    if (finger && !p.pressing) EnterExit(p, nullptr);
}

void UiSystem::EnterExit(Pointer& p, Object* now) {
    if (p.entered == now) return;
    Object* common = nullptr;
    for (Object* a = p.entered; a && !common; a = Parent(a))
        if (IsSelfOrBelow(now, *a)) common = a;
    for (Object* a = p.entered; a && a != common; a = Parent(a))
        Execute<PointerExitHandler>(a, [&](PointerExitHandler& h) { h.OnPointerExit(p.data); });
    p.entered = now;
    // Enter goes from the new target upwards, stopping below what the pointer never left.
    for (Object* b = now; b && b != common; b = Parent(b))
        Execute<PointerEnterHandler>(b, [&](PointerEnterHandler& h) { h.OnPointerEnter(p.data); });
}

void UiSystem::Press(Pointer& p) {
    PointerEventData& d = p.data;
    d.pressPosition = d.position;
    d.pressEventCamera = nullptr;
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    d.canceled = false;
    d.pointerPress = nullptr;
    for (Object* o = p.hit; o && !d.pointerPress; o = Parent(o))
        if (Execute<PointerPressHandler>(o, [&](PointerPressHandler& h) { h.OnPointerPressed(d); }))
            d.pointerPress = o;
    // An element that only clicks still owns the press, so that its click can be matched on release.
    if (!d.pointerPress) d.pointerPress = HandlerUp<PointerClickHandler>(p.hit);
    d.pointerDrag = HandlerUp<DragHandler>(p.hit);
    Execute<PotentialDragHandler>(d.pointerDrag,
                                  [&](PotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void UiSystem::Drag(Pointer& p) {
    PointerEventData& d = p.data;
    if (!d.pointerDrag || d.delta == Vec2{}) return;
    if (!d.dragging) {
        float threshold = DragThresholdPixels(d.pointerDrag);
        if (d.useDragThreshold && (d.position - d.pressPosition).SqrLength() < threshold * threshold) return;
        Execute<BeginDragHandler>(d.pointerDrag, [&](BeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    // The drag takes the press over: the pressed element lets go and will not click.
    if (d.pointerPress && d.pointerPress != d.pointerDrag) {
        Execute<PointerReleaseHandler>(d.pointerPress,
                                       [&](PointerReleaseHandler& h) { h.OnPointerReleased(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
    }
    Execute<DragHandler>(d.pointerDrag, [&](DragHandler& h) { h.OnDrag(d); });
}

void UiSystem::Release(Pointer& p) {
    PointerEventData& d = p.data;
    if (d.canceled) d.eligibleForClick = false;
    Execute<PointerReleaseHandler>(d.pointerPress, [&](PointerReleaseHandler& h) { h.OnPointerReleased(d); });
    if (d.pointerPress && d.eligibleForClick && HandlerUp<PointerClickHandler>(p.hit) == d.pointerPress)
        Execute<PointerClickHandler>(d.pointerPress, [&](PointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging) Execute<EndDragHandler>(d.pointerDrag, [&](EndDragHandler& h) { h.OnEndDrag(d); });
    d.pointerPress = d.pointerDrag = nullptr;
    d.dragging = false;
    d.eligibleForClick = false;
    p.pressing = false;
    p.up = false;
}

float UiSystem::DragThresholdPixels(const Object* near) const {
    Canvas* canvas = nullptr;
    for (const Object* o = near; o; o = Parent(o))
        if (auto* c = o->GetComponent<Canvas>()) canvas = c;
    if (canvas) return kDragThreshold * canvas->scaleFactor();
    const Input& in = scene_.input();
    return kDragThreshold *
           Canvas::ScaleFactor({static_cast<float>(in.screenWidth), static_cast<float>(in.screenHeight)});
}

// ---------------------------------------------------------------- animation and teardown

void UiSystem::Animate() {
    float seconds = scene_.time().unscaledDeltaTime;
    for (ScrollRect* v : Copy(views_))
        if (v->isActiveAndEnabled()) v->Advance(seconds);
    Rebuild();
}

void UiSystem::OnObjectDestroyed(Object& object) {
    // The first call of a destroyed subtree is its root, so references into the subtree move up to
    // the surviving parent (for enter/exit) or are dropped.
    auto drop = [&object](Object*& ref) {
        if (ref && IsSelfOrBelow(ref, object)) ref = nullptr;
    };
    for (auto& [id, p] : pointers_) {
        if (p.entered && IsSelfOrBelow(p.entered, object)) p.entered = Parent(&object);
        drop(p.hit);
        drop(p.data.pointerCurrentRaycast);
        drop(p.data.pointerPress);
        drop(p.data.pointerDrag);
    }
    std::erase_if(targets_, [&object](const Target& t) { return IsSelfOrBelow(t.object, object); });
}

}  // namespace platform
