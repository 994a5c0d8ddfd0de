#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiSystem.h"

namespace platform {

float Canvas::ScaleFactor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    // Weighing the logarithms keeps the factor fair to both ratios: a screen twice as wide and half as
    // tall as the reference keeps scale 1 at match 0.5, which a plain average would not.
    float logW = std::log2(screen.x / reference.x);
    float logH = std::log2(screen.y / reference.y);
    return std::exp2(logW + (logH - logW) * std::clamp(match, 0.0f, 1.0f));
}

UiFrame Canvas::ScreenFrame(Vec2 screen, float scale) {
    UiFrame f;
    f.pivot = screen * 0.5f;
    f.scale = {scale, scale};
    Vec2 half = screen * (0.5f / scale);
    f.local = {-half, half};
    return f;
}

Vec2 Canvas::ScreenSize() const {
    const Input& in = scene().input();
    return {static_cast<float>(in.screenWidth), static_cast<float>(in.screenHeight)};
}

float Canvas::scaleFactor() const {
    return ScaleFactor(ScreenSize(), referenceResolution, matchWidthOrHeight);
}

Vec2 Canvas::size() const { return ScreenSize() / scaleFactor(); }

bool Canvas::isRootCanvas() const {
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (p->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

UiFrame Canvas::RootFrame() const { return ScreenFrame(ScreenSize(), scaleFactor()); }

void Canvas::OnEnable() { UiSystem::Of(scene()).Register(*this); }

void Canvas::OnDisable() {
    if (auto* ui = scene().GetSystem<UiSystem>()) ui->Unregister(*this);
}

}  // namespace platform
