// The data folder's lock: an flock on a file in the working directory.
#include "host/platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

namespace {

const char *const kProgramName = "tesselon";

// Permissions of a new lock file before the umask, as fopen gives.
constexpr mode_t kLockFileMode = 0666;

// Longest process-id text read back from the file, in bytes.
constexpr size_t kHolderTextBytes = 32;

int OpenLockFile(const char *path) {
    const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, kLockFileMode);
    if (fd >= 0) return fd;
    // A lock file someone else made may still be locked for reading.
    return open(path, O_RDONLY | O_CLOEXEC);
}

// Replaces the file's content with this process's id; a file opened only
// for reading keeps what it has.
void WriteHolder(int fd) {
    char text[kHolderTextBytes];
    const int length = std::snprintf(text, sizeof text, "%ld\n", static_cast<long>(getpid()));
    if (ftruncate(fd, 0) != 0) return;
    if (pwrite(fd, text, static_cast<size_t>(length), 0) != length) return;
}

// The process id the holder wrote; 0 when the file holds none (yet).
long ReadHolder(int fd) {
    char text[kHolderTextBytes] = {};
    const ssize_t got = pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return 0;
    char *end = nullptr;
    errno = 0;
    const long pid = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || pid <= 0 || (*end != '\n' && *end != '\0')) return 0;
    return pid;
}

// The held lock of ClaimDataFolder, kept open until the process ends.
FolderLock claimed;

}  // namespace

// ---------------------------------------------------------------------------
// Taking and releasing
// ---------------------------------------------------------------------------

FolderLock TakeFolderLock(const char *path) {
    FolderLock lock;
    const int fd = OpenLockFile(path);
    if (fd < 0) return lock;
    int taken;
    do {
        taken = flock(fd, LOCK_EX | LOCK_NB);
    } while (taken != 0 && errno == EINTR);
    if (taken == 0) {
        WriteHolder(fd);
        lock.result = FolderLockResult::Held;
        lock.fd = fd;
        return lock;
    }
    if (errno == EWOULDBLOCK) {
        lock.result = FolderLockResult::Busy;
        lock.holder = ReadHolder(fd);
    }
    close(fd);
    return lock;
}

void ReleaseFolderLock(FolderLock *lock) {
    if (lock->result != FolderLockResult::Held) return;
    close(lock->fd);
    lock->fd = -1;
    lock->result = FolderLockResult::Unavailable;
}

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

void ClaimDataFolder() {
    claimed = TakeFolderLock(kFolderLockFileName);
    if (claimed.result != FolderLockResult::Busy) return;

    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof folder)) std::strcpy(folder, ".");
    char holder[kHolderTextBytes] = "";
    if (claimed.holder > 0) std::snprintf(holder, sizeof holder, ", process %ld", claimed.holder);
    std::fprintf(stderr,
                 "%s: another copy of Tesselon is already running in %s%s; close it "
                 "first (two copies would overwrite each other's saved games).\n",
                 kProgramName, folder, holder);
    std::fflush(stderr);
    std::exit(kAnotherCopyStatus);
}
