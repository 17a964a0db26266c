// Runtime strings in tests: made from UTF-16 literals, and read back as
// 8-bit text, each UTF-16 unit cut to one byte (for texts known to be
// ASCII).
#pragma once

#include <string>

#include "runtime/runtime.h"

inline String MakeString(const std::u16string &s) {
    return String(s.data(), static_cast<int>(s.size()));
}

inline std::string Narrow(const String &s) {
    std::string out;
    for (int i = 0; i < s.Length(); ++i) out += static_cast<char>(s[i]);
    return out;
}
