// One copy of the game per data folder. A running copy holds an advisory
// lock on a file next to its state file; a second copy started in the same
// folder finds it held and stops before it touches the state. The kernel
// drops the lock when the holder ends, however it ends, so a crashed or
// killed copy never blocks the next start.
#pragma once

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

// The lock file, relative to the working directory (the data folder). It
// stays when the game ends: removing it could let two copies lock two
// different files of the same name.
constexpr const char *kFolderLockFileName = "./.vantixstate.lock";

// Exit status of a start refused because another copy runs in the folder.
constexpr int kAnotherCopyStatus = 3;

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------

enum class FolderLockResult {
    Held,         // this process holds the lock
    Busy,         // another holder has it
    Unavailable,  // the lock file cannot be opened or locked at all
};

struct FolderLock {
    FolderLockResult result = FolderLockResult::Unavailable;
    // The descriptor holding the lock (Held), -1 otherwise.
    int fd = -1;
    // Busy: the process id the holder wrote into the file, 0 when unknown.
    long holder = 0;
};

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Tries once to take the lock on path, never waiting; creates the file when
// it is missing. The holder writes its process id into the file. The
// descriptor is closed on exec, so programs the game starts never inherit
// the lock. Any other open of the same file, also in this process, is Busy
// while the lock is held.
FolderLock TakeFolderLock(const char *path);

// Gives up a held lock (closes its descriptor); anything else is left alone.
void ReleaseFolderLock(FolderLock *lock);

// The start-up step: takes kFolderLockFileName for the rest of the
// process's life. When another copy holds it, prints one line on standard
// error and ends the process with kAnotherCopyStatus. When the lock file
// cannot be made (a read-only folder, where nothing could be saved anyway)
// the game runs without it, silently.
void ClaimDataFolder();
