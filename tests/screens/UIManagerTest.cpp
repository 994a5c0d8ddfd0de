// The screen manager on the real screens: loading, the numbered states, the back key, the pause
// notice, starting a stage and the tutorial once per device, and the unlock pass of the stage select.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/scene/TemplateLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "screens/ScreensFixture.h"
#include "screens/StageButton.h"
#include "screens/UIGameplay.h"
#include "screens/UIMenu.h"
#include "screens/UIResult.h"
#include "screens/UIStageSelect.h"

namespace {

using game::UIManager;
using platform::Object;

// Fixes one order for the eight screens, so a test can check everything visible at once by
// comparing a single string instead of eight flags.
class ScreenManager : public screens_testing::ScreensFixture {
protected:
    // The order here defines what each digit in the expected strings means, so adding or moving an
    // entry changes every such string. The pointers are read afresh on each call and are null for
    // screens that loading has not built yet.
    std::vector<Object*> Screens() const {
        return {ui->mainMenu, ui->inGameMenu,  ui->resultScreen,  ui->leaveConfirm,
                ui->paused,   ui->stageSelect, ui->loadingScreen, ui->tutorial};
    }
    /// Which of Screens() are active, as a string of 0 and 1 in that order.
    std::string Active() const {
        std::string out;
        // A screen that does not exist counts as 0, just like a hidden one. With only the seventh
        // entry, the loading screen, active the result is "00000010".
        for (Object* s : Screens()) out += s && s->activeSelf() ? '1' : '0';
        return out;
    }
    // There is no null check here, unlike in Active(), so call it only once every screen has been
    // loaded.
    void ShowEverything() {
        for (Object* s : Screens()) s->SetActive(true);
    }
};

TEST_F(ScreenManager, LoadingMakesEveryScreenUnderTheCanvasOneStepAtATime) {
    MakeScreensOnly();
    Step();
    EXPECT_NE(ui->loadingScreen, nullptr);
    EXPECT_EQ(ui->resultScreen, nullptr) << "the loading routine builds one screen per fixed step";
    // The result screen serves as the sign that loading is done. Asserting it stops the test
    // before the code below follows pointers that were never filled in.
    ASSERT_TRUE(RunUntil([this] { return ui->resultScreen != nullptr; }, 5));

    for (Object* s : Screens()) {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->transform().parent(), &ui->canvas->transform()) << s->name;
    }
    EXPECT_EQ(Active(), "00000010") << "only the loading screen stays up until boot shows the menu";
    ASSERT_NE(ui->uiGameplay, nullptr);
    ASSERT_NE(ui->uiStage, nullptr);
    ASSERT_NE(ui->resultComponent(), nullptr);
    EXPECT_EQ(ui->Pause(), &ui->inGameMenu->transform().GetChild(0)->gameObject());
    EXPECT_EQ(ui->LockedStage(), ui->uiStage->lockedStage);

    // Buttons are indexed from 0 but stages are numbered from 1: button 5 carries level 6 and
    // shows the text "6".
    for (int k = 0; k < 20; ++k) {
        game::StageButton* b = ui->stageButton(k);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b, ui->uiStage->stages[static_cast<size_t>(k)]);
        EXPECT_EQ(b->level, k + 1);
        EXPECT_EQ(b->unlockedLevel, k + 1);
        EXPECT_EQ(b->levelText->text, std::to_string(k + 1));
        EXPECT_FALSE(b->gameObject().GetComponent<platform::Button>()->interactable)
            << "no entry is unlocked yet";
    }
}

// Without "Loading" the routine carries on to the end. Without "Pause" it stops at that point, so
// the screens built earlier exist while "LeaveConf" and "Result" stay null.
TEST_F(ScreenManager, AMissingScreenEndsLoadingThereButAMissingLoadingScreenDoesNot) {
    struct Case {
        const char* missing;
        std::vector<const char*> loaded, notLoaded;
    };
    const Case cases[] = {
        {"Loading", {"MainMenu", "Result"}, {"Loading"}},
        {"Pause", {"MainMenu", "Tutorial"}, {"Pause", "LeaveConf", "Result"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // Each case needs a scene whose templates lack one screen, so the fixture's scene is
        // dropped and the canvas, the templates and the manager are set up again by hand.
        ResetScene();
        game::Json::Instance = nullptr;  // went with the scene
        input().SetScreenSize(1080, 1920);
        // The full set is registered in a separate library first, then copied path by path into
        // the scene's own library, leaving out the one path made of the UIManager::ui prefix plus
        // the missing name.
        platform::TemplateLibrary all;
        content::RegisterScreenTemplates(all);
        for (const std::string& path : all.Paths())
            if (path != std::string(UIManager::ui) + c.missing)
                scene().templates().Register(path, *all.Find(path));
        Object& canvas = scene().CreateObject("Canvas");
        canvas.AddComponent<platform::Canvas>();
        ui = &scene().CreateObject("UIManager").AddComponent<UIManager>();
        // The canvas has to be set before the routine starts, because the loaded screens are
        // placed under it.
        ui->canvas = &canvas;
        ui->StartRoutine(ui->LoadUI());
        RunSeconds(1);
        // The map copies the pointers, so it must be built after the loading time has run. Looking
        // up an unlisted name yields null, so names in the cases must match these keys exactly for
        // a notLoaded check to mean anything.
        std::map<std::string, Object*> made = {{"Loading", ui->loadingScreen},  {"MainMenu", ui->mainMenu},
                                               {"Tutorial", ui->tutorial},      {"Pause", ui->paused},
                                               {"LeaveConf", ui->leaveConfirm}, {"Result", ui->resultScreen}};
        for (const char* name : c.loaded) EXPECT_NE(made[name], nullptr) << name;
        for (const char* name : c.notLoaded) EXPECT_EQ(made[name], nullptr) << name;
        // There is no expectation on these two switches; getting through them without a crash is
        // the check. In the "Pause" case the result screen itself is null.
        ui->UIState(UIManager::kResult);  // a switch skips the screens that are not there
        ui->UIState(UIManager::kStageSelect);
    }
}

TEST_F(ScreenManager, EachStateShowsItsScreensAndSetsTheTimeScale) {
    Boot();
    struct Case {
        int state;
        const char* active;  // main, gameplay, result, leave, pause, select, loading, tutorial
        float timeScale;
    };
    // Every switch starts from every screen shown and a time scale of 0.5, so each one's own choices show.
    const Case cases[] = {
        {UIManager::kMainMenu, "10000000", 1}, {UIManager::kGameplay, "01000001", 1},
        {UIManager::kResult, "00100000", 1},   {UIManager::kLeaveConfirm, "00010000", 1},
        {UIManager::kPaused, "01001001", 0},   {UIManager::kStageSelect, "00000101", 0.5f},
    };
    // In "01001001" for the paused state, digits 1, 4 and 7 are the HUD, the pause screen and the
    // tutorial. The tutorial digit is 1 because the switch leaves that screen as ShowEverything()
    // set it. The stage select likewise leaves the time scale at 0.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        ShowEverything();
        // The HUD's first child and the menu camera start hidden, so finding them active
        // afterwards proves that the switch itself turned them on.
        ui->Pause()->SetActive(false);
        cameraMainMenu->SetActive(false);
        scene().time().timeScale = 0.5f;
        ui->UIState(c.state);
        EXPECT_EQ(State(), c.state);
        EXPECT_EQ(Active(), c.active);
        EXPECT_FLOAT_EQ(scene().time().timeScale, c.timeScale);
        EXPECT_EQ(cameraMainMenu->activeSelf(), c.state == UIManager::kMainMenu);
        if (c.state == UIManager::kGameplay) {
            EXPECT_TRUE(ui->Pause()->activeSelf()) << "the HUD's first child shows again";
        }
    }
    // The expected state is the one left by the last row of the table, so reordering the cases
    // means changing this check too.
    ui->UIState(7);
    ui->UIState(-1);
    EXPECT_EQ(State(), UIManager::kStageSelect) << "numbers outside 0..5 change nothing";
}

TEST_F(ScreenManager, TheBackKeyGoesWhereEachStateSays) {
    Boot();
    struct Case {
        int from, to;
    };
    const Case cases[] = {
        {UIManager::kMainMenu, UIManager::kLeaveConfirm}, {UIManager::kGameplay, UIManager::kPaused},
        {UIManager::kResult, UIManager::kStageSelect},    {UIManager::kLeaveConfirm, UIManager::kMainMenu},
        {UIManager::kPaused, UIManager::kGameplay},       {UIManager::kStageSelect, UIManager::kMainMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        ui->UIState(c.from);
        Step();
        // Clearing after the switch and the step leaves only the sounds caused by the back key in
        // the comparison.
        ClearSounds();
        PressBack();
        EXPECT_EQ(State(), c.to);
        EXPECT_EQ(Sounds(), std::vector<std::string>{Sfx(game::AudioManager::kClick)})
            << "one click, and no pause sound";
    }
}

// Being in the gameplay state is not enough: isGameplay must be true as well. If the game is
// already paused, the notice leaves it paused.
TEST_F(ScreenManager, ThePauseNoticePausesOnlyWhilePiecesAreBeingPlaced) {
    Boot();
    struct Case {
        int state;
        bool isGameplay;
        int after;
    };
    const Case cases[] = {
        {UIManager::kGameplay, true, UIManager::kPaused},
        {UIManager::kGameplay, false, UIManager::kGameplay},
        {UIManager::kMainMenu, false, UIManager::kMainMenu},
        {UIManager::kResult, false, UIManager::kResult},
        {UIManager::kStageSelect, false, UIManager::kStageSelect},
        {UIManager::kPaused, true, UIManager::kPaused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " isGameplay " << c.isGameplay);
        ui->UIState(c.state);
        // The flag is set after the switch so that the notice sees exactly the value from the
        // table.
        gm->isGameplay = c.isGameplay;
        scene().NotifyApplicationPause(true);
        EXPECT_EQ(State(), c.after);
        scene().NotifyApplicationPause(false);
        EXPECT_EQ(State(), c.after) << "coming back changes nothing";
        if (c.after == UIManager::kPaused) {
            EXPECT_EQ(scene().time().timeScale, 0);
        }
    }
}

TEST_F(ScreenManager, TheFirstStageEverStartedShowsTheTutorialUntilTheFirstTouch) {
    Boot();
    gm->startDevice = true;  // boot found no "Tutorial" stored
    auto* menu = ui->mainMenu->GetComponent<game::UIMenu>();
    Tap(menu->playButton);
    EXPECT_EQ(State(), UIManager::kGameplay);
    EXPECT_EQ(stages->currStage, 0) << "a fresh device starts stage 1";
    EXPECT_TRUE(ui->tutorial->activeSelf());
    EXPECT_TRUE(ui->isTutorial);
    EXPECT_EQ(Stored("Tutorial"), 1);
    EXPECT_FALSE(gm->startDevice);
    EXPECT_FALSE(cameraMainMenu->activeSelf());

    // Ten steps without input show that time alone does not close the tutorial.
    Step(10);
    EXPECT_TRUE(ui->tutorial->activeSelf()) << "it waits for a touch";
    input().InjectTouchDown(3, {900, 300});
    Step();
    EXPECT_FALSE(ui->tutorial->activeSelf());
    EXPECT_FALSE(ui->isTutorial);
    // The finger is lifted again so that the later tap on Play does not begin with a touch still
    // held.
    input().InjectTouchUp(3, {900, 300});
    Step();

    // From now on Play opens the stage select, and no stage brings the tutorial back.
    ui->UIState(UIManager::kMainMenu);
    Step();
    Tap(menu->playButton);
    EXPECT_EQ(State(), UIManager::kStageSelect);
    // LoadStages takes the stage number counted from 1 while currStage counts from 0, so 3 becomes
    // 2.
    ui->LoadStages(3);
    EXPECT_EQ(stages->currStage, 2);
    EXPECT_FALSE(ui->tutorial->activeSelf());
}

TEST_F(ScreenManager, TheStageSelectUnlocksTheClearedStagesAndTheNextOne) {
    Boot();
    struct Case {
        int levelClear;  // -1: nothing stored
        int unlocked;    // buttons 0 .. unlocked - 1 open
    };
    // One stage beyond the cleared ones opens, capped at the 20 that exist: 5 cleared opens 6, and
    // 20 cleared opens 20. The case with nothing stored must come first, because the later ones
    // write to the same store.
    const Case cases[] = {{-1, 1}, {5, 6}, {20, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelClear);
        if (c.levelClear >= 0) store.SetInt("LevelClear", c.levelClear);
        ui->UIState(UIManager::kMainMenu);  // every way into the stage select passes here or gameplay
        ui->UIState(UIManager::kStageSelect);
        Step();
        auto& levels = game::LevelManager::Instance()->levelList;
        for (int k = 0; k < 20; ++k) {
            SCOPED_TRACE(k);
            game::StageButton* b = ui->stageButton(k);
            // With 6 unlocked, buttons 0 to 5 are open, which are stages 1 to 6. The button, its
            // overlay, its stars and the level list must all agree on this.
            const bool open = k < c.unlocked;
            EXPECT_EQ(b->gameObject().GetComponent<platform::Button>()->interactable, open);
            EXPECT_EQ(b->locked->gameObject().activeSelf(), !open);
            EXPECT_EQ(b->allStar->activeSelf(), open);
            EXPECT_EQ(levels[static_cast<size_t>(k)].isUnlock, open);
        }
        EXPECT_EQ(stages->stageClear, c.levelClear < 0 ? 0 : c.levelClear);
    }
}

TEST_F(ScreenManager, ALockedStageTellsWhichToClearAndAnOpenOneStarts) {
    Boot();
    // The value is stored before the switch because entering the stage select is what applies it
    // to the buttons. Five cleared stages leave button 5 as the last open one and button 6 as the
    // first locked one.
    store.SetInt("LevelClear", 5);
    ui->UIState(UIManager::kMainMenu);
    ui->UIState(UIManager::kStageSelect);
    Step();
    ClearSounds();
    Tap(ui->stageButton(6)->gameObject());  // stage 7: its locked overlay takes the tap
    EXPECT_EQ(State(), UIManager::kStageSelect);
    // The notice is the parent object of the text, so its visibility is checked there and not on
    // the text itself.
    EXPECT_TRUE(ui->LockedStage()->transform().parent()->gameObject().activeSelf());
    EXPECT_EQ(ui->LockedStage()->text, "Clear Stage 6 to Unlock");
    EXPECT_EQ(Sounds(), std::vector<std::string>{Sfx(game::AudioManager::kLocked)});

    // The locked notice has not been closed, yet the tap still gets through to the open stage.
    // Button 5 gives currStage 5 and the HUD text "Stage 6".
    Tap(ui->stageButton(5)->gameObject());  // stage 6 is the next to clear
    EXPECT_EQ(State(), UIManager::kGameplay);
    EXPECT_EQ(stages->currStage, 5);
    EXPECT_EQ(ui->uiGameplay->currLevel->text, "Stage 6");
}

}  // namespace
