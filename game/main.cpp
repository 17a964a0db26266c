// The program's entry point: hands the game to the frame, then over to the
// host.
#include "game/globals.h"
#include "host/host.h"

int main(int argc, char **argv) {
    bb_app_SetModule(&bb_game_Module);
    BBVantixGame::Main(argc, const_cast<const char **>(argv));
    return 0;
}
