// Ogg Vorbis comment headers: the decoder keeps one pointer and one string
// per declared comment, so a comment packet of empty comments makes it
// reserve four times the packet's size. Files whose comments need more than
// a small budget are refused before the decoder runs; ordinary tagged files
// still decode.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "audio/audio_data.h"
#include "tests/audio/ogg_pages.h"
#include "tests/audio/ogg_tone.h"
#include "tests/audio/test_files.h"

namespace {

void Put32(Bytes *bytes, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes->push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A comment packet with `count` comments of `length` bytes each.
Bytes CommentPacket(uint32_t count, uint32_t length) {
    Bytes p = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    const std::string vendor = "tesselon test";
    Put32(&p, uint32_t(vendor.size()));
    p.insert(p.end(), vendor.begin(), vendor.end());
    Put32(&p, count);
    p.reserve(p.size() + size_t(count) * (4 + length) + 1);
    for (uint32_t i = 0; i < count; ++i) {
        Put32(&p, length);
        p.insert(p.end(), length, 'c');
    }
    p.push_back(1);  // framing bit
    return p;
}

// The encoded tone with its comment packet replaced.
Bytes WithComments(const OggHeaders &tone, const Bytes &comment) {
    Bytes file;
    uint32_t sequence = WriteOggPages({&tone.packets[0]}, tone.serial, 0, 2, &file);
    WriteOggPages({&comment, &tone.packets[2]}, tone.serial, sequence, 0, &file);
    file.insert(file.end(), tone.audioPages.begin(), tone.audioPages.end());
    return file;
}

TEST(OggComments, CommentTablesBeyondTheBudgetAreRefused) {
    ScratchDir dir;
    const std::string ogg = MakeOggTone(dir, "tone", 4000, 1, 22050);
    OggHeaders tone;
    ASSERT_TRUE(SplitOggHeaders(ReadFile(ogg), &tone));

    struct {
        const char *name;
        uint32_t count, length;
        bool decodes;
    } cases[] = {
        {"no comments", 0, 0, true},
        {"a thousand short tags", 1000, 20, true},
        {"one 200 KiB comment", 1, 200 * 1024, true},
        {"one 300 KiB comment", 1, 300 * 1024, false},
        {"100000 empty comments", 100000, 0, false},
        // The pointer table alone is larger than all the decoder may hold.
        {"table beyond the decoder's memory", 8388609, 0, false},
        // The table fits, the strings run out of memory part way.
        {"strings beyond the decoder's memory", 5000000, 0, false},
    };
    for (const auto &c : cases) {
        std::string path =
            dir.Write("comments.ogg", WithComments(tone, CommentPacket(c.count, c.length)));
        FILE *file = fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        DecodedAudio out;
        unsigned char *data = DecodeOgg(file, &out);
        fclose(file);
        EXPECT_EQ(data != nullptr, c.decodes) << c.name;
        if (data) {
            EXPECT_EQ(out.length, 4000) << c.name;
        }
        free(data);
    }
}

}  // namespace
