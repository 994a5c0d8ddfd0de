#include "screens/TutorialHand.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/MouseStatus.h"
#include "core/SeatGrid.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "screens/UIGameplay.h"
#include "screens/UIManager.h"

namespace game {

using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float kHover = 2.5f;        // a ghost hovers 2 above its person, and casts from 0.5 higher
constexpr float kSeatLook = 0.25f;    // a ghost on a seat stands at this height (its look)
constexpr float kPressHeight = 0.9f;  // the middle of a group's box, where a press finds it
constexpr float kAtHome = 0.01f;
constexpr int kRows = SeatGrid::kRows, kColumns = SeatGrid::kSeatsPerRow;

float SmoothStep(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

Vec2 OnScreen(const platform::Camera& camera, Vec3 world) {
    Vec3 p = camera.WorldToScreenPoint(world);
    return {p.x, p.y};
}

bool Taken(const Drops* cell) {
    const MouseStatus* record = MouseStatus::Instance;
    if (!record) return false;
    return std::find(record->whereToDrop.begin(), record->whereToDrop.end(), cell) !=
           record->whereToDrop.end();
}

}  // namespace

Drags* TutorialHand::WaitingGroup() {
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->uiGameplay) return nullptr;
    for (platform::Object* piece : ui->uiGameplay->pieces) {
        Drags* group = piece ? piece->GetComponent<Drags>() : nullptr;
        if (!group || !piece->activeInHierarchy() || group->isPlaced || group->isOnGrid) continue;
        // Home is counted on the ground: a piece slides in half a unit lower than it is sent back to.
        Vec3 away = piece->transform().position() - group->originalPosition;
        if (std::hypot(away.x, away.z) > kAtHome) continue;
        return group;
    }
    return nullptr;
}

void TutorialHand::OnEnable() {
    clock = 0;
    if (alphas.size() != fade.size()) {
        alphas.clear();
        for (platform::Graphic* g : fade) alphas.push_back(g ? g->color.a : 1);
    }
    ready = Plan();
    ready ? Show(0) : Hide();
}

void TutorialHand::Update() {
    clock = std::fmod(clock + time().unscaledDeltaTime, cycleSeconds());
    ready = Plan();
    ready ? Show(clock) : Hide();
}

Vec2 TutorialHand::PositionAt(float t) const {
    float k = SmoothStep((t - pressSeconds) / moveSeconds);
    return from + (to - from) * k;
}

// The group's formation, as seat steps from its first person, tried against every free place; the
// place whose seats lie closest to the ghosts' hover points asks the shortest move of the finger.
bool TutorialHand::Plan() {
    Drags* group = WaitingGroup();
    GameManager* gm = GameManager::Instance();
    platform::Camera* camera = platform::Camera::main(scene());
    if (!group || !gm || !gm->isGameplay || !camera || group->child.empty() || !gm->standingPoint)
        return false;
    const platform::Transform& piece = group->transform();
    const float lineZ = gm->standingPoint->transform().position().z;
    const size_t people = group->child.size();

    hover.assign(people, {});
    std::vector<Vec3> spots(people);
    Vec3 middle{};
    for (size_t i = 0; i < people; ++i) {
        spots[i] = group->child[i]->transform().localPosition();
        Vec3 home = piece.TransformPoint(spots[i]);
        hover[i] = OnScreen(*camera, {home.x, home.y + kHover, lineZ + spots[i].z});
        middle += group->child[i]->transform().position();
    }
    middle = middle * (1.0f / static_cast<float>(people));

    float best = 1e30f;
    // The formation's cells are its people's offsets in seat pitches, the pitch the scene laid the
    // seats out with.
    const platform::Vec2 pitch = gm->cellPitch;
    if (pitch.x <= 0 || pitch.y <= 0) return false;
    std::vector<int> place(people);
    for (int r0 = 0; r0 < kRows; ++r0)
        for (int c0 = 0; c0 < kColumns; ++c0) {
            bool fits = true;
            for (size_t i = 0; i < people && fits; ++i) {
                int c = c0 + static_cast<int>(std::lround((spots[i].x - spots[0].x) / pitch.x));
                int r = r0 - static_cast<int>(std::lround((spots[i].z - spots[0].z) / pitch.y));
                fits = r >= 0 && r < kRows && c >= 0 && c < kColumns;
                if (fits) place[i] = SeatGrid::SeatNumber(r, c);
                fits = fits && !Taken(gm->gridDrops[static_cast<size_t>(place[i] - 1)]);
            }
            if (!fits) continue;
            Vec3 seat = gm->gridDrops[static_cast<size_t>(place[0] - 1)]->transform().position();
            float gap = (OnScreen(*camera, {seat.x, kSeatLook, seat.z}) - hover[0]).Length();
            if (gap < best) best = gap, seats = place;
        }
    if (best >= 1e30f) return false;

    seatAt.clear();
    for (int n : seats) {
        Vec3 seat = gm->gridDrops[static_cast<size_t>(n - 1)]->transform().position();
        seatAt.push_back(OnScreen(*camera, {seat.x, kSeatLook, seat.z}));
    }
    from = OnScreen(*camera, {middle.x, kPressHeight, middle.z});
    to = from + (seatAt[0] - hover[0]);
    return true;
}

// Press: the hand sinks a little and the ghosts appear over the yellow line; move: they ride ahead
// of the finger; hold: on the seats, green; then it lifts and fades before the next go.
void TutorialHand::Show(float t) {
    auto& rect = platform::RectTransform::Of(gameObject());
    const float pressEnd = pressSeconds, arrive = pressSeconds + moveSeconds,
                releaseAt = arrive + holdSeconds;
    const float pressed = t < pressEnd    ? SmoothStep(t / pressSeconds)
                          : t < releaseAt ? 1
                                          : 1 - SmoothStep((t - releaseAt) / 0.15f);
    const float s = 1 - 0.12f * pressed;
    transform().SetLocalScale({s, s, 1});
    const platform::UiFrame frame = rect.frame();
    rect.SetPivotScreenPosition(PositionAt(t) -
                                Vec2{fingertip.x * frame.scale.x, fingertip.y * frame.scale.y});

    const float alpha = t < 0.2f        ? t / 0.2f
                        : t > releaseAt ? 1 - std::clamp((t - releaseAt) / fadeSeconds, 0.0f, 1.0f)
                                        : 1;
    for (size_t i = 0; i < fade.size(); ++i)
        if (fade[i]) fade[i]->color.a = alphas[i] * alpha;

    const Vec2 moved = PositionAt(t) - from;
    const bool landed = t >= arrive;
    for (size_t i = 0; i < ghosts.size(); ++i) {
        platform::Graphic* look = i < ghostLooks.size() ? ghostLooks[i] : nullptr;
        if (!ghosts[i] || !look) continue;
        const bool used = i < hover.size() && t >= pressEnd;
        look->color.a = used ? alpha : 0;
        if (i < ghostMarks.size() && ghostMarks[i]) ghostMarks[i]->color.a = 0;
        if (!used) continue;
        platform::RectTransform::Of(*ghosts[i]).SetPivotScreenPosition(landed ? seatAt[i] : hover[i] + moved);
        // Hovering they look like the ghosts do before they find seats; landed, like a drop that fits.
        look->color = landed ? platform::Color::Bytes(85, 230, 70) : platform::Color::Bytes(255, 255, 255);
        look->color.a = (landed ? 0.95f : 0.6f) * alpha;
        if (i < ghostMarks.size() && ghostMarks[i]) ghostMarks[i]->color.a = landed ? alpha : 0;
    }
}

void TutorialHand::Hide() {
    for (platform::Graphic* g : fade)
        if (g) g->color.a = 0;
    for (platform::Graphic* g : ghostLooks)
        if (g) g->color.a = 0;
    for (platform::Graphic* g : ghostMarks)
        if (g) g->color.a = 0;
}

}  // namespace game
