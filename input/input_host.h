// What the input device asks of the host it runs in: joystick polling and
// switching the keyboard's character queue. The host registers itself when
// it is made; with none registered the device polls no joystick.
#pragma once

#include "runtime/runtime.h"

// ---------------------------------------------------------------------------
// InputHost
// ---------------------------------------------------------------------------

class InputHost {
public:
    virtual ~InputHost() {}
    // Fills one joystick's axes and buttons; false when there is none at
    // that port.
    virtual bool PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                              Array<bool> buttons) = 0;
    virtual void SetKeyboardEnabled(bool enabled) = 0;
};

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// The host the input device asks (null: none).
void input_SetHost(InputHost *host);
InputHost *input_Host();
