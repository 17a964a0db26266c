// A 16-bit mono PCM WAV file for the fixtures that give the game sounds to
// load; its folders are made as needed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

inline void WriteMonoWav(const std::string &path, int hertz, const std::vector<int16_t> &samples) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const unsigned dataBytes = static_cast<unsigned>(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](unsigned v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](unsigned v) {
        out.put(static_cast<char>(v));
        out.put(static_cast<char>(v >> 8));
    };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<unsigned>(hertz));
    u32(static_cast<unsigned>(hertz) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (int16_t s : samples) u16(static_cast<unsigned>(s) & 0xffffu);
}
