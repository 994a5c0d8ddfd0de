// The CPU side of drawing one 1080 x 1920 frame offscreen: 300 objects of five meshes (a third with blob
// shadows) under the gameplay camera, and 50 interface elements with text. The time is the CPU time of
// the drawing thread during Renderer::Draw (our gathering and batching plus the driver's work on that
// thread); the pixels that the driver fills on its own threads (Mesa's software rasteriser where there
// is no GPU) are waited for outside it. wall_ms is the call's wall time on this machine, waits included.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

#include "BudgetCounter.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiDrawList.h"
#include "platform/window/OffscreenContext.h"

namespace {

using platform::Color;
using platform::MeshKind;
using platform::UiDrawCommand;
using platform::UiShape;
using platform::Vec2;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BuildWorld(platform::Scene& scene) {
    auto& cam = scene.CreateObject("camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 10, -3.6f});
    cam.transform().SetEulerAngles({70, 0, 0});
    cam.AddComponent<platform::Camera>().orthographicSize = 16;
    scene.CreateObject("sun").AddComponent<platform::Light>().transform().SetEulerAngles({50, -30, 0});
    const MeshKind kinds[] = {MeshKind::Box, MeshKind::Capsule, MeshKind::Sphere, MeshKind::RoundedBox,
                              MeshKind::Cylinder};
    for (int i = 0; i < 300; ++i) {
        auto& o = scene.CreateObject("thing");
        o.transform().SetPosition({static_cast<float>(i % 15) - 7, 0.5f, static_cast<float>(i / 15) - 10});
        auto& r = o.AddComponent<platform::MeshRenderer>(
            kinds[i % 5], platform::Material::Standard(Color::Bytes(40 + i % 200, 120, 220 - i % 200)));
        r.size = {0.6f, 1.0f, 0.6f};
        if (i % 3 == 0) o.AddComponent<platform::BlobShadow>();
    }
}

void BuildInterface(platform::Scene& scene) {
    auto& list = platform::UiDrawList::Of(scene).commands;
    for (int i = 0; i < 50; ++i) {
        UiDrawCommand c;
        const float x = static_cast<float>(i % 10) * 100 + 40, y = static_cast<float>(i / 10) * 150 + 1100;
        c.min = {x, y};
        c.max = {x + 90, y + 90};
        c.shape = i % 5 == 0   ? UiShape::Text
                  : i % 5 == 1 ? UiShape::Icon
                  : i % 5 == 2 ? UiShape::Star
                  : i % 5 == 3 ? UiShape::Circle
                               : UiShape::RoundedRect;
        c.icon = platform::UiIcon::Undo;
        c.text = "Stage " + std::to_string(i);
        c.fontSize = 36;
        c.cornerRadius = 20;
        c.outlineWidth = i % 2 ? 4 : 0;
        c.shadow = i % 3 == 0;
        list.push_back(c);
    }
}

void BM_DrawFrame300Objects50Elements(benchmark::State& state) {
    std::string why;
    auto context = platform::OffscreenContext::Create(&why);
    if (!context) {
        state.SkipWithError(("no offscreen GL context: " + why).c_str());
        return;
    }
    {
        platform::Scene scene;
        scene.input().SetScreenSize(1080, 1920);
        BuildWorld(scene);
        BuildInterface(scene);
        auto& renderer = scene.AddSystem<platform::Renderer>(scene, platform::Renderer::Output::Offscreen);
        scene.Frame(bench::kFrameBudgetSeconds);  // meshes made, glyphs rasterised
        glFinish();
        double cpu = 0, wall = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = ThreadSeconds();
            renderer.Draw();
            const double took = ThreadSeconds() - cpuStart;
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(took);
            cpu += took;
            glFinish();
        }
        const double frames = std::max<double>(1, static_cast<double>(state.iterations()));
        state.counters["budget_fraction"] = cpu / frames / bench::kFrameBudgetSeconds;
        state.counters["wall_ms"] = wall / frames * 1000;
        state.counters["draw_calls"] = renderer.lastDrawCalls();
        state.counters["instances"] = renderer.lastInstances();
    }
}
BENCHMARK(BM_DrawFrame300Objects50Elements)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
