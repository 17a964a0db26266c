// The input device fed with events directly and through the host's GLFW 3
// callbacks: hits and held state, mouse and touch mirroring, the character
// queue, key translation, joystick polling and the module functions.

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <string>

#include "input/input.h"
#include "input/joystick.h"
#include "tests/input/test_host.h"

namespace {

using namespace BBGameEvent;

// Each test gets a new fixture, so the host and its device start with nothing held, queued or hit.
class InputDevice : public testing::Test {
protected:
    TestHost host;
    c_InputDevice *input = host.input();

    // Scans codes 1 up to Count-1 in ascending order, so expected vectors list codes in that
    // order, e.g. MouseLeft before Touch0.
    std::vector<int> HeldKeys() {
        std::vector<int> held;
        for (int k = 1; k < KeyCode::Count; ++k)
            if (input->p_KeyDown(k)) held.push_back(k);
        return held;
    }
    // Drains the queue: GetChar returns 0 when it is empty, so 0 ends the loop and is never a
    // queued character. Reading consumes the characters.
    std::vector<int> QueuedChars() {
        std::vector<int> chars;
        for (int c; (c = input->p_GetChar()) != 0;) chars.push_back(c);
        return chars;
    }
};

// Two press/release pairs give 2 hits, and A still reads down because a release within the same
// update is held back until EndUpdate. Z is pressed but not released, so after EndUpdate its hits
// reset to 0 while it stays down.
TEST_F(InputDevice, HitsCountEveryPressUntilTheEndOfUpdate) {
    for (int i = 0; i < 2; ++i) {
        input->p_KeyEvent(KeyPressed, KeyCode::A);
        input->p_KeyEvent(KeyReleased, KeyCode::A);
    }
    EXPECT_EQ(input->p_KeyHit(KeyCode::A), 2);
    EXPECT_TRUE(input->p_KeyDown(KeyCode::A));  // taps read held until the end of update
    input->p_KeyEvent(KeyPressed, KeyCode::Z);
    input->p_EndUpdate();
    EXPECT_EQ(input->p_KeyHit(KeyCode::A), 0);
    EXPECT_EQ(input->p_KeyHit(KeyCode::Z), 0);
    EXPECT_FALSE(input->p_KeyDown(KeyCode::A));
    EXPECT_TRUE(input->p_KeyDown(KeyCode::Z));  // held state persists
}

// Button 0 is the left button: one press sets both MouseLeft and Touch0, each with one hit, and
// writes the position to the mouse and to touch 0.
TEST_F(InputDevice, LeftMouseButtonAndFirstTouchAreOneKey) {
    input->p_MouseEvent(MousePressed, 0, 10, 20);
    EXPECT_EQ(HeldKeys(), (std::vector<int>{KeyCode::MouseLeft, KeyCode::Touch0}));
    EXPECT_EQ(input->p_KeyHit(KeyCode::MouseLeft), 1);
    EXPECT_EQ(input->p_KeyHit(KeyCode::Touch0), 1);
    EXPECT_EQ(input->p_MouseX(), 10);
    EXPECT_EQ(input->p_TouchY(0), 20);
    input->p_EndUpdate();  // an update sees the press

    // Button -1 marks a move. While the left button is held, touch 0 follows the pointer as well.
    input->p_MouseEvent(MouseMoved, -1, 30, 40);
    EXPECT_EQ(input->p_MouseX(), 30);
    EXPECT_EQ(input->p_TouchX(0), 30);
    EXPECT_EQ(input->p_TouchY(0), 40);

    input->p_MouseEvent(MouseReleased, 0, 50, 60);  // a release does not move the pointer
    EXPECT_TRUE(HeldKeys().empty());
    EXPECT_EQ(input->p_MouseX(), 30);
    EXPECT_EQ(input->p_MouseY(), 40);

    // Button 2 is the middle button: it sets only MouseMiddle, with no touch mirror.
    input->p_MouseEvent(MousePressed, 2, 1, 2);
    EXPECT_EQ(HeldKeys(), std::vector<int>{KeyCode::MouseMiddle});

    // A touch on slot 0 mirrors onto MouseLeft and the mouse position. A touch on slot 3 sets only
    // Touch0+3 and its own position.
    input->p_TouchEvent(TouchPressed, 0, 5, 6);
    EXPECT_TRUE(input->p_KeyDown(KeyCode::MouseLeft));
    EXPECT_EQ(input->p_MouseX(), 5);
    input->p_TouchEvent(TouchPressed, 3, 7, 8);
    EXPECT_TRUE(input->p_KeyDown(KeyCode::Touch0 + 3));
    EXPECT_EQ(input->p_TouchX(3), 7);
    EXPECT_EQ(input->p_MouseX(), 5);  // only touch 0 moves the mouse
    input->p_EndUpdate();
    input->p_TouchEvent(TouchMoved, 0, 9, 9);
    EXPECT_EQ(input->p_MouseY(), 9);
    // Releasing touch 0 clears MouseLeft. Like the mouse release, it leaves the position at the
    // last move, 9.
    input->p_TouchEvent(TouchReleased, 0, 100, 100);
    EXPECT_FALSE(input->p_KeyDown(KeyCode::MouseLeft));
    EXPECT_EQ(input->p_TouchX(0), 9);
}

// ---------------------------------------------------------------------------
// Taps shorter than one update
// ---------------------------------------------------------------------------

// Events for one key between two updates ('p' press, 'r' release), then what
// the update that follows reads.
struct UpdateStep {
    // The press and release letters sent for one key before the update.
    const char *events;
    // Whether the key reads down between BeginUpdate and EndUpdate.
    bool down;
    // The hit count in that update.
    int hits;
};

struct TapCase {
    const char *name;
    int key;
    std::vector<UpdateStep> updates;
};

// Worked example, "tap, then pressed again" (prp): update 1 reads down with 2 hits. Update 2 is
// still down with 0 hits because the last press was never released. Update 3's release takes
// effect at once, since that press was not tapped within the update. "Tap released twice" shows an
// extra release neither doubles the hold nor the hits.
TEST_F(InputDevice, ATapReadsHeldForExactlyTheNextUpdate) {
    const TapCase cases[] = {
        {"tap", KeyCode::A, {{"pr", true, 1}, {"", false, 0}, {"", false, 0}}},
        {"two taps", KeyCode::A, {{"prpr", true, 2}, {"", false, 0}}},
        {"tap, then pressed again", KeyCode::A, {{"prp", true, 2}, {"", true, 0}, {"r", false, 0}}},
        {"taps across two updates", KeyCode::A, {{"pr", true, 1}, {"pr", true, 1}, {"", false, 0}}},
        {"tap released twice", KeyCode::A, {{"prr", true, 1}, {"", false, 0}}},
        {"held, then released", KeyCode::A, {{"p", true, 1}, {"", true, 0}, {"r", false, 0}}},
        {"held, released and tapped",
         KeyCode::A,
         {{"p", true, 1}, {"rpr", true, 1}, {"", false, 0}}},
        // A key repeat of a held key is no new press: its release is not held back.
        {"held, repeat and release", KeyCode::Left, {{"p", true, 1}, {"pr", false, 1}}},
        {"release alone", KeyCode::A, {{"r", false, 0}}},
        // The window's close button sends the close request as a tap.
        {"close request", KeyCode::CloseRequest, {{"pr", true, 1}, {"", false, 0}}},
    };
    for (const TapCase &c : cases) {
        for (size_t u = 0; u < c.updates.size(); ++u) {
            const UpdateStep &step = c.updates[u];
            SCOPED_TRACE(std::string(c.name) + ", update " + std::to_string(u + 1));
            // 'p' sends a press; any other letter sends a release.
            for (const char *e = step.events; *e; ++e)
                input->p_KeyEvent(*e == 'p' ? KeyPressed : KeyReleased, c.key);
            input->p_BeginUpdate();
            EXPECT_EQ(input->p_KeyDown(c.key), step.down);
            EXPECT_EQ(input->p_KeyHit(c.key), step.hits);
            input->p_EndUpdate();
        }
        // Every case must end with nothing held, since all cases share one device.
        EXPECT_TRUE(HeldKeys().empty()) << c.name;
    }
}

// During the update after a tap, the pointer reads where the tap happened, not where later moves
// took it. The later position shows only in the next update.
TEST_F(InputDevice, AMouseTapIsSeenWhereItHappened) {
    // A click arrives as move, press and release; the pointer may move on
    // before the update.
    input->p_MouseEvent(MouseMoved, -1, 10, 20);
    input->p_MouseEvent(MousePressed, 0, 10, 20);
    input->p_MouseEvent(MouseReleased, 0, 10, 20);
    input->p_MouseEvent(MouseMoved, -1, 300, 400);
    input->p_BeginUpdate();
    // The mouse tap also reads as a held Touch0 with one hit, since the left button and the first
    // touch are one key.
    EXPECT_EQ(HeldKeys(), (std::vector<int>{KeyCode::MouseLeft, KeyCode::Touch0}));
    EXPECT_EQ(input->p_KeyHit(KeyCode::Touch0), 1);
    EXPECT_EQ(input->p_MouseX(), 10);
    EXPECT_EQ(input->p_MouseY(), 20);
    EXPECT_EQ(input->p_TouchX(0), 10);
    input->p_EndUpdate();

    input->p_BeginUpdate();
    EXPECT_TRUE(HeldKeys().empty());
    EXPECT_EQ(input->p_MouseX(), 300);
    EXPECT_EQ(input->p_TouchY(0), 400);
    input->p_EndUpdate();

    // A held button drags the pointer at once; a new press places it.
    input->p_MouseEvent(MousePressed, 0, 1, 2);
    // Ending the update makes the press a held one rather than a tap, so the next move applies
    // immediately.
    input->p_EndUpdate();
    input->p_MouseEvent(MouseMoved, -1, 5, 6);
    EXPECT_EQ(input->p_MouseX(), 5);
    input->p_MouseEvent(MouseReleased, 0, 5, 6);
    EXPECT_TRUE(HeldKeys().empty());
    // A middle tap followed by a move, then a right press at 70,80: the new press moves the
    // pointer at once.
    input->p_MouseEvent(MousePressed, 2, 7, 8);
    input->p_MouseEvent(MouseReleased, 2, 7, 8);
    input->p_MouseEvent(MouseMoved, -1, 50, 60);
    input->p_MouseEvent(MousePressed, 1, 70, 80);
    EXPECT_EQ(input->p_MouseX(), 70);
    input->p_EndUpdate();
    // After the update the middle tap is released; the right button, never released, stays held at
    // 70,80.
    EXPECT_EQ(HeldKeys(), std::vector<int>{KeyCode::MouseRight});
    EXPECT_EQ(input->p_MouseY(), 80);

    // A touch tap on slot 0 is a tap of the left button too.
    input->p_TouchEvent(TouchPressed, 0, 30, 31);
    input->p_TouchEvent(TouchReleased, 0, 30, 31);
    // A move after the touch tap is held back, as with the mouse: MouseLeft still reads down at 30
    // until the update ends, then the position becomes 90.
    input->p_TouchEvent(TouchMoved, 0, 90, 91);
    EXPECT_TRUE(input->p_KeyDown(KeyCode::MouseLeft));
    EXPECT_EQ(input->p_MouseX(), 30);
    input->p_EndUpdate();
    EXPECT_FALSE(input->p_KeyDown(KeyCode::MouseLeft));
    EXPECT_EQ(input->p_MouseX(), 90);
}

TEST_F(InputDevice, TypedCharactersAndNavigationKeysQueueInOrder) {
    // OnChar queues the code point. OnKey for Left queues the navigation code 0x10000 + 37 =
    // 65573, and its release queues nothing. Reading empties the queue, and EndUpdate adds
    // nothing.
    BBGlfwGame::OnChar('a', GLFW_PRESS);
    BBGlfwGame::OnChar('b', GLFW_PRESS);
    BBGlfwGame::OnKey(GLFW_KEY_LEFT, GLFW_PRESS);
    BBGlfwGame::OnKey(GLFW_KEY_LEFT, GLFW_RELEASE);
    EXPECT_EQ(QueuedChars(), (std::vector<int>{97, 98, 65573}));
    EXPECT_EQ(input->p_GetChar(), 0);
    input->p_EndUpdate();
    EXPECT_EQ(input->p_GetChar(), 0);
}

TEST_F(InputDevice, OnlyCharactersOfTheSixteenBitRangeAreQueued) {
    // Codes above U+FFFF would overlap the navigation keys' 0x10000 + key.
    struct {
        unsigned codepoint;
        bool queued;
    } cases[] = {
        {'A', true},      {0xE9, true},     {0x20AC, true},    {0xFFFF, true},
        {0, false},       {0x10000, false}, {0x10021, false},  {0x10025, false},
        {0x1002D, false}, {0x1F600, false}, {0x10FFFF, false}, {0xFFFFFFFF, false},
    };
    // Each case drains the queue and ends the update before the next, so the cases cannot mix. 0
    // is refused because it would read as an empty queue, and 0xFFFFFFFF reaches OnChar as -1.
    for (const auto &c : cases) {
        BBGlfwGame::OnChar(static_cast<int>(c.codepoint), GLFW_PRESS);
        std::vector<int> want;
        if (c.queued) want.push_back(static_cast<int>(c.codepoint));
        EXPECT_EQ(QueuedChars(), want) << std::hex << c.codepoint;
        input->p_EndUpdate();
    }
}

// A press plus two repeats make three hits and queue the navigation code three times; a repeat
// counts like a press.
TEST_F(InputDevice, KeyRepeatsCountAsPresses) {
    BBGlfwGame::OnKey(GLFW_KEY_LEFT, GLFW_PRESS);
    BBGlfwGame::OnKey(GLFW_KEY_LEFT, GLFW_REPEAT);
    BBGlfwGame::OnKey(GLFW_KEY_LEFT, GLFW_REPEAT);
    EXPECT_EQ(input->p_KeyHit(KeyCode::Left), 3);
    EXPECT_TRUE(input->p_KeyDown(KeyCode::Left));
    EXPECT_EQ(QueuedChars(), (std::vector<int>{65573, 65573, 65573}));
}

// The queue holds 32 characters. The 33rd, 'A' + 32 = 'a', is dropped rather than overwriting one,
// and the earlier ones keep their order. After draining, the queue takes characters again.
TEST_F(InputDevice, TheThirtyThirdCharacterIsDropped) {
    for (int i = 0; i < 33; ++i) input->p_KeyEvent(CharTyped, 'A' + i);
    std::vector<int> chars = QueuedChars();
    ASSERT_EQ(chars.size(), 32u);
    EXPECT_EQ(chars.back(), 'A' + 31);
    input->p_EndUpdate();
    input->p_KeyEvent(CharTyped, 'x');
    EXPECT_EQ(QueuedChars(), std::vector<int>{'x'});
}

TEST_F(InputDevice, KeysOutsideTheKeySpaceAreIgnored) {
    // 0, negative codes and 512 upward are dropped without touching any key, and reading them
    // answers false and 0.
    for (int key : {-1, 0, 512, 513, 100000, -100000}) {
        input->p_KeyEvent(KeyPressed, key);
        input->p_KeyEvent(KeyReleased, key);
        EXPECT_FALSE(input->p_KeyDown(key)) << key;
        EXPECT_EQ(input->p_KeyHit(key), 0) << key;
    }
    EXPECT_TRUE(HeldKeys().empty());
    // Touch positions out of range, -1 and 32, read 0.
    EXPECT_EQ(input->p_TouchX(-1), 0);
    EXPECT_EQ(input->p_TouchY(32), 0);
    // Touch indexes beyond the 32 positions store no position.
    input->p_TouchEvent(TouchMoved, -5, 1, 1);
    input->p_TouchEvent(TouchMoved, 40, 1, 1);
    input->p_TouchEvent(TouchPressed, 200, 1, 1);  // key 584: outside the key space
    EXPECT_TRUE(HeldKeys().empty());
    // The mouse stays at 0: the out-of-range touches store no position and mirror nothing onto the
    // pointer.
    EXPECT_EQ(input->p_MouseX(), 0);
}

TEST_F(InputDevice, AccelerometerAndUnknownEvents) {
    // AccelChanged stores x, y and z. A motion call with another event type is ignored, so the 9s
    // are not stored. The same holds for a key call with MouseMoved and a mouse call with
    // KeyPressed.
    input->p_MotionEvent(AccelChanged, 0, 0.5f, -0.25f, 1);
    input->p_MotionEvent(KeyPressed, 0, 9, 9, 9);
    EXPECT_EQ(input->p_AccelX(), 0.5f);
    EXPECT_EQ(input->p_AccelY(), -0.25f);
    EXPECT_EQ(input->accelZ, 1.0f);
    input->p_KeyEvent(MouseMoved, KeyCode::A);
    input->p_MouseEvent(KeyPressed, 0, 3, 3);
    EXPECT_TRUE(HeldKeys().empty());
    EXPECT_EQ(input->p_MouseX(), 0);
}

// ---------------------------------------------------------------------------
// Key translation through OnKey
// ---------------------------------------------------------------------------

struct KeyCase {
    int glfwKey;
    int code;  // 0: the key sends nothing
    // The character queued on the press, 0 for none.
    int chr;
};

TEST_F(InputDevice, GlfwKeysTranslateThroughTheTable) {
    // Letters and digits keep their ASCII codes, and punctuation moves to codes 186 to 222.
    // Escape, Enter, Tab and Backspace queue their own codes. Navigation keys queue 0x10000 |
    // code, except Delete, which queues 127. Both shifts give 16 and both controls 17.
    const KeyCase cases[] = {
        {GLFW_KEY_A, 65, 0},
        {GLFW_KEY_Z, 90, 0},
        {GLFW_KEY_0, 48, 0},
        {GLFW_KEY_9, 57, 0},
        {GLFW_KEY_SPACE, 32, 0},
        {GLFW_KEY_APOSTROPHE, 222, 0},
        {GLFW_KEY_COMMA, 188, 0},
        {GLFW_KEY_MINUS, 189, 0},
        {GLFW_KEY_PERIOD, 190, 0},
        {GLFW_KEY_SLASH, 191, 0},
        {GLFW_KEY_SEMICOLON, 186, 0},
        {GLFW_KEY_EQUAL, 187, 0},
        {GLFW_KEY_LEFT_BRACKET, 219, 0},
        {GLFW_KEY_BACKSLASH, 220, 0},
        {GLFW_KEY_RIGHT_BRACKET, 221, 0},
        {GLFW_KEY_GRAVE_ACCENT, 192, 0},
        {GLFW_KEY_ESCAPE, 27, 27},
        {GLFW_KEY_ENTER, 13, 13},
        {GLFW_KEY_TAB, 9, 9},
        {GLFW_KEY_BACKSPACE, 8, 8},
        {GLFW_KEY_INSERT, 45, 0x10000 | 45},
        {GLFW_KEY_DELETE, 46, 127},
        {GLFW_KEY_PAGE_UP, 33, 0x10000 | 33},
        {GLFW_KEY_PAGE_DOWN, 34, 0x10000 | 34},
        {GLFW_KEY_END, 35, 0x10000 | 35},
        {GLFW_KEY_HOME, 36, 0x10000 | 36},
        {GLFW_KEY_LEFT, 37, 65573},
        {GLFW_KEY_UP, 38, 0x10000 | 38},
        {GLFW_KEY_RIGHT, 39, 0x10000 | 39},
        {GLFW_KEY_DOWN, 40, 0x10000 | 40},
        {GLFW_KEY_F1, 112, 0},
        {GLFW_KEY_F10, 121, 0},
        {GLFW_KEY_F12, 123, 0},
        {GLFW_KEY_LEFT_SHIFT, 16, 0},
        {GLFW_KEY_RIGHT_SHIFT, 16, 0},
        {GLFW_KEY_LEFT_CONTROL, 17, 0},
        {GLFW_KEY_RIGHT_CONTROL, 17, 0},
        // Keys the table does not list send nothing.
        {GLFW_KEY_UNKNOWN, 0, 0},
        {0, 0, 0},
        {31, 0, 0},
        {302, 0, 0},  // F13
        {400, 0, 0},
        {GLFW_KEY_LEFT_ALT, 0, 0},
        {GLFW_KEY_KP_0, 0, 0},
        {GLFW_KEY_CAPS_LOCK, 0, 0},
        {GLFW_KEY_WORLD_1, 0, 0},
        {GLFW_KEY_MENU, 0, 0},
        {GLFW_KEY_PRINT_SCREEN, 0, 0},
        {100000, 0, 0},
    };
    // Press and check, end the update so the press is not a tap, then release and end again, so
    // the next case starts with nothing held or queued.
    for (const KeyCase &c : cases) {
        SCOPED_TRACE("GLFW key " + std::to_string(c.glfwKey));
        BBGlfwGame::OnKey(c.glfwKey, GLFW_PRESS);
        std::vector<int> expectHeld;
        if (c.code) expectHeld.push_back(c.code);
        EXPECT_EQ(HeldKeys(), expectHeld);
        std::vector<int> expectChars;
        if (c.chr) expectChars.push_back(c.chr);
        EXPECT_EQ(QueuedChars(), expectChars);
        input->p_EndUpdate();  // an update sees the press
        BBGlfwGame::OnKey(c.glfwKey, GLFW_RELEASE);
        EXPECT_TRUE(HeldKeys().empty());
        input->p_EndUpdate();
    }
}

// The table still answers 160 for left shift and 163 for right control, while OnKey yields 16 and
// 17. '"' and '~' share the codes of apostrophe and grave. KeyToChar gives 0 for letters and
// space, so OnKey queues no character for them.
TEST(KeyTranslation, TableEntriesAndCharacters) {
    // The side-specific modifier codes stay in the table, though OnKey maps
    // the modifiers first.
    EXPECT_EQ(BBGlfwGame::TransKey(GLFW_KEY_LEFT_SHIFT), 160);
    EXPECT_EQ(BBGlfwGame::TransKey(GLFW_KEY_RIGHT_CONTROL), 163);
    EXPECT_EQ(BBGlfwGame::TransKey('"'), 222);
    EXPECT_EQ(BBGlfwGame::TransKey('~'), 192);
    EXPECT_EQ(BBGlfwGame::TransKey(GLFW_KEY_KP_ENTER), 0);
    EXPECT_EQ(BBGlfwGame::KeyToChar(KeyCode::A), 0);
    EXPECT_EQ(BBGlfwGame::KeyToChar(KeyCode::Space), 0);
    EXPECT_EQ(BBGlfwGame::KeyToChar(KeyCode::Delete), 127);
}

// GLFW's left, right and middle buttons (0, 1, 2) become keys 1, 2 and 3; the left one also sets
// Touch0. Button 4 and -1 set nothing. Releasing the right button clears only key 2.
TEST_F(InputDevice, MouseButtonsBecomeKeysOneToThree) {
    BBGlfwGame::OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    BBGlfwGame::OnMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS);
    BBGlfwGame::OnMouseButton(GLFW_MOUSE_BUTTON_MIDDLE, GLFW_PRESS);
    BBGlfwGame::OnMouseButton(GLFW_MOUSE_BUTTON_4, GLFW_PRESS);
    BBGlfwGame::OnMouseButton(-1, GLFW_PRESS);
    EXPECT_EQ(HeldKeys(), (std::vector<int>{1, 2, 3, KeyCode::Touch0}));
    input->p_EndUpdate();
    BBGlfwGame::OnMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE);
    EXPECT_EQ(HeldKeys(), (std::vector<int>{1, 3, KeyCode::Touch0}));
}

// ---------------------------------------------------------------------------
// Joysticks
// ---------------------------------------------------------------------------

TEST_F(InputDevice, HeldJoystickButtonHitsOnce) {
    // Joystick 0 reports two axes and twelve buttons with button 3 pressed, so its key is Joy0 +
    // 3.
    FakeJoystick &pad = host.joysticks[0];
    pad.present = true;
    pad.axes = {0.5f, -0.5f};
    pad.buttons.assign(12, GLFW_RELEASE);
    pad.buttons[3] = GLFW_PRESS;
    const int key = KeyCode::Joy0 + 3;  // 259

    // BeginUpdate polls the joystick. The first update that sees the press hits once, and later
    // updates read it held with no new hits.
    input->p_BeginUpdate();
    EXPECT_EQ(input->p_KeyHit(key), 1);
    EXPECT_TRUE(input->p_KeyDown(key));
    EXPECT_EQ(input->p_JoyX(0, 0), 0.5f);
    EXPECT_EQ(input->p_JoyY(0, 0), -0.5f);
    input->p_EndUpdate();
    for (int update = 0; update < 2; ++update) {
        input->p_BeginUpdate();
        EXPECT_EQ(input->p_KeyHit(key), 0);
        EXPECT_TRUE(input->p_KeyDown(key));
        input->p_EndUpdate();
    }
    // A release reaches the key at the next poll.
    pad.buttons[3] = GLFW_RELEASE;
    input->p_BeginUpdate();
    EXPECT_FALSE(input->p_KeyDown(key));
    EXPECT_EQ(input->p_KeyHit(key), 0);
}

// Polling stops at the first missing joystick, so joystick 1 is not read while joystick 0 is
// absent. Joy0 + 32 is joystick 1's button 0, with 32 keys per joystick.
TEST_F(InputDevice, PollingStopsAtTheFirstMissingJoystick) {
    host.joysticks[1].present = true;
    host.joysticks[1].buttons.assign(4, GLFW_PRESS);
    host.joysticks[1].axes = {1, 1};
    input->p_BeginUpdate();
    EXPECT_EQ(host.polled, std::vector<int>{0});
    EXPECT_FALSE(input->p_KeyDown(KeyCode::Joy0 + 32));
    EXPECT_EQ(input->p_JoyX(0, 1), 0);

    host.polled.clear();
    host.joysticks[0].present = true;
    input->p_BeginUpdate();
    // With 0 and 1 present, joysticks 0, 1 and 2 are polled and the absent 2 ends the loop. Joy0 +
    // 35 is joystick 1's button 3, which gets one hit.
    EXPECT_EQ(host.polled, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(input->p_KeyDown(KeyCode::Joy0 + 32));
    EXPECT_EQ(input->p_KeyHit(KeyCode::Joy0 + 35), 1);

    // A joystick that goes away keeps its last state.
    host.joysticks[0].present = false;
    input->p_BeginUpdate();
    EXPECT_TRUE(input->p_KeyDown(KeyCode::Joy0 + 32));
    EXPECT_EQ(input->p_JoyX(0, 1), 1);
}

struct AxisCase {
    // The axes the joystick reports.
    std::vector<float> axes;
    // The expected x, y and z for sticks 0 and 1.
    float x0, y0, z0, x1, y1, z1;
};

TEST(JoystickState, AxesRearrangeByCount) {
    // Worked example: four axes {1,2,3,4} give stick 1 x = 4 and y = 3 with both z at 0. Five axes
    // put axis 2 in z[0], with x1 = 5 and y1 = 4. From six on, the order is direct.
    const AxisCase cases[] = {
        {{}, 0, 0, 0, 0, 0, 0},
        {{1, 2}, 1, 2, 0, 0, 0, 0},
        {{1, 2, 3}, 1, 2, 3, 0, 0, 0},
        // Four axes: the second stick is axes 3 (x) and 2 (y).
        {{1, 2, 3, 4}, 1, 2, 0, 4, 3, 0},
        // Five axes: x from axis 4, y from axis 3.
        {{1, 2, 3, 4, 5}, 1, 2, 3, 5, 4, 0},
        {{1, 2, 3, 4, 5, 6}, 1, 2, 3, 4, 5, 6},
        // More than six: clamped.
        {{1, 2, 3, 4, 5, 6, 7, 8}, 1, 2, 3, 4, 5, 6},
    };
    for (const AxisCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.axes.size()) + " axes");
        Array<float> x(2), y(2), z(2);
        Array<bool> buttons(32);
        // No buttons are passed: a null pointer with count 0.
        StoreJoystickState(c.axes.data(), int(c.axes.size()), nullptr, 0, x, y, z, buttons);
        EXPECT_EQ(x[0], c.x0);
        EXPECT_EQ(y[0], c.y0);
        EXPECT_EQ(z[0], c.z0);
        EXPECT_EQ(x[1], c.x1);
        EXPECT_EQ(y[1], c.y1);
        EXPECT_EQ(z[1], c.z1);
    }
}

TEST(JoystickState, ButtonsBeyondTheCountKeepTheirValues) {
    Array<float> x(2), y(2), z(2);
    Array<bool> buttons(32);
    buttons[10] = true;
    buttons[31] = true;
    std::vector<unsigned char> pressed(40, GLFW_PRESS);
    pressed[0] = GLFW_RELEASE;
    // Four reported buttons write only slots 0 to 3. Slot 4 stays false, and slots 10 and 31 keep
    // their true.
    StoreJoystickState(nullptr, 0, pressed.data(), 4, x, y, z, buttons);
    EXPECT_FALSE(buttons[0]);
    EXPECT_TRUE(buttons[3]);
    EXPECT_FALSE(buttons[4]);
    EXPECT_TRUE(buttons[10]);
    // Forty reported buttons are clamped to the 32 there are.
    StoreJoystickState(nullptr, 0, pressed.data(), 40, x, y, z, buttons);
    EXPECT_TRUE(buttons[31]);
    EXPECT_TRUE(buttons[4]);
}

// ---------------------------------------------------------------------------
// Module functions
// ---------------------------------------------------------------------------

TEST_F(InputDevice, ModuleFunctionsAskTheGlobalDevice) {
    // The module functions read the global device. It is set here and cleared at the end so no
    // later test sees this fixture's device.
    bb_input_SetInputDevice(input);
    EXPECT_EQ(bb_input_device, input);
    host.joysticks[0].present = true;
    host.joysticks[0].axes = {0.25f, 0.75f, 0, 0.5f, 1};
    host.joysticks[0].buttons.assign(32, GLFW_RELEASE);
    host.joysticks[0].buttons[5] = GLFW_PRESS;
    input->p_BeginUpdate();
    // JoyDown takes the button first, then the joystick.
    EXPECT_EQ(bb_input_JoyDown(5, 0), 1);
    EXPECT_EQ(bb_input_JoyDown(4, 0), 0);
    EXPECT_EQ(bb_input_JoyX(0, 0), 0.25f);
    EXPECT_EQ(bb_input_JoyY(0, 0), 0.75f);
    // Five axes put stick 1's x at axis 4 (1.0) and its y at axis 3 (0.5), as in the five-axis
    // case above.
    EXPECT_EQ(bb_input_JoyX(1, 0), 1.0f);
    EXPECT_EQ(bb_input_JoyY(1, 0), 0.5f);

    input->p_MouseEvent(MousePressed, 1, 12, 34);
    EXPECT_EQ(bb_input_MouseDown(1), 1);
    EXPECT_EQ(bb_input_MouseHit(1), 1);
    EXPECT_EQ(bb_input_MouseDown(0), 0);
    EXPECT_EQ(bb_input_MouseX(), 12);
    EXPECT_EQ(bb_input_MouseY(), 34);
    input->p_TouchEvent(TouchPressed, 2, 5, 6);
    EXPECT_EQ(bb_input_TouchDown(2), 1);
    EXPECT_EQ(bb_input_TouchX(2), 5);
    EXPECT_EQ(bb_input_TouchY(2), 6);
    input->p_KeyEvent(KeyPressed, KeyCode::Up);
    input->p_KeyEvent(CharTyped, 'q');
    EXPECT_EQ(bb_input_KeyDown(KeyCode::Up), 1);
    EXPECT_EQ(bb_input_KeyHit(KeyCode::Up), 1);
    EXPECT_EQ(bb_input_KeyDown(0), 0);
    EXPECT_EQ(bb_input_GetChar(), 'q');
    EXPECT_EQ(bb_input_GetChar(), 0);
    input->p_MotionEvent(AccelChanged, 0, 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(bb_input_AccelX(), 0.1f);
    EXPECT_EQ(bb_input_AccelY(), 0.2f);

    // Both calls return 1 and switch the host's keyboard flag on and then off.
    EXPECT_EQ(bb_input_EnableKeyboard(), 1);
    EXPECT_TRUE(host.KeyboardEnabled());
    EXPECT_EQ(bb_input_DisableKeyboard(), 1);
    EXPECT_FALSE(host.KeyboardEnabled());
    bb_input_SetInputDevice(nullptr);
}

}  // namespace
