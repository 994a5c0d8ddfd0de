#pragma once
// A scene with one canvas on a 1080 x 1920 screen (one reference unit per pixel unless a test changes
// the screen), helpers that build elements and a mouse that presses, moves and releases through the
// real input queue, one frame at a time.

#include <string>

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"

namespace ui_testing {

using platform::Vec2;

class UiSceneFixture : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        input().SetScreenSize(1080, 1920);
        canvas = &MakeCanvas("Canvas");
    }

    platform::Object& MakeCanvas(std::string name, int sortOrder = 0) {
        platform::Object& o = scene().CreateObject(std::move(name));
        o.AddComponent<platform::RectTransform>();
        o.AddComponent<platform::Canvas>().sortOrder = sortOrder;
        return o;
    }

    /// A centre-anchored element with an image (a raycast target), under `parent` or the canvas.
    platform::Object& Element(std::string name, Vec2 position, Vec2 size,
                              platform::Object* parent = nullptr) {
        platform::Object& o =
            scene().CreateObject(std::move(name), &(parent ? *parent : *canvas).transform());
        auto& rt = o.AddComponent<platform::RectTransform>();
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        o.AddComponent<platform::UiImage>();
        return o;
    }

    static platform::RectTransform& Rect(platform::Object& o) {
        return *o.GetComponent<platform::RectTransform>();
    }
    static Vec2 Centre(platform::Object& o) { return Rect(o).screenRect().center(); }
    platform::UiSystem& UiSystem() { return platform::UiSystem::Of(scene()); }
    const std::vector<platform::UiDrawCommand>& Commands() {
        return platform::UiDrawList::Of(scene()).commands;
    }

    // The mouse, one frame per call.
    void Press(Vec2 at) {
        input().InjectMouseMove(at);
        input().InjectMouseButton(0, true);
        Step();
    }
    void MoveTo(Vec2 at) {
        input().InjectMouseMove(at);
        Step();
    }
    void Release() {
        input().InjectMouseButton(0, false);
        Step();
    }
    void Tap(Vec2 at) {
        Press(at);
        Release();
    }
    /// Press at `from`, move to `to` in `frames` equal steps, then release there.
    void Drag(Vec2 from, Vec2 to, int frames) {
        Press(from);
        for (int i = 1; i <= frames; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / frames));
        Release();
    }

    platform::Object* canvas = nullptr;
};

}  // namespace ui_testing
