#pragma once
// The HUD's joystick as the content builds it, on a 1080 x 1920 screen (one canvas unit per pixel),
// with the game core open for play, the placement record, and the HUD's piece list holding pieces that
// have no people or ghosts unless a test gives them some (a drop is then always sent home). A finger
// presses, moves and lifts through the real input queue and the interface toolkit, one frame at a time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/input/JoystickTemplate.h"
#include "core/GameManager.h"
#include "core/MouseStatus.h"
#include "input/KeyboardSteer.h"
#include "input/VirtualJoystick.h"
#include "pieces/Drags.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "screens/UIGameplay.h"
#include "screens/UIManager.h"
#include "support/SceneFixture.h"

namespace input_testing {

using platform::Object;
using platform::Vec2;
using platform::Vec3;

class JoystickFixture : public testing_support::SceneFixture {
protected:
    static constexpr int kFinger = 0;

    void SetUp() override {
        input().SetScreenSize(1080, 1920);
        gm = &scene().CreateObject("GameManager").AddComponent<game::GameManager>();
        gm->isGameplay = true;
        record = &scene().CreateObject("MouseStatus").AddComponent<game::MouseStatus>();
        ui = &scene().CreateObject("UIManager").AddComponent<game::UIManager>();
        // The HUD's logic only for its piece list and selection: asleep, so it greets no stage.
        Object& logic = scene().CreateObject("HudLogic");
        logic.SetActive(false);
        hud = &logic.AddComponent<game::UIGameplay>();
        ui->uiGameplay = hud;

        Object& canvas = scene().CreateObject("Canvas");
        canvas.AddComponent<platform::Canvas>();
        panel = &scene().CreateObject("HUD", &canvas.transform());
        platform::RectTransform::Of(*panel).Stretch();
        // Built asleep, so that a test can set the joystick's fields before it first wakes.
        panel->SetActive(false);
        content::BuildJoystick(*panel);
        joystick = panel->GetComponentInChildren<game::VirtualJoystick>(true);
        ASSERT_NE(joystick, nullptr);
        steer = joystick->GetComponent<game::KeyboardSteer>();
        Configure(*joystick);
        panel->SetActive(true);
        piece = &AddPiece("Piece0", {2, 0, -3});
        Step();
        centre = StickScreen();
    }

    /// Field values of the scene, set before the joystick first wakes.
    virtual void Configure(game::VirtualJoystick&) {}

    game::Drags& AddPiece(std::string name, Vec3 home) {
        Object& o = scene().CreateObject(std::move(name));
        o.transform().SetPosition(home);
        auto& d = o.AddComponent<game::Drags>();
        d.originalPosition = home;
        hud->pieces.push_back(&o);
        return d;
    }

    // --- the finger, one frame per call ---
    void Press(Vec2 at) {
        input().InjectTouchDown(kFinger, at);
        Step();
    }
    void MoveTo(Vec2 at) {
        input().InjectTouchMove(kFinger, at);
        Step();
    }
    void Lift(Vec2 at) {
        input().InjectTouchUp(kFinger, at);
        Step();
    }

    platform::RectTransform& StickRect() { return *joystick->Stick->GetComponent<platform::RectTransform>(); }
    platform::RectTransform& BaseRect() {
        return *joystick->JoystickBase->GetComponent<platform::RectTransform>();
    }
    Vec2 StickScreen() { return StickRect().pivotScreenPosition(); }
    Vec2 BaseScreen() { return BaseRect().pivotScreenPosition(); }
    float Horizontal() { return scene().axes().Get("Horizontal"); }
    float Vertical() { return scene().axes().Get("Vertical"); }
    Vec3 PiecePosition() { return piece->transform().position(); }
    long FixedSteps() { return scene().time().fixedStepCount; }

    game::GameManager* gm = nullptr;
    game::MouseStatus* record = nullptr;
    game::UIManager* ui = nullptr;
    game::UIGameplay* hud = nullptr;
    Object* panel = nullptr;
    game::VirtualJoystick* joystick = nullptr;
    game::KeyboardSteer* steer = nullptr;
    game::Drags* piece = nullptr;
    Vec2 centre;  ///< the stick's middle on the screen at rest
};

}  // namespace input_testing
