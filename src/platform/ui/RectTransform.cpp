/*
 * Turns anchors, pivot and offsets into screen frames, recomputed at each call. FrameOf climbs to
 * the topmost canvas, or to the scene root when there is none, then comes back down, applying
 * InnerFrame for the parent's mask and FrameIn for the child's layout at each level. The screen
 * queries and the setters that need real sizes start from such a frame, while the offset setters
 * work on the stored fields alone.
 */
#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask.h"

namespace platform {
namespace {

float DrawnAngle(const Transform& t) {
    if (t.localRotation() == Quat{}) return 0;
    return t.localEulerAngles().z;
}

// A 540 x 960 screen gives scale 0.5 and a frame of 1080 x 1920 units.
UiFrame UnparentedFrame(Scene& scene) {
    const Input& in = scene.input();
    Vec2 screen{static_cast<float>(in.screenWidth), static_cast<float>(in.screenHeight)};
    return Canvas::ScreenFrame(screen, Canvas::ScaleFactor(screen));
}

}  // namespace

// Moves the min corner and leaves the max corner in place. With pivot 0.5, size 100 and position
// 0, changing the min offset from -50 to -70 gives size 120 and position -10, so the max offset
// stays 50.
void RectTransform::SetOffsetMin(Vec2 value) {
    Vec2 shift = value - offsetMin();
    sizeDelta -= shift;
    anchoredPosition += Mul(shift, Vec2{1, 1} - pivot);
}

void RectTransform::SetOffsetMax(Vec2 value) {
    Vec2 shift = value - offsetMax();
    sizeDelta += shift;
    anchoredPosition += Mul(shift, pivot);
}

void RectTransform::Stretch(Vec2 marginMin, Vec2 marginMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    SetOffsetMin(marginMin);
    // Negated because a margin points inwards from the max corner. Margins of 10 and 20 give a
    // sizeDelta of -30, so a parent 300 wide leaves 270.
    SetOffsetMax(-marginMax);
}

// Subtracts what the anchors already span: in a parent 1000 wide with anchors 0.25 and 0.75, size
// 600 stores 100. With anchors apart, the result holds for the parent's present size only, so a
// later parent resize changes the length.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Transform* up = transform().parent();
    UiFrame parent = up ? FrameOf(up->gameObject()) : UnparentedFrame(scene());
    int i = axis == Axis::Horizontal ? 0 : 1;
    float span = (i == 0 ? parent.local.width() * (anchorMax.x - anchorMin.x)
                         : parent.local.height() * (anchorMax.y - anchorMin.y));
    (i == 0 ? sizeDelta.x : sizeDelta.y) = size - span;
}

UiFrame RectTransform::FrameIn(const UiFrame& parent) const {
    Vec2 parentSize = parent.local.size();
    Vec2 boxMin = parent.local.min + Mul(parentSize, anchorMin);
    Vec2 boxMax = parent.local.min + Mul(parentSize, anchorMax);
    Vec2 span = boxMax - boxMin;
    Vec2 size = span + sizeDelta;
    // Measured from the parent's pivot, like parent.local. In a parent spanning -100 to 100, full
    // stretch with sizeDelta -20 and pivot 0 puts the pivot at -100 and the local rectangle at 0
    // to 180.
    Vec2 pivotInParent = boxMin + Mul(span, pivot) + anchoredPosition;

    const Transform& t = transform();
    UiFrame f = parent;  // keeps the clip
    // Placed with the parent's scale alone; localScale enters only the frame's own scale, so
    // scaling leaves the pivot where it is.
    f.pivot = parent.ToScreen(pivotInParent);
    f.scale = Mul(parent.scale, {t.localScale().x, t.localScale().y});
    f.local = {-Mul(size, pivot), Mul(size, Vec2{1, 1} - pivot)};
    f.rotation = parent.rotation + DrawnAngle(t);
    return f;
}

UiFrame RectTransform::InnerFrame(const Object& object, const UiFrame& frame) {
    auto* mask = object.GetComponent<RectMask>();
    if (!mask || !mask->enabled()) return frame;
    UiFrame inner = frame;
    UiRect r = frame.ScreenRect();
    // Without an earlier clip the rectangle is taken as it is, because frame.clip means nothing
    // while clipped is false.
    inner.clip = frame.clipped ? UiRect::Intersect(frame.clip, r) : r;
    inner.clipped = true;
    return inner;
}

UiFrame RectTransform::FrameOf(const Object& object) {
    // The path from the object up to the scene root, then layout back down from the topmost canvas.
    std::vector<const Object*> path;
    for (const Object* o = &object; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        path.push_back(o);
    // The path's length stands for no canvas found. The loop runs to the end, so the last match,
    // nearest the root, wins.
    size_t top = path.size();
    for (size_t i = 0; i < path.size(); ++i)
        if (path[i]->GetComponent<Canvas>()) top = i;

    UiFrame f;
    size_t start;
    if (top < path.size()) {
        f = path[top]->GetComponent<Canvas>()->RootFrame();
        start = top;
    } else {
        f = UnparentedFrame(object.scene());
        start = path.size() - 1;
        if (auto* rt = path[start]->GetComponent<RectTransform>()) f = rt->FrameIn(f);
    }
    // Runs from just below the start down to the object itself, with path[i + 1] as the parent.
    // The object's own mask is never applied to its own frame, and a canvas asked for itself skips
    // the loop.
    for (size_t i = start; i-- > 0;) {
        f = InnerFrame(*path[i + 1], f);
        if (auto* rt = path[i]->GetComponent<RectTransform>()) f = rt->FrameIn(f);
    }
    return f;
}

UiRect RectTransform::rect() const { return frame().local; }

UiRect RectTransform::screenRect() const { return frame().ScreenRect(); }

Vec2 RectTransform::pivotScreenPosition() const { return frame().pivot; }

void RectTransform::SetPivotScreenPosition(Vec2 screen) {
    UiFrame now = frame();
    // The parent's scale is this frame's scale without this object's own localScale.
    Vec3 own = transform().localScale();
    // With parent scale 0.5 and own scale 2 the frame's scale is 1, and dividing gives back 0.5,
    // so a 10 pixel move adds 20 units. A zero scale on either axis cannot be undone, and the
    // element then stays put.
    Vec2 parentScale{own.x != 0 ? now.scale.x / own.x : 0, own.y != 0 ? now.scale.y / own.y : 0};
    if (parentScale.x == 0 || parentScale.y == 0) return;
    Vec2 move = screen - now.pivot;
    anchoredPosition += Vec2{move.x / parentScale.x, move.y / parentScale.y};
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const {
    UiFrame f = frame();
    if (f.scale.x == 0 || f.scale.y == 0) return false;
    local = f.ToLocal(screen);
    return true;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    // Keeps climbing after a match so that an outer canvas replaces a nested one.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

RectTransform& RectTransform::Of(Object& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

}  // namespace platform
