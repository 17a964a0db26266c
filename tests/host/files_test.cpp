// Path mapping, whole-file loading and the state file: its exact bytes, its
// decodings, and saves that fail part-way without touching the old state.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/platform/files.h"
#include "host/host.h"
#include "host/platform/window.h"
#include "tests/runtime/string_text.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Reads the whole file as raw bytes; a missing file gives an empty vector.
Bytes ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates or truncates the file, so an empty vector leaves an empty file.
void WriteFile(const std::string &path, const Bytes &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Returns the entry names in readdir order, which is unsorted, without "." and ".."; a folder that
// cannot be opened gives an empty list.
std::vector<std::string> FolderEntries(const std::string &folder) {
    std::vector<std::string> names;
    DIR *dir = opendir(folder.c_str());
    if (!dir) return names;
    while (dirent *entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

// Each test runs in a fresh working folder, as the game does from its own.
class FilesTest : public ::testing::Test {
protected:
    // The temporary working folder each test runs in.
    std::string folder;
    // The working folder before the test, restored in TearDown.
    std::string previous;
    BBGlfwGame *host = nullptr;

    // mkdtemp replaces the XXXXXX with a unique suffix; changing into it makes relative paths such
    // as ./data and the state file name land inside it.
    void SetUp() override {
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        previous = cwd;
        char name[] = "/tmp/tesselon-files.XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        ASSERT_EQ(chdir(folder.c_str()), 0);
        host = new BBGlfwGame(nullptr);
    }

    // The host is deleted before leaving the folder, then the whole folder is removed with rm -rf.
    void TearDown() override {
        delete host;
        ASSERT_EQ(chdir(previous.c_str()), 0);
        const std::string command = "rm -rf '" + folder + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }
};

TEST_F(FilesTest, AssetNamesBecomeVantixPathsAndMapIntoTheWorkingFolder) {
    struct Case {
        const char *name;
        const char *fixed;   // bb_data_FixDataPath
        const char *mapped;  // PathToFilePath of the fixed path
    };
    const Case cases[] = {
        {"gfx.png", "vantix://data/gfx.png", "./data/gfx.png"},
        {"gfx/a.png", "vantix://data/gfx/a.png", "./data/gfx/a.png"},
        {"vantix://data/x", "vantix://data/x", "./data/x"},
        {"vantix://internal/a", "vantix://internal/a", "./internal/a"},
        {"vantix://external/b/c", "vantix://external/b/c", "./external/b/c"},
        {"vantix://cache/x", "vantix://cache/x", ""},
        {"./gfx.png", "./gfx.png", "./gfx.png"},
        {"/tmp/gfx.png", "/tmp/gfx.png", "/tmp/gfx.png"},
        {"D:/x", "D:/x", "D:/x"},
        {"a/b:/c", "vantix://data/a/b:/c", "./data/a/b:/c"},
        {"x", "vantix://data/x", "./data/x"},
    };
    for (const Case &c : cases) {
        const String fixed = bb_data_FixDataPath(String(c.name));
        EXPECT_EQ(Narrow(fixed), c.fixed) << c.name;
        EXPECT_EQ(Narrow(host->PathToFilePath(fixed)), c.mapped) << c.name;
    }
    // Prefixes are exact and case-sensitive.
    EXPECT_EQ(Narrow(host->PathToFilePath(String("vantix:data/x"))), "");
    // A prefix with different case is not recognised and comes back unchanged, while the malformed
    // "vantix:data/x" above maps to "".
    EXPECT_EQ(Narrow(host->PathToFilePath(String("Vantix://data/x"))), "Vantix://data/x");
}

TEST_F(FilesTest, OpenFileOpensNothingWithoutALocation) {
    mkdir("data", 0755);
    WriteFile("data/a.txt", {'a'});
    FILE *file = host->OpenFile(String("vantix://data/a.txt"), String("rb"));
    ASSERT_NE(file, nullptr);
    fclose(file);
    // A path that maps to "" opens no file.
    EXPECT_EQ(host->OpenFile(String("vantix://cache/a.txt"), String("rb")), nullptr);

    // The platform-neutral host has no file system at all.
    BBGame neutral;
    // The platform-neutral BBGame opens nothing, refuses to save with kSaveCannotCreate and loads
    // an empty state.
    EXPECT_EQ(neutral.OpenFile(String("./data/a.txt"), String("rb")), nullptr);
    EXPECT_EQ(neutral.SaveState(String("abc")), kSaveCannotCreate);
    EXPECT_EQ(neutral.LoadState().Length(), 0);
    // Points BBGame::_game back at the fixture's host before the neutral object goes out of scope.
    BBGame::_game = host;
}

TEST_F(FilesTest, PathsWithWideCharactersAreOpenedAsUtf8) {
    FILE *file = host->OpenFile(MakeString(u"caf\u00e9 \u20ac.txt"), String("wb"));
    ASSERT_NE(file, nullptr);
    fclose(file);
    // The name is written as UTF-8: é becomes C3 A9 and € becomes E2 82 AC.
    EXPECT_EQ(FolderEntries("."), std::vector<std::string>{"caf\xc3\xa9 \xe2\x82\xac.txt"});
}

TEST_F(FilesTest, LoadDataReadsWholeFilesOfAnySize) {
    Bytes big(10000);
    // The bytes wrap modulo 256; for example byte 40 holds 280 - 256 = 24, so a misplaced or
    // truncated chunk shows up.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<unsigned char>(i * 7);
    WriteFile("big.bin", big);
    WriteFile("empty.bin", {});

    // Cleared first so the check below proves that LoadData itself sets the flag.
    gc_force_sweep = false;
    int length = -1;
    unsigned char *data = host->LoadData(String("big.bin"), &length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Bytes(data, data + length), big);
    EXPECT_TRUE(gc_force_sweep);
    free(data);

    // An empty file still gives a non-null buffer, with length 0.
    data = host->LoadData(String("empty.bin"), &length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(length, 0);
    free(data);

    length = 123;
    // A missing file returns null and leaves the length untouched.
    EXPECT_EQ(host->LoadData(String("missing.bin"), &length), nullptr);
    EXPECT_EQ(length, 123);
    // Reset so later tests start with the flag clear.
    gc_force_sweep = false;
}

// Sizes 2147483648, 2^32 and 2^32+5: the last two would become 0 and 5 if the length were cut to
// 32 bits, so both must still be refused.
TEST_F(FilesTest, FilesTooLongForAnIntLengthAreRefused) {
    // Sparse files: their length costs no disk.
    for (off_t size : {off_t(INT_MAX) + 1, off_t(1) << 32, (off_t(1) << 32) + 5}) {
        FILE *f = fopen("huge.bin", "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(ftruncate(fileno(f), size), 0) << size;
        fclose(f);
        int length = 123;
        EXPECT_EQ(host->LoadData(String("huge.bin"), &length), nullptr) << size;
        EXPECT_EQ(length, 123) << size;
        // LoadString gives an empty string for the same files.
        EXPECT_EQ(host->LoadString(String("huge.bin")).Length(), 0) << size;
    }
}

// Each UTF-16 unit becomes its own 1 to 3 bytes, so U+1F600 (units D83D and DE00) becomes ED A0 BD
// and ED B8 80.
TEST_F(FilesTest, SaveStateWritesEachUnitAsOneToThreeUtf8Bytes) {
    struct Case {
        std::u16string state;
        Bytes bytes;
    };
    const Case cases[] = {
        {u"abc", {0x61, 0x62, 0x63}},
        {u"\u00e9", {0xc3, 0xa9}},
        {u"\u20ac", {0xe2, 0x82, 0xac}},
        {u"", {}},
        // A character beyond 16 bits: two surrogate units, three bytes each.
        {u"\U0001F600", {0xed, 0xa0, 0xbd, 0xed, 0xb8, 0x80}},
    };
    for (const Case &c : cases) {
        // Capturing stdout shows that reading back even the surrogate bytes prints no "Invalid
        // UTF-8!" warning.
        testing::internal::CaptureStdout();
        EXPECT_EQ(host->SaveState(MakeString(c.state)), kSaveOk);
        EXPECT_EQ(ReadFile(kStateFileName), c.bytes);
        const String loaded = host->LoadState();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(loaded == MakeString(c.state));
        // Only the state file is left behind: no temporary file.
        EXPECT_EQ(FolderEntries("."), std::vector<std::string>{".vantixstate"});
    }
}

// The new file's mode is 0666 with the umask bits cleared; for example 0666 with 022 cleared is
// 0644.
TEST_F(FilesTest, ANewStateFileGetsThePermissionsTheUmaskAllows) {
    const struct {
        mode_t umask;
        mode_t mode;
    } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}};
    // Keeps the caller's umask so it can be restored at the end.
    const mode_t saved = umask(022);
    for (const auto &c : cases) {
        umask(c.umask);
        ASSERT_EQ(host->SaveState(String("abc")), kSaveOk);
        struct stat info;
        ASSERT_EQ(stat(kStateFileName, &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.mode) << "umask " << std::oct << c.umask;
    }
    umask(saved);
}

// A UTF-8 mark is skipped, FF FE or FE FF selects UTF-16 in that byte order, and an odd last byte
// is dropped; any bad UTF-8 byte, four-byte leads included, becomes the unit of the same value,
// and the warning is printed once per load even with four bad bytes.
TEST_F(FilesTest, StateFilesDecodeByTheirByteOrderMarkOrAsUtf8) {
    struct Case {
        const char *what;
        Bytes bytes;
        std::u16string text;
        bool invalid;  // prints "Invalid UTF-8!"
    };
    const Case cases[] = {
        {"UTF-8 mark", {0xef, 0xbb, 0xbf, 0x61, 0x62, 0x63}, u"abc", false},
        {"UTF-16 little-endian", {0xff, 0xfe, 0x61, 0x00}, u"a", false},
        {"UTF-16 big-endian, odd byte ignored", {0xfe, 0xff, 0x00, 0x41, 0x20}, u"A", false},
        {"big-endian mark alone", {0xfe, 0xff}, u"", false},
        {"two- and three-byte forms", {0xc3, 0xa9, 0xe2, 0x82, 0xac}, u"\u00e9\u20ac", false},
        {"lone lead byte", {0xe9}, u"\u00e9", true},
        {"continuation byte", {0x41, 0x80, 0x42}, u"A\u0080B", true},
        {"after a mark", {0xef, 0xbb, 0xbf, 0x41, 0x80, 0x42}, u"A\u0080B", true},
        {"four-byte lead", {0xf0, 0x9f, 0x98, 0x80}, u"\u00f0\u009f\u0098\u0080", true},
    };
    for (const Case &c : cases) {
        WriteFile(kStateFileName, c.bytes);
        testing::internal::CaptureStdout();
        const String loaded = host->LoadState();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(loaded == MakeString(c.text)) << c.what;
        EXPECT_EQ(printed, c.invalid ? "Invalid UTF-8!\n" : "") << c.what;
    }
    // With no state file, LoadState returns an empty string, and LoadString does the same for a
    // missing data file.
    unlink(kStateFileName);
    EXPECT_EQ(host->LoadState().Length(), 0);
    EXPECT_EQ(host->LoadString(String("vantix://data/missing.txt")).Length(), 0);
}

// ---------------------------------------------------------------------------
// Failed saves
// ---------------------------------------------------------------------------

// Which step of the replacement fails.
enum class Failing { kNone, kOpen, kWrite, kFlush, kSync, kClose, kRename };
// Shared by all the fakes; it selects the one step that fails and must be reset to kNone once the
// failing cases are done.
Failing failing = Failing::kNone;

FILE *FakeOpenTemp(char *path_template) {
    if (failing == Failing::kOpen) return nullptr;
    // Unless told to fail, each fake calls the real operation from host_SystemFileOps() or the C
    // library.
    return host_SystemFileOps().open_temp(path_template);
}
size_t FakeWrite(const void *data, size_t size, size_t count, FILE *file) {
    // A disk that fills up: one byte short.
    if (failing == Failing::kWrite) return fwrite(data, size, count - 1, file);
    return fwrite(data, size, count, file);
}
int FakeFlush(FILE *file) {
    return failing == Failing::kFlush ? EOF : fflush(file);
}
int FakeSync(FILE *file) {
    return failing == Failing::kSync ? -1 : host_SystemFileOps().sync(file);
}
int FakeClose(FILE *file) {
    // The file is always closed first, so a reported close failure still releases the handle.
    const int result = fclose(file);
    return failing == Failing::kClose ? EOF : result;
}
int FakeRename(const char *from, const char *to) {
    return failing == Failing::kRename ? -1 : rename(from, to);
}
// The six fakes passed to host_ReplaceFile in place of the real operations.
const StateFileOps kFakeOps = {FakeOpenTemp, FakeWrite, FakeFlush, FakeSync, FakeClose, FakeRename};

// A failure to open the temporary file gives kSaveCannotCreate, and a failure at any later step
// gives kSaveIncomplete; either way the old bytes stay whole and no temporary file is left.
TEST_F(FilesTest, AFailedSaveReportsItAndLeavesThePreviousStateWhole) {
    const Bytes old = host_EncodeState(String("settings|1|2|3|"));
    const Bytes fresh = host_EncodeState(String("settings|4|5|6|and more"));
    struct Case {
        Failing step;
        int result;
    };
    const Case cases[] = {
        {Failing::kOpen, kSaveCannotCreate}, {Failing::kWrite, kSaveIncomplete},
        {Failing::kFlush, kSaveIncomplete},  {Failing::kSync, kSaveIncomplete},
        {Failing::kClose, kSaveIncomplete},  {Failing::kRename, kSaveIncomplete},
    };
    for (const Case &c : cases) {
        WriteFile(kStateFileName, old);
        failing = c.step;
        EXPECT_EQ(host_ReplaceFile(kStateFileName, fresh, kFakeOps), c.result)
            << static_cast<int>(c.step);
        EXPECT_EQ(ReadFile(kStateFileName), old) << static_cast<int>(c.step);
        EXPECT_EQ(FolderEntries("."), std::vector<std::string>{".vantixstate"})
            << static_cast<int>(c.step);
    }
    failing = Failing::kNone;
    // With nothing failing, the same fake operations replace the file with the new bytes.
    EXPECT_EQ(host_ReplaceFile(kStateFileName, fresh, kFakeOps), kSaveOk);
    EXPECT_EQ(ReadFile(kStateFileName), fresh);
}

// Leftovers are ".vantixstate.tmp" followed by exactly six letters or digits in the state file's
// own folder; the unrelated names differ in length, punctuation, prefix or suffix, and must
// survive.
TEST_F(FilesTest, ASaveRemovesTheTemporaryFilesOfInterruptedSavesAndNothingElse) {
    const std::vector<std::string> leftovers = {".vantixstate.tmpAb12Z9", ".vantixstate.tmpzzzzzz",
                                                ".vantixstate.tmp000000"};
    const std::vector<std::string> unrelated = {
        ".vantixstate.tmp",        ".vantixstate.tmpABCDE",  ".vantixstate.tmpABCDEFG",
        ".vantixstate.tmpAB-DEF",  ".vantixstate.tmpAB.DEF", "vantixstate.tmpABCDEF",
        ".vantixstate.bakABCDEF",  "other.tmpABCDEF",        ".vantixstate.tmpABCDEF.x",
        "x.vantixstate.tmpABCDEF",
    };
    for (const std::string &name : leftovers) WriteFile(name, {'o', 'l', 'd'});
    for (const std::string &name : unrelated) WriteFile(name, {'k', 'e', 'e', 'p'});
    // The same names in another folder belong to another state file.
    ASSERT_EQ(mkdir("other", 0755), 0);
    WriteFile("other/.vantixstate.tmpAb12Z9", {'o', 't', 'h', 'e', 'r'});

    failing = Failing::kRename;  // a failed save removes nothing but its own file
    EXPECT_EQ(host_ReplaceFile(kStateFileName, {'n', 'e', 'w'}, kFakeOps), kSaveIncomplete);
    // 3 leftovers plus 10 unrelated files plus the "other" folder make 14: the failed save removed
    // only its own temporary file.
    EXPECT_EQ(FolderEntries(".").size(), leftovers.size() + unrelated.size() + 1);
    failing = Failing::kNone;

    // A successful save removes the three leftovers and keeps every unrelated file byte for byte.
    ASSERT_EQ(host->SaveState(String("new")), kSaveOk);
    std::vector<std::string> want = unrelated;
    want.push_back(".vantixstate");
    want.push_back("other");
    std::vector<std::string> have = FolderEntries(".");
    std::sort(want.begin(), want.end());
    std::sort(have.begin(), have.end());
    EXPECT_EQ(have, want);
    for (const std::string &name : unrelated)
        EXPECT_EQ(ReadFile(name), (Bytes{'k', 'e', 'e', 'p'})) << name;
    EXPECT_EQ(FolderEntries("other"), std::vector<std::string>{".vantixstate.tmpAb12Z9"});

    // A state file in another folder cleans that folder only.
    WriteFile(".vantixstate.tmpQQQQQQ", {'o', 'l', 'd'});
    ASSERT_EQ(host_ReplaceFile("other/.vantixstate", {'n'}), kSaveOk);
    EXPECT_EQ(FolderEntries("other"), std::vector<std::string>{".vantixstate"});
    EXPECT_EQ(ReadFile(".vantixstate.tmpQQQQQQ"), (Bytes{'o', 'l', 'd'}));
}

// Making, entering and then removing a folder leaves the process in a directory that can no longer
// hold new files.
TEST_F(FilesTest, SavingWhereNoFileCanBeCreatedReturnsMinusOne) {
    // A working folder that no longer exists refuses new files, even to root.
    const std::string gone = folder + "/gone";
    ASSERT_EQ(mkdir(gone.c_str(), 0755), 0);
    ASSERT_EQ(chdir(gone.c_str()), 0);
    ASSERT_EQ(rmdir(gone.c_str()), 0);
    EXPECT_EQ(host->SaveState(String("abc")), kSaveCannotCreate);
    ASSERT_EQ(chdir(folder.c_str()), 0);

    // Without write permission on the folder (not enforced for root).
    if (geteuid() != 0) {
        WriteFile(kStateFileName, {'o', 'l', 'd'});
        // Removing write permission on the folder makes the temporary file impossible to create,
        // and the old state stays unchanged.
        ASSERT_EQ(chmod(".", 0555), 0);
        EXPECT_EQ(host->SaveState(String("new")), kSaveCannotCreate);
        ASSERT_EQ(chmod(".", 0755), 0);
        EXPECT_EQ(ReadFile(kStateFileName), (Bytes{'o', 'l', 'd'}));
    }
}

}  // namespace
