// The game object: one collected c_MyApp holds all game state, and its
// methods are the screens and their helpers. The frame driver (p_OnUpdate)
// samples the controls, runs the screen of the current mode, which records
// its drawing into the draw list, and p_OnRender replays that list scaled to
// the window.
//
// The method groups live in their own files: myapp.cpp (construction and
// the frame driver), draw_list.cpp, loader.cpp, controls.cpp, text.cpp,
// gameplay.cpp, menus.cpp, game_over.cpp, badges.cpp, saved_data.cpp and
// credits.cpp. Names they share: assets.h (image and sound slots and their
// frames), draw_record.h, rate_meter.h and the constants below.
#pragma once

#include <vector>

#include "game/board.h"
#include "game/damage.h"
#include "game/draw_record.h"
#include "game/globals.h"
#include "host/app.h"
#include "runtime/numeric.h"
#include "runtime/runtime.h"

class c_Image;
class c_Sound;

#include "music/player.h"

// Interface of objects that receive the result of an HTTP request. Nothing
// in the game issues one; it only contributes its sub-object.
class c_IOnHttpRequestComplete : public virtual gc_interface {
public:
};

// ---------------------------------------------------------------------------
// Sizes of the game object's tables.
// ---------------------------------------------------------------------------
constexpr int kImageSlots = 100;
// imageInfo holds kImageInfoPerSlot ints for each image slot: the frame
// width, the frame height and the frame count, at these offsets; a font
// slot holds its character advances in place of the frame size.
constexpr int kImageInfoPerSlot = 3;
constexpr int kImageInfoWidth = 0;
constexpr int kImageInfoHeight = 1;
constexpr int kImageInfoFrames = 2;
constexpr int kImageInfoInts = kImageSlots * kImageInfoPerSlot;
// Index in imageInfo of one value of an image slot.
constexpr int ImageInfoIndex(int slot, int offset) {
    return slot * kImageInfoPerSlot + offset;
}
constexpr int kSoundSlots = 100;
constexpr int kBadgePopupSlots = 15;
constexpr int kBadgeCount = 256;
constexpr int kVirtualKeys = 20;
constexpr int kSettingsCount = 25;
constexpr int kScoreTableInts = 150;
// The score table's layout: for game mode m the best scores from
// (m - 1) * kScoresPerList, the last games kLastScoresOffset entries further
// on; kScoreLists lists of each are kept.
constexpr int kScoresPerList = 10;
constexpr int kLastScoresOffset = 30;
constexpr int kScoreLists = 3;
// The game mode every game is played and scored in.
constexpr int kPlayedGameMode = 2;
constexpr int kSfxChannelSlots = 33;
constexpr int kDrawListFloats = 37500;  // 2500 records (draw_record.h)
// A record is appended only while the length is at most this.
constexpr int kDrawListLastStart = 37484;
constexpr int kTouchSlots = 10;
constexpr int kBoardInts = 1024;

// The sentinel for an absent value; also the rectangle record's op code.
constexpr int kAbsent = -3717;
constexpr float kAbsentF = -3717.0f;
static_assert(kAbsentF == kDrawOpRect, "the absent value is the rectangle's op code");

// Screen modes (screenMode).
constexpr int kScreenNone = 0;
constexpr int kScreenMenu = 1;
constexpr int kScreenReturnToMenu = 2;
constexpr int kScreenPlaying = 10;
constexpr int kScreenEnterGame = 11;

// Where the title menu slides in from (menuSlide) and where the pause panel
// waits above the screen (pausePanelY).
constexpr int kMenuSlideStart = -32;
constexpr int kPausePanelParkedY = -64;

// Abstract control numbers read by p_PlayKey.
constexpr int kControlUp = 0;
constexpr int kControlLeft = 3;
constexpr int kControlRight = 5;
constexpr int kControlDown = 8;
constexpr int kControlAction1 = 10;
constexpr int kControlAction2 = 11;
constexpr int kControlAction3 = 12;
constexpr int kControlAction4 = 13;
constexpr int kControlBack = 99;
// No control (KeyStepControl).
constexpr int kNoControl = -1;
// Controls whose press edges are tracked (controls.cpp).
constexpr int kTrackedPlayKeyCount = 6;

// virtualKeys elements 0 to 18 are the per-control states; element 19
// counts the platform back key and is left alone by releases.
constexpr int kControlStateElements = 19;

// settings[] element holding the sound setting (0 off, 1 music and effects,
// 2 effects only, 3 music only).
constexpr int kSettingSound = 5;

// Text made from one number, kept from one update to the next and made
// again only when the number changes. Strings are reference-counted, not
// collected, so holding one needs neither a write barrier nor marking.
struct CachedNumberText {
    bool valid = false;
    int value = 0;
    String text;

    // The text of v, from make(v) when v is not the number it was made for.
    template <class Make>
    const String &For(int v, Make make) {
        if (!valid || v != value) {
            text = make(v);
            value = v;
            valid = true;
        }
        return text;
    }
};

// " " followed by the number: the figures of tokens and dials (text.cpp).
String SpacedNumberText(int value);

// Sizes of the text caches (one token text a board cell: kBoardCells).
constexpr int kMenuListLinesMax = 10;
constexpr int kCreditDials = 6;
// creditsSlide: 0 closed, this fully open; one step an update.
constexpr int kCreditsSlideOpen = 30;

class c_MyApp : public c_App, public virtual c_IOnHttpRequestComplete {
public:
    // Fields are grouped by the file that writes them; p_OnCreate
    // (myapp.cpp) gives most of them their start values.

    // Frame driver (myapp.cpp); the screens switch screenMode.
    int screenMode = 0;
    int gameMode = 0;
    c_TzPlayer *musicPlayer = nullptr;
    int lastUpdateMillis = 0;
    int updateFps = 0;
    int updateFpsSmoothed = 0;

    // Window, draw state and the draw list (draw_list.cpp); the loader
    // resets the clear colour.
    int deviceWidth = 0;
    int deviceHeight = 0;
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    int landscape = 0;
    float clearRed = 0.0f;
    float clearGreen = 0.0f;
    float clearBlue = 0.0f;
    float clearAlpha = 0.0f;
    float drawScaleX = 0.0f;
    float drawScaleY = 0.0f;
    float drawRotation = 0.0f;
    float drawRed = 0.0f;
    float drawGreen = 0.0f;
    float drawBlue = 0.0f;
    float drawAlpha = 0.0f;
    int drawBlend = 0;
    int drawListLength = 0;
    Array<float> drawList;  // 37500
    int lastRenderMillis = 0;
    int renderFps = 0;
    int renderFpsSmoothed = 0;

    // Artwork and sound effects (loader.cpp).
    int hdLevel = 0;
    float imageScale = 0.0f;
    Array<c_Image *> images;  // 100
    Array<int> imageInfo;     // 300
    int fontSlot = 0;
    int loadStage = 0;
    Array<c_Sound *> sounds;  // 100
    Array<int> sfxChannels;   // 33
    int sfxCursor = 0;

    // Controls (controls.cpp); a screen sets pressConsumed or keyLatch when
    // it uses a press.
    Array<int> virtualKeys;  // 20
    int cadeChar = 0;
    int pointerX = 0;
    int prevPointerX = 0;
    int pointerY = 0;
    int prevPointerY = 0;
    int mouseWasDown = 0;
    int pointerDown = 0;
    int pointerHits = 0;
    Array<int> touchDown;  // 10
    Array<int> touchX;     // 10
    Array<int> touchY;     // 10
    int pressConsumed = 0;
    int keyLatch = 0;
    // Press edges of the tracked controls: held in this update and in the
    // one before.
    bool playKeyHeld[kTrackedPlayKeyCount] = {};
    bool playKeyHeldBefore[kTrackedPlayKeyCount] = {};

    // Loading screen, title menu and pause panel (menus.cpp); the playing
    // screen opens the panel.
    int spinnerAngle = 0;
    int menuSlide = 0;
    int newRank = 0;
    int paused = 0;
    int pausePanelDirection = 0;
    int pausePanelY = 0;
    int pauseChoice = 0;
    // The title menu's two score lists and what they were made from
    // (menuListLines 0: not made yet; see DropTextCaches).
    String menuBestText;
    String menuLastText;
    int menuListLines = 0;
    int menuListBase = 0;
    int menuListScores[2 * kMenuListLinesMax] = {};

    // The playing screen and its board (gameplay.cpp).
    Array<int> board;  // 1024: 64 cells of 10 ints
    int numberCount = 0;
    int score = 0;
    int shownScore = 0;
    float slideX = 0.0f;
    float slideY = 0.0f;
    float playerX = 0.0f;
    float playerY = 0.0f;
    float playerScreenX = 0.0f;
    float playerScreenY = 0.0f;
    int wallTimer = 0;
    int chaserX = 0;
    int chaserY = 0;
    int chaserDirection = 0;
    float chaserSlideY = 0.0f;
    float chaserSlideX = 0.0f;
    int chaserTimer = 0;
    int endTimer = 0;
    int gameEnded = 0;
    // The rolling score figure and each cell's token value.
    CachedNumberText scoreText;
    CachedNumberText tokenText[kBoardCells];

    // Game over (game_over.cpp).
    int gameOverBar = 0;
    int gameOverTimer = 0;
    // The new-high-score panel's text and the place it names.
    String highscoreText;
    String highscorePlace;

    // Saved data (saved_data.cpp); the title menu and pause panel change the
    // sound setting and enter scores.
    Array<int> settings;      // 25
    Array<int> scoreTable;    // 150
    Array<bool> badgeEarned;  // 256

    // Badges (badges.cpp).
    Array<int> badgePopupBadge;  // 15
    Array<int> badgePopupTimer;  // 15
    int badgesOpen = 0;

    // Credits box (credits.cpp); the title menu opens it and the frame
    // driver slides it.
    int creditsOpen = 0;
    int creditsSlide = 0;
    float creditsScroll = 0.0f;
    int creditsLine = 0;
    // The three figures of each of the two upper dials.
    CachedNumberText creditDialText[kCreditDials];

    // The frame the window shows, as p_OnRender last drew it: its records,
    // clear colour, image scale, image table and the texture count then
    // (draw_list.cpp). The image pointers are only compared, never followed.
    std::vector<float> presentedList;  // kDrawListFloats, made once
    int presentedLength = -1;          // -1: nothing drawn yet
    float presentedClear[4] = {};
    float presentedImageScale = 0.0f;
    c_Image *presentedImages[kImageSlots] = {};
    unsigned long presentedTextures = 0;
    // For drawing only what changed (frame_damage.cpp): where each record
    // of the presented list and of the list being drawn landed, the window
    // size then, and the damage of the last frames shown, latest first.
    std::vector<DamageBox> presentedBounds;
    std::vector<DamageBox> frameBounds;
    int presentedWidth = 0;
    int presentedHeight = 0;
    // What changed in the frame being drawn, and in the last frames shown.
    FrameDamage frameDamage;
    std::vector<FrameDamage> damageHistory;

    // Creates every table at its final size (myapp.cpp).
    c_MyApp();
    c_MyApp *m_new();
    void mark() override;

    // Life cycle and frame (myapp.cpp; p_OnRender: draw_list.cpp).
    int p_OnCreate() override;
    int p_OnSuspend() override;
    int p_OnResume() override;
    int p_OnUpdate() override;
    int p_OnRender() override;
    bool FrameChanged() override;  // draw_list.cpp

    virtual int p_LoadImg(int slot, String name, int frameWidth, int frameHeight, int frameCount,
                          int flags);                                           // loader.cpp
    virtual int p_LoadFont(int slot, String name, int advanceX, int advanceY);  // loader.cpp
    virtual int p_Reload();                                                     // loader.cpp
    virtual int p_Load();                                                       // saved_data.cpp
    virtual int p_Loader_WordList();                                            // loader.cpp
    virtual int p_GrabImageData(int slot, int frame);                           // loader.cpp
    virtual int p_iCade(int mode);                                              // controls.cpp
    virtual int p_Save();                                                       // saved_data.cpp
    virtual bool p_PlayKey(int control);                                        // controls.cpp
    virtual int p_ResetDraw();                                                  // draw_list.cpp
    virtual int p_CLS2D(float r, float g, float b, float a);                    // draw_list.cpp
    virtual int p_SetSize(float sx, float sy);                                  // draw_list.cpp
    virtual int p_DrawImg(int slot, float x, float y, float frame);             // draw_list.cpp
    virtual int p_Alpha(float a);                                               // draw_list.cpp
    virtual int p_SetCol(float r, float g, float b, float a);                   // draw_list.cpp
    virtual int p_Rect(float x, float y, float w, float h);                     // draw_list.cpp
    virtual int p_Button(int image, float x, float y, int frame);               // controls.cpp
    virtual int p_PlaySFX(int n, float rate, float volume, float pan);          // loader.cpp
    virtual String p_rstr(int value, int width, String pad);                    // text.cpp
    virtual int p_Text(float x, float y, String text, float alignX, float alignY);  // text.cpp
    virtual int p_Menu();                                                           // menus.cpp
    virtual int p_GC_PostScore(int mode, int best);                                 // game_over.cpp
    virtual int p_GC_Badges();                                                      // badges.cpp
    virtual int p_LoadMenu();                                                       // menus.cpp
    virtual int p_Oval(float x, float y, float rx, float ry);                       // draw_list.cpp
    virtual int p_WaitStart(int mode);                                              // menus.cpp
    virtual bool p_MouseIn_Centered(float cx, float cy, float w, float h);          // controls.cpp
    virtual int p_Rand(float low, float high);                                      // text.cpp
    virtual String p_GetWall();                                                     // gameplay.cpp
    virtual int p_Shift();                                                          // gameplay.cpp
    virtual int p_Game();                                                           // gameplay.cpp
    virtual int p_PauseMenu();                                                      // menus.cpp
    virtual int p_InGame();                                                         // gameplay.cpp
    virtual int p_LoadGame();                                                       // gameplay.cpp
    virtual String p_MyNth();                                                       // text.cpp
    virtual int p_GameOver();                                                       // game_over.cpp
    virtual int p_CreditBox();                                                      // credits.cpp
    virtual String p_BadgeID(int n);                                                // badges.cpp
    virtual String p_BadgeName(int n);                                              // badges.cpp
    virtual String p_BadgeDetail(int n);                                            // badges.cpp
    virtual int p_BadgesBox();                                                      // badges.cpp
    virtual int p_LoadImgRaw(int slot, String name, int frameWidth, int frameHeight, int frameCount,
                             int flags);                             // loader.cpp
    virtual int p_LoadSFX(int n);                                    // loader.cpp
    virtual int p_Loader();                                          // loader.cpp
    virtual bool p_Button0(int image, float x, float y, int frame);  // controls.cpp
    virtual int p_ShowBadges();                                      // badges.cpp
    // Forgets every cached screen text; the next update formats them all
    // again (text.cpp).
    void DropTextCaches();

private:
    // Steps of the frame driver (myapp.cpp, controls.cpp).
    void DispatchScreen();
    void DrawDebugOverlay();
    void SetPauseForSuspend();
    void SampleControls();
    void ControlsTail();
    bool PlayKeyDown(int key);
    // Whether one of the first `touches` touch points lies on the image
    // drawn centred at (x, y) while the pointer is down (controls.cpp).
    bool ButtonTouched(int image, float x, float y, int touches);
    // Press edges and key repeat (controls.cpp). SamplePlayKeys reads the
    // tracked controls once per playing update; ResetPlayKeys counts what is
    // held now as held before. FreshKeyPress: the control became held in
    // this update and no key press has been used yet (keyLatch 0).
    void SamplePlayKeys();
    void ResetPlayKeys();
    bool FreshKeyPress(int control);
    // Counts the direction keys' repeat down; clears it once no direction
    // is held. Runs every playing update.
    void CountDownKeyRepeat();
    // The direction control a key step takes now (the first held one whose
    // neighbour is free, in the order up, left, down, right), starting the
    // repeat; kNoControl while the repeat runs or none is held.
    int KeyStepControl(bool upFree, bool leftFree, bool downFree, bool rightFree);

    // Appends one 15-float record (draw_list.cpp).
    void AppendRecord(float op, float x, float y, float a, float b, float frame);
    // Whether anything but the records differs from the presented frame:
    // clear colour, image scale, images or textures (draw_list.cpp).
    bool PresentedStateDiffers();
    // Draws the clear colour, or one record, through the graphics module
    // (draw_list.cpp).
    void DrawClear(int w, int h);
    void DrawRecord(const float *rec);
    // The title menu's score lists for the current table (menus.cpp).
    void UpdateMenuScoreLists(int lines, int base);
    // The resolution rules of p_Reload and p_Loader (loader.cpp).
    void ChooseResolutionByWidth();
    void ChooseResolutionBySize();
    String ResolutionName(String name);

public:
    // Keeps what p_OnRender has just drawn for FrameChanged (draw_list.cpp).
    void RememberPresentedFrame();
    // Drawing only what changed (frame_damage.cpp): what must be drawn over
    // a back buffer of the given age for a window of w x h; sets
    // frameDamage and, unless the whole frame is drawn, the bounds of every
    // record in frameBounds. And the box one record covers as drawn.
    FrameDamage PlanFrameDamage(int backBufferAge, int w, int h);
    DamageBox MeasureRecord(const float *rec);
    // The file a sound slot is read from: "sfx/" + three digits + ".wav".
    static String SfxFileName(int n);
};
