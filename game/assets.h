// The game's artwork and sound slots: which sheet each image slot holds,
// the frames of those sheets the screens draw, and the sound slots. The
// loader fills the slots (loader.cpp); every screen draws and plays through
// these names, so a slot is numbered in this file alone.
#pragma once

// ---------------------------------------------------------------------------
// Image slots (images[], imageInfo[]) and the files the loader reads
// ---------------------------------------------------------------------------
constexpr int kImageBoard = 1;            // "gfx": cells, tokens, player, chaser
constexpr int kImageBadges = 80;          // "BadgesA": one picture a badge
constexpr int kImageFont = 90;            // "fonts/editundo": the bitmap font
constexpr int kImageTestcardCircle = 91;  // "common/Testcard_Circle"
constexpr int kImageICade = 92;           // "common/icade": the cabinet switch
constexpr int kImageBrandLogo = 93;       // "common/RuvoLogo"
constexpr int kImageDpad = 94;            // "common/dpad"
constexpr int kImageButtons = 95;         // "common/Buttons"
constexpr int kImageParts = 96;           // "parts"
constexpr int kImageIcons = 97;           // "common/icons"
constexpr int kImageTitleLogo = 98;       // "logo"
constexpr int kImageMenuArt = 99;         // "menu"

// ---------------------------------------------------------------------------
// Frames
// ---------------------------------------------------------------------------

// kImageBoard.
constexpr int kBoardFrameFloor = 0;
constexpr int kBoardFrameToken = 1;
constexpr int kBoardFramePlayer = 2;
constexpr int kBoardFrameChaser = 3;
constexpr int kBoardFrameBlockBase = 3;  // frame = block + 3 for block 1 to 8
constexpr int kBoardFrameWall = 12;
constexpr int kBoardFrameWallAnnounce = 13;

// kImageIcons.
constexpr int kIconsFramePause = 0;
constexpr int kIconsFrameQuit = 1;
constexpr int kIconsFrameResume = 3;
constexpr int kIconsFrameSoundOn = 4;
constexpr int kIconsFrameSoundOff = 5;
constexpr int kIconsFrameRing = 6;

// kImageButtons.
constexpr int kButtonsFrameStart = 1;
constexpr int kButtonsFrameDial = 12;

// kImageICade: frame 0 off, 1 on (the iCadeControls value).
// kImageBadges: frame n is badge n, kBadgesFrames of them.
constexpr int kBadgesFrames = 64;

// kImageFont: frame f shows character f + kFontFirstChar.
constexpr int kFontFrames = 128;
constexpr int kFontFirstChar = 32;

// ---------------------------------------------------------------------------
// Sound slots (sounds[]): "sfx/" + three digits + ".wav"
// ---------------------------------------------------------------------------
constexpr int kSoundToken = 1;   // a token collected
constexpr int kSoundEnding = 2;  // caught or boxed in
constexpr int kSoundSweep = 95;  // loaded, not played by any screen
constexpr int kSoundClick = 98;  // menu and panel clicks
constexpr int kSoundStep = 99;   // a board step; also the title's confirm
