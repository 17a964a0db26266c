// The game object's construction and marking, its life-cycle events and the
// frame driver that runs once per fixed update: close key (which saves
// first), debug toggle, update-rate measurement, controls sampling, the
// screen of the current mode (or one step of the staged loader), the
// controls tail, the debug overlay and the badge pop-ups.
#include "game/myapp.h"

#include "audio/audio.h"
#include "game/rate_meter.h"
#include "graphics/graphics.h"
#include "input/input.h"

namespace {

constexpr int kRunningUpdateHz = 60;
constexpr int kSuspendedUpdateHz = 5;

constexpr float kDebugTextX = 16.0f;
constexpr float kDebugTextBottomMargin = 16.0f;

// Elements p_OnCreate clears before the saved state is loaded.
constexpr int kClearedBadgeFlags = 128;
constexpr int kClearedScoreInts = 31;

// A game whose outcome is settled but whose score has not reached the
// tables yet: caught or boxed in (the ending second has begun, so no step
// can change the score), quit from the pause panel, or already handed over
// to the title menu, whose entry step has not run.
bool FinishedGameNotRecorded(const c_MyApp &app) {
    if (app.screenMode == kScreenReturnToMenu) return true;
    return app.screenMode == kScreenPlaying && (app.gameEnded > 0 || app.endTimer > 0);
}

// The window's close request: keeps what the player has earned, then ends
// the program with status 0. A finished game is entered into the score
// tables as on the way to the title menu, which also saves; otherwise the
// state is saved as it stands. A game still in play is not scored.
[[noreturn]] void CloseProgram(c_MyApp &app) {
    if (FinishedGameNotRecorded(app)) {
        app.p_LoadMenu();
    } else {
        app.p_Save();
    }
    Error(String());
}

}  // namespace

c_App *bb_create_app() {
    return (new c_MyApp())->m_new();
}

c_MyApp::c_MyApp()
    : drawList(kDrawListFloats),
      images(kImageSlots),
      imageInfo(kImageInfoInts),
      sounds(kSoundSlots),
      sfxChannels(kSfxChannelSlots),
      virtualKeys(kVirtualKeys),
      touchDown(kTouchSlots),
      touchX(kTouchSlots),
      touchY(kTouchSlots),
      board(kBoardInts),
      settings(kSettingsCount),
      scoreTable(kScoreTableInts),
      badgeEarned(kBadgeCount),
      badgePopupBadge(kBadgePopupSlots),
      badgePopupTimer(kBadgePopupSlots),
      presentedList(kDrawListFloats) {
    musicPlayer = (new c_TzPlayer())->m_new();
}

c_MyApp *c_MyApp::m_new() {
    c_App::m_new();
    return this;
}

void c_MyApp::mark() {
    c_App::mark();
    gc_mark_q(musicPlayer);
    gc_mark_q(images);
    gc_mark_q(imageInfo);
    gc_mark_q(badgePopupBadge);
    gc_mark_q(badgePopupTimer);
    gc_mark_q(badgeEarned);
    gc_mark_q(virtualKeys);
    gc_mark_q(settings);
    gc_mark_q(scoreTable);
    gc_mark_q(sfxChannels);
    gc_mark_q(drawList);
    gc_mark_q(touchDown);
    gc_mark_q(touchX);
    gc_mark_q(touchY);
    gc_mark_q(sounds);
    gc_mark_q(board);
}

int c_MyApp::p_OnCreate() {
    screenMode = kScreenMenu;
    bb_app_SetUpdateRate(kRunningUpdateHz);
    deviceWidth = bb_graphics_device->Width();
    deviceHeight = bb_graphics_device->Height();
    if (HasMusic == 1) musicPlayer->p_Tz_Init(32, 4, 3, 3, 4);
    p_Reload();
    gameMode = kPlayedGameMode;
    menuSlide = kMenuSlideStart;
    paused = 0;
    pausePanelDirection = -1;
    pausePanelY = kPausePanelParkedY;
    for (int i = 0; i < kBadgePopupSlots; ++i) {
        badgePopupBadge[i] = 0;
        badgePopupTimer[i] = 0;
    }
    for (int i = 0; i < kClearedBadgeFlags; ++i) badgeEarned[i] = false;
    for (int i = 0; i < kControlStateElements; ++i) virtualKeys[i] = 0;
    for (int i = 0; i < kSettingsCount; ++i) settings[i] = 0;
    for (int i = 0; i < kClearedScoreInts; ++i) scoreTable[i] = 0;
    settings[kSettingSound] = 1;
    p_Load();
    for (int i = 0; i < kSfxChannelSlots; ++i) sfxChannels[i] = i;
    return 0;
}

// A game that is being entered or played keeps its pause panel open across
// a suspension; every other screen has none.
void c_MyApp::SetPauseForSuspend() {
    if (screenMode > 9) {
        paused = 1;
        pausePanelDirection = 1;
        pausePanelY = TruncToInt(jscrh * 0.5f);
    } else {
        paused = 0;
        pausePanelDirection = 0;
        pausePanelY = 0;
    }
}

int c_MyApp::p_OnSuspend() {
    p_iCade(0);
    SetPauseForSuspend();
    bb_app_SetUpdateRate(kSuspendedUpdateHz);
    p_Save();
    return 0;
}

int c_MyApp::p_OnResume() {
    SetPauseForSuspend();
    bb_app_SetUpdateRate(kRunningUpdateHz);
    p_iCade(0);
    return 0;
}

void c_MyApp::DispatchScreen() {
    switch (screenMode) {
        case kScreenMenu:
            p_Menu();
            break;
        case kScreenReturnToMenu:
            p_LoadMenu();
            screenMode = kScreenMenu;
            break;
        case kScreenPlaying:
            p_Game();
            p_InGame();
            break;
        case kScreenEnterGame:
            p_LoadGame();
            break;
        default:
            break;
    }
    // The game-over sequence runs over a finished game and, while it shrinks
    // away, over the title menu: in the update that ends it both calls run.
    if (screenMode == kScreenPlaying && gameEnded > 0) p_GameOver();
    if (screenMode == kScreenMenu || screenMode == kScreenReturnToMenu) p_GameOver();
    if (screenMode == kScreenMenu && (creditsOpen == 1 || creditsSlide > 0)) p_CreditBox();
    if (creditsOpen == 0 && creditsSlide > 0) --creditsSlide;
    if (creditsOpen == 1 && creditsSlide < kCreditsSlideOpen) ++creditsSlide;
    if (screenMode == kScreenMenu && badgesOpen == 1) p_BadgesBox();
}

void c_MyApp::DrawDebugOverlay() {
    p_ResetDraw();
    String text =
        String(renderFpsSmoothed) + String(":") + String(scaleX) + String(",") + String(scaleY);
    p_Text(kDebugTextX, jscrh - kDebugTextBottomMargin, text, 0.0f, 0.0f);
}

int c_MyApp::p_OnUpdate() {
    c_InputDevice *input = bb_input_device;
    virtualKeys[19] = input->p_KeyHit(KeyCode::Back);
    if (input->p_KeyHit(KeyCode::CloseRequest) != 0) CloseProgram(*this);
    if (input->p_KeyHit(KeyCode::F10) != 0) DebugMode = 1 - DebugMode;
    bb_asyncevent_UpdateAsyncEvents();
    MeasureRate(lastUpdateMillis, updateFps, updateFpsSmoothed);
    if (HasMusic == 1) {
        const int sound = settings[kSettingSound];
        musicPlayer->p_Tz_Alive_U(paused, sound == 1 || sound == 3 ? 1 : 0);
    }
    SampleControls();
    if (loadStage == 0) DispatchScreen();
    if (loadStage > 0) p_Loader();
    ControlsTail();
    if (DebugMode == 1) DrawDebugOverlay();
    p_ShowBadges();
    return 0;
}
