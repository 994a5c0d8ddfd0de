#include "content/world/World.h"

#include <string>

#include "content/input/CameraRig.h"
#include "content/world/BumpMarks.h"
#include "content/world/BystanderTemplates.h"
#include "content/world/CellTemplate.h"
#include "content/world/DragFeedback.h"
#include "content/world/Marks.h"
#include "content/world/MenuDecorationTemplate.h"
#include "content/world/Palette.h"
#include "content/world/PieceTemplate.h"
#include "content/world/PlanterTemplate.h"
#include "content/world/Shapes.h"
#include "content/world/StationScenery.h"
#include "content/world/TrainAnimation.h"
#include "content/world/TrainLayout.h"
#include "content/world/TrainTemplate.h"
#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/MobManager.h"
#include "core/MouseStatus.h"
#include "core/ResourcesManager.h"
#include "core/VibrateController.h"
#include "pieces/BumpForecast.h"
#include "pieces/PieceFootprints.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "stages/Json.h"
#include "stages/RushHour.h"
#include "stages/RushHourLight.h"
#include "stages/StageManager.h"

namespace content {

using platform::Object;
using platform::Quat;
using platform::Vec3;

namespace {

// Effects by the index the game plays them at, then the music by AudioManager's music indexes.
const char* const kEffects[] = {"sfx00_click",     "sfx01_pop",        "sfx02_arrival",     "sfx03_whistle",
                                "sfx04_pause",     "sfx05_soft_tick",  "sfx06_thud",        "sfx07_fanfare",
                                "sfx08_one_star",  "sfx09_soft_chime", "sfx10_locked",      "sfx11_soft_blip",
                                "sfx12_soft_rise", "sfx13_two_stars",  "sfx14_three_stars", "sfx15_bump"};
static_assert(std::size(kEffects) == game::AudioManager::kSfxCount,
              "one clip per named effect, in its order");
const char* const kMusic[] = {"bgm00_music", "bgm01_rush"};

// At the reference aspect the half height of 16 gives a half width of 16 * 9 / 16 = 9, so the view
// is 18 world units across. The lens shift of -0.22 moves the picture by 0.22 * 16 = 3.52 units
// without moving the camera itself.
Object& GameplayCamera(platform::Scene& scene) {
    Object& o = scene.CreateObject("Main Camera");
    o.tag = "MainCamera";
    o.transform().SetPosition({0, World::kCameraHeight, World::kCameraZ});
    o.transform().SetEulerAngles({World::kCameraPitch, 0, 0});
    auto& cam = o.AddComponent<platform::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = World::kCameraSize;
    cam.fitWidthAspect = World::kReferenceAspect;
    cam.lensShift = {0, World::kCameraLensShiftY};
    // An orthographic view has no eye: its bottom edge on a tall phone reaches the platform at a point
    // level with the camera's own plane, so the near plane sits well behind the camera.
    cam.nearClipPlane = -20;
    cam.backgroundColor = Palette::Sky();
    AddCameraController(o);
    return o;
}

// The rotation comes from the direction between two points, so moving either constant turns the
// camera to match and no angle has to be kept in step by hand.
Object& MenuCamera(platform::Scene& scene) {
    Object& o = scene.CreateObject("Menu Camera");
    Vec3 from = MenuDecorationTemplate::kCameraPosition, to = MenuDecorationTemplate::kCameraTarget;
    o.transform().SetPositionAndRotation(from, Quat::LookRotation(to - from));
    auto& cam = o.AddComponent<platform::Camera>();
    cam.orthographic = false;
    cam.fieldOfView = 50;
    cam.fitWidthAspect = World::kReferenceAspect;
    // The mask holds one bit per layer, hence the shift: layer 5 would give 32. This camera draws
    // that single layer, so decoration on another layer would not show in the menu.
    cam.cullingMask = 1u << MenuDecorationTemplate::kLayer;
    cam.depth = 1;  // over the gameplay view while the menus are up
    cam.backgroundColor = Palette::Sky();
    o.SetActive(false);
    return o;
}

void Sun(platform::Scene& scene) {
    Object& o = scene.CreateObject("Sun");
    o.transform().SetEulerAngles({55, 30, 0});
    auto& light = o.AddComponent<platform::Light>();
    light.color = Rgb(255, 246, 230);
    light.intensity = 0.85f;
    light.ambientSky = Rgb(172, 180, 196);
    light.ambientGround = Rgb(110, 100, 96);
    // Rush hour is the evening crowd: a low, warm sun and a peach sky.
    auto& rush = o.AddComponent<game::RushHourLight>();
    rush.light = &light;
    rush.dayColor = light.color;
    rush.dayAmbientSky = light.ambientSky;
    rush.rushColor = Rgb(255, 228, 200);
    rush.rushAmbientSky = Rgb(196, 176, 176);
}

/// The seat overlay: a calm panel under the seats that comes and goes with play, and the cells' parent.
Object& SeatOverlay(platform::Scene& scene, Object*& place) {
    Object& places = scene.CreateObject("Places");
    // The panel is 0.04 thick with its middle at 0.025, so it reaches from 0.005 to 0.045 and
    // stays just clear of height zero. Along z it covers 11 - 3.05 = 7.95 to 14.05.
    AddPart(places, "SeatPanel", platform::MeshKind::RoundedBox, {16.5f, 0.04f, 6.1f}, {-0.05f, 0.025f, 11},
            Matte(Palette::SeatPanel()), {}, 0.02f);
    // Handed back through the reference parameter. As a child of Places it goes inactive together
    // with the panel, so the cells placed under it are shown and hidden by one switch.
    place = &scene.CreateObject("Place", &places.transform());
    places.SetActive(false);
    return places;
}

void Audio(platform::Scene& scene) {
    Object& o = scene.CreateObject("AudioManager");
    auto& audio = o.AddComponent<game::AudioManager>();
    for (const char* name : kEffects) audio.SFX.push_back(platform::AudioClip::Named(name));
    for (const char* name : kMusic) audio.BGM.push_back(platform::AudioClip::Named(name));
    Object& music = scene.CreateObject("Music", &o.transform());
    audio.audioSourceBGM = &music.AddComponent<platform::AudioSource>();
    audio.audioSourceBGM->SetLoop(true);
    audio.audioSourceBGM->SetVolume(0.6f);
    Object& effects = scene.CreateObject("Effects", &o.transform());
    audio.audioSourceSFX = &effects.AddComponent<platform::AudioSource>();
}

void Levels(platform::Scene& scene) {
    auto& levels = scene.CreateObject("LevelManager").AddComponent<game::LevelManager>();
    const int stages = game::Json::StageCount(scene.resources());
    for (int n = 1; n <= stages; ++n) levels.levelList.push_back({n, n == 1});
}

// Makes a named object with a single component and returns that component, so the caller can go on
// setting fields while the build is still open.
template <typename T>
T& Service(platform::Scene& scene, const char* name) {
    return scene.CreateObject(name).AddComponent<T>();
}

// Reuses the navigation system the scene already has and adds one only when there is none, so a
// scene does not end up with two.
platform::NavWorld& Navigation(platform::Scene& scene) {
    if (auto* nav = scene.GetSystem<platform::NavWorld>()) return *nav;
    return scene.AddSystem<platform::NavWorld>(scene);
}

}  // namespace

WorldObjects BuildWorld(platform::Scene& scene) {
    WorldObjects w;
    platform::NavWorld& nav = Navigation(scene);
    // Every component below wakes only once the whole world stands, with its fields already set.
    scene.BeginBuild();
    w.cameraGameplay = &GameplayCamera(scene);
    w.cameraMainMenu = &MenuCamera(scene);
    Sun(scene);
    Object& line = StationScenery::Build(scene);
    w.standingPoint = &scene.CreateObject("StandingPoint", &line.transform());
    w.places = &SeatOverlay(scene, w.place);
    DragFeedback::Build(scene);
    // A tick, a cross and a ring for every person of the largest group: showing them during a drag builds
    // nothing.
    for (MarkKind kind : {MarkKind::Fits, MarkKind::Refused, MarkKind::Waits})
        MarkShelf::Of(scene).Stock(kind, PieceTemplate::kMarkDiameter, PieceTemplate::kPeopleLayer,
                                   game::PieceFootprints::kMaxPeople);

    auto& gm = Service<game::GameManager>(scene, "GameManager");
    gm.place = w.place;
    gm.places = w.places;
    gm.standingPoint = w.standingPoint;
    gm.limitToTiles = World::kLimitToTiles;
    gm.cameraGameplay = w.cameraGameplay;
    gm.templateDrops = CellTemplate::kPath;
    gm.trains = TrainTemplate::kPath;
    gm.bush = PlanterTemplate::kPath;
    for (Vec3 p : PlanterTemplate::kBySides) gm.bushes.push_back({p, 0});
    for (Vec3 p : PlanterTemplate::kByTrain) gm.bushes.push_back({p, PlanterTemplate::kByTrainYaw});
    gm.trainPosition = TrainLayout::kRootPosition;
    gm.trainYaw = TrainLayout::kRootYaw;
    gm.firstCell = CellTemplate::kFirstCell;
    gm.cellPitch = {SeatLayout::kPitchX, SeatLayout::kPitchZ};
    gm.cameraMainMenu = w.cameraMainMenu;
    gm.mainMenuProp = MenuDecorationTemplate::kPath;
    w.gameManager = &gm;

    auto& stages = Service<game::StageManager>(scene, "StageManager");
    stages.piecePos = World::kSlots;
    stages.piecePosSpawn = World::kSlotEntries;
    stages.lastDepartureSeconds = TrainAnimation::kDepartSeconds;
    auto& data = Service<game::Json>(scene, "Json");
    data.piece.assign(game::StageManager::kSlots, 0);
    data.toTiles = World::kLimitToTiles;
    Service<game::MouseStatus>(scene, "MouseStatus");
    auto& forecast = Service<game::BumpForecast>(scene, "BumpForecast");
    forecast.doorX.assign(TrainLayout::kDoorX.begin(), TrainLayout::kDoorX.end());
    forecast.wallZ = TrainLayout::kCarriageWorldZ + TrainLayout::kNearWallZ;
    BumpMarks::Build(scene);  // after the forecast: late in the frame it shows what the forecast found
    Service<game::MobManager>(scene, "MobManager").preload = BystanderTemplates::Paths();
    Levels(scene);
    Service<game::RushHour>(scene, "RushHour");
    Audio(scene);
    gm.vibrateController = &Service<game::VibrateController>(scene, "VibrateController");
    // Last, so it starts after the stage data holder and the stage manager have read what they need.
    Service<game::ResourcesManager>(scene, "ResourcesManager");
    scene.EndBuild();

    nav.Build();
    return w;
}

}  // namespace content
