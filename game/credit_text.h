// The credits text the title menu's credits box scrolls through.
#pragma once

#include "runtime/runtime.h"

// Lines of the credits text.
constexpr int kCreditLines = 39;
// Lines the credits box scrolls through, over and over: all but the last,
// "End", which is never shown.
constexpr int kCreditLinesScrolled = kCreditLines - 1;

// The kCreditLines lines of the credits text, one element per line.
Array<String> bb_credits_Text();
