// Angles as the game's screens give them: degrees, turned into radians in
// float arithmetic.
#pragma once

constexpr float kPi = 3.14159265358979f;

// degrees * pi / 180, multiplied first, all in float.
constexpr float DegreesToRadians(float degrees) {
    return degrees * kPi / 180.0f;
}
