// BBGame's file operations: opening files by mapped path, reading a whole
// file as bytes or text, and the state file.
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "host/platform/files.h"
#include "host/host.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

namespace {

// Files are read in pieces of this many bytes.
constexpr size_t kReadPiece = 4096;

// Longest file read whole, in bytes: callers get its length as an int.
constexpr size_t kMaxWholeFileBytes = INT_MAX;

// Reads the rest of an open file into bytes; stops at the first short read.
// False, with nothing read, when the file holds more than
// kMaxWholeFileBytes or memory runs out.
bool ReadAll(FILE *file, std::vector<unsigned char> *bytes) {
    struct stat info;
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<unsigned long long>(info.st_size) > kMaxWholeFileBytes) {
        return false;
    }
    try {
        for (;;) {
            const size_t at = bytes->size();
            bytes->resize(at + kReadPiece);
            const size_t got = fread(bytes->data() + at, 1, kReadPiece, file);
            bytes->resize(at + got);
            if (bytes->size() > kMaxWholeFileBytes) break;  // grew while being read
            if (got < kReadPiece) return true;
        }
    } catch (const std::bad_alloc &) {
    }
    bytes->clear();
    bytes->shrink_to_fit();
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Paths and opening
// ---------------------------------------------------------------------------

// A host without a file system: no path names a file.
String BBGame::PathToFilePath(String) {
    return String();
}

FILE *BBGame::OpenFile(String path, String mode) {
    const String file_path = PathToFilePath(path);
    if (file_path.Length() == 0) return nullptr;
    return fopen(host_Utf8(file_path).c_str(), host_Utf8(mode).c_str());
}

// ---------------------------------------------------------------------------
// Whole files
// ---------------------------------------------------------------------------

// Null, with *length untouched, for a file that is missing, too long for an
// int length, or larger than the memory left.
unsigned char *BBGame::LoadData(String path, int *length) {
    FILE *file = OpenFile(path, String("rb"));
    if (!file) return nullptr;
    std::vector<unsigned char> bytes;
    const bool whole = ReadAll(file, &bytes);
    fclose(file);
    if (!whole) return nullptr;
    // At least one byte, so an empty file still yields a block to free.
    unsigned char *block = static_cast<unsigned char *>(malloc(bytes.empty() ? 1 : bytes.size()));
    if (!block) return nullptr;
    if (!bytes.empty()) memcpy(block, bytes.data(), bytes.size());
    *length = static_cast<int>(bytes.size());
    gc_force_sweep = true;
    return block;
}

// Empty for a file that LoadData would refuse.
String BBGame::LoadString(String path) {
    FILE *file = OpenFile(path, String("rb"));
    if (!file) return String();
    std::vector<unsigned char> bytes;
    const bool whole = ReadAll(file, &bytes);
    fclose(file);
    if (!whole || bytes.empty()) return String();
    return String::Load(bytes.data(), static_cast<int>(bytes.size()));
}

// ---------------------------------------------------------------------------
// The state file
// ---------------------------------------------------------------------------

String BBGame::LoadState() {
    return LoadString(String(kStateFileName));
}

int BBGame::SaveState(String state) {
    const String file_path = PathToFilePath(String(kStateFileName));
    if (file_path.Length() == 0) return kSaveCannotCreate;
    return host_ReplaceFile(host_Utf8(file_path).c_str(), host_EncodeState(state));
}
