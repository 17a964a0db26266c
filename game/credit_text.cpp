// The credits text: 39 lines, the last one ("End") never scrolled into view.
#include "game/credit_text.h"

#include <iterator>

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

namespace {

// Shared by every line that names the author, so changing it updates all four places in the
// credits.
const char *const kAuthor = "the Tesselon team";

// Scroll order of the credits box; the last entry, "End" at index 38, lies outside
// kCreditLinesScrolled and is never shown.
const char *const kLines[] = {
    "",
    "A Game by",
    kAuthor,
    "made with care",
    "",
    "-=-=-",
    "",
    "Developed using",
    "Vantix",
    "a small game runtime",
    "",
    "-=-=-",
    "",
    "Graphics",
    "",
    "Most graphics by",
    kAuthor,
    "",
    "Font : EditUndo",
    "by its original designer",
    "Lowercase added by",
    kAuthor,
    "",
    "",
    "-=-=-",
    "",
    "Audio",
    "",
    "Sound and Music by",
    kAuthor,
    "using FLStudio,",
    "SFXr",
    "Cool Edit",
    "or whatever else",
    "was handy!",
    "",
    "",
    "-=-=-",
    "End",
};
// Adding or removing a line without changing kCreditLines in the header stops the build.
static_assert(std::size(kLines) == kCreditLines, "one text for every credits line");

}  // namespace

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

Array<String> bb_credits_Text() {
    // Sized before filling, so each index from 0 to kCreditLines - 1 exists.
    Array<String> text(kCreditLines);
    // Element i is kLines[i], so callers can index by line number.
    for (int i = 0; i < kCreditLines; ++i) text[i] = String(kLines[i]);
    return text;
}
