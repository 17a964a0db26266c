// The game's own module globals: the configuration switches, the virtual
// screen's size and the credits text. Start-up sets them to their start
// values through the game's application module (bb_game_Module), which the
// program's entry hands to the frame.
#pragma once

#include "host/app.h"
#include "runtime/runtime.h"

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------

extern int HasMusic;   // 0: the music player stays switched off
extern int DebugMode;  // 1 while the debug overlay shows
extern float rawscrw;  // virtual screen size before the aspect fit
extern float rawscrh;
extern float jscrw;  // virtual screen size the game lays out in
extern float jscrh;
extern int iCadeControls;  // 1 while an iCade cabinet is in use
extern Array<String> CreditText;
// Always 0: the game has no on-screen pad and no tilt steering. Kept as
// the frame's globals that a port with either would set.
extern int OnScreenControls;
extern int AccelerometerControls;

// ---------------------------------------------------------------------------
// The game's application module
// ---------------------------------------------------------------------------

// Allocates the game's application object and runs its m_new.
c_App *bb_create_app();
// Sets the globals above to their start values.
void bb_game_Init();
// Queues the game's root globals (the credits text).
void bb_game_MarkRoots();

// The three hooks together, for bb_app_SetModule.
extern const AppModule bb_game_Module;
