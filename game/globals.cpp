// The game's module globals and its application module.
#include "game/globals.h"

#include "game/credit_text.h"

// ---------------------------------------------------------------------------
// Constants and globals
// ---------------------------------------------------------------------------

namespace {

// The virtual screen at start-up, in virtual pixels.
constexpr float kVirtualWidth = 640.0f;
constexpr float kVirtualHeight = 480.0f;

}  // namespace

int HasMusic = 0;
int DebugMode = 0;
float rawscrw = 0.0f;
float rawscrh = 0.0f;
float jscrw = 0.0f;
float jscrh = 0.0f;
int iCadeControls = 0;
Array<String> CreditText;
int OnScreenControls = 0;
int AccelerometerControls = 0;

const AppModule bb_game_Module = {bb_create_app, bb_game_Init, bb_game_MarkRoots};

// ---------------------------------------------------------------------------
// Start values and roots
// ---------------------------------------------------------------------------

void bb_game_Init() {
    HasMusic = 0;
    DebugMode = 0;
    rawscrw = kVirtualWidth;
    rawscrh = kVirtualHeight;
    jscrw = kVirtualWidth;
    jscrh = kVirtualHeight;
    iCadeControls = 0;
    gc_assign(CreditText, bb_credits_Text());
    OnScreenControls = 0;
    AccelerometerControls = 0;
}

void bb_game_MarkRoots() {
    gc_mark_q(CreditText);
}
