#include "input/KeyboardSteer.h"

#include "core/GameManager.h"
#include "input/MoveAxes.h"
#include "input/VirtualJoystick.h"
#include "pieces/Drags.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "screens/UIGameplay.h"
#include "screens/UIManager.h"

namespace game {

namespace {

Drags* SelectedPiece() {
    UIManager* ui = UIManager::Instance();
    UIGameplay* hud = ui ? ui->uiGameplay : nullptr;
    if (!hud || hud->current < 0 || hud->current >= static_cast<int>(hud->pieces.size())) return nullptr;
    platform::Object* piece = hud->pieces[static_cast<size_t>(hud->current)];
    return piece ? piece->GetComponent<Drags>() : nullptr;
}

}  // namespace

void KeyboardSteer::Update() {
    // An arrow button (or anything else) that let the piece go ends the steering; a key still held
    // then picks up the newly selected piece.
    GameManager* gm = GameManager::Instance();
    if (steered_ && gm && !gm->isDrag) steered_ = nullptr;
    bool held = SteeringKeyHeld(input());
    if (steered_ && !held) End();
    if (!steered_ && held && MayBegin()) Begin();
}

void KeyboardSteer::FixedUpdate() {
    // A piece let go by someone else (an arrow) is left where it was dropped.
    GameManager* gm = GameManager::Instance();
    if (steered_ && gm && gm->isDrag && !VirtualJoystick::Held(scene())) steered_->Drag();
}

void KeyboardSteer::OnDisable() {
    if (steered_) End();
}

bool KeyboardSteer::MayBegin() const {
    GameManager* gm = GameManager::Instance();
    return gm && gm->isGameplay && !gm->isDrag && time().timeScale > 0 && !VirtualJoystick::Held(scene());
}

void KeyboardSteer::Begin() {
    Drags* piece = SelectedPiece();
    if (!piece || piece->isPlaced) return;
    piece->Down();
    if (GameManager::Instance()->isDrag) steered_ = piece;
}

void KeyboardSteer::End() {
    Drags* piece = steered_;
    steered_ = nullptr;
    piece->Up();
}

}  // namespace game
