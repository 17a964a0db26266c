// The data folder's lock: a second taker is refused while the holder lives,
// whether it is another open of the file or another process; the lock goes
// with the holder's death and is not inherited by programs it starts; a
// folder where the file cannot be made gives no lock and no refusal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "host/platform/instance_lock.h"

namespace {

std::string ReadText(const std::string &path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class InstanceLockTest : public ::testing::Test {
protected:
    std::string folder;
    std::string lockPath;

    void SetUp() override {
        char name[] = "/tmp/tesselon-lock.XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        lockPath = folder + "/.vantixstate.lock";
    }

    void TearDown() override {
        unlink(lockPath.c_str());
        rmdir(folder.c_str());
    }

    // Kills and reaps a child this test started.
    static void EndChild(pid_t child) {
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
    }
};

TEST_F(InstanceLockTest, AnotherOpenIsRefusedUntilTheHolderReleases) {
    FolderLock first = TakeFolderLock(lockPath.c_str());
    ASSERT_EQ(first.result, FolderLockResult::Held);
    EXPECT_GE(first.fd, 0);
    EXPECT_EQ(ReadText(lockPath), std::to_string(getpid()) + "\n");

    // A second open file description, as a second copy of the game has.
    FolderLock second = TakeFolderLock(lockPath.c_str());
    EXPECT_EQ(second.result, FolderLockResult::Busy);
    EXPECT_EQ(second.fd, -1);
    EXPECT_EQ(second.holder, static_cast<long>(getpid()));

    ReleaseFolderLock(&first);
    EXPECT_EQ(first.fd, -1);
    FolderLock again = TakeFolderLock(lockPath.c_str());
    EXPECT_EQ(again.result, FolderLockResult::Held);
    ReleaseFolderLock(&again);
}

TEST_F(InstanceLockTest, AnotherProcessHoldsItUntilItIsKilled) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        const FolderLock lock = TakeFolderLock(lockPath.c_str());
        const char taken = lock.result == FolderLockResult::Held ? 'y' : 'n';
        if (write(ready[1], &taken, 1) != 1) _exit(1);
        for (;;) pause();
    }
    close(ready[1]);
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    close(ready[0]);
    ASSERT_EQ(taken, 'y');

    FolderLock refused = TakeFolderLock(lockPath.c_str());
    EXPECT_EQ(refused.result, FolderLockResult::Busy);
    EXPECT_EQ(refused.holder, static_cast<long>(child));

    // Killed without a chance to clean up: the kernel drops the lock.
    EndChild(child);
    FolderLock after = TakeFolderLock(lockPath.c_str());
    EXPECT_EQ(after.result, FolderLockResult::Held);
    EXPECT_EQ(ReadText(lockPath), std::to_string(getpid()) + "\n");
    ReleaseFolderLock(&after);
}

TEST_F(InstanceLockTest, ProgramsTheHolderStartsDoNotKeepIt) {
    FolderLock lock = TakeFolderLock(lockPath.c_str());
    ASSERT_EQ(lock.result, FolderLockResult::Held);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl("/bin/sleep", "sleep", "30", static_cast<char *>(nullptr));
        _exit(127);
    }
    // Let the exec happen before the holder lets go.
    for (int i = 0; i < 200 && ReadText("/proc/" + std::to_string(child) + "/comm") != "sleep\n";
         ++i) {
        usleep(10000);
    }
    ReleaseFolderLock(&lock);
    FolderLock next = TakeFolderLock(lockPath.c_str());
    EXPECT_EQ(next.result, FolderLockResult::Held);
    ReleaseFolderLock(&next);
    EndChild(child);
}

TEST_F(InstanceLockTest, NoLockWhereTheFileCannotBeMade) {
    // A path below a regular file cannot be created, even by root.
    const std::string blocker = folder + "/file";
    std::ofstream(blocker) << "not a folder";
    const FolderLock lock = TakeFolderLock((blocker + "/.vantixstate.lock").c_str());
    EXPECT_EQ(lock.result, FolderLockResult::Unavailable);
    EXPECT_EQ(lock.fd, -1);
    unlink(blocker.c_str());
}

TEST_F(InstanceLockTest, StartInAFolderInUseSaysSoAndExits) {
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    FolderLock held = TakeFolderLock(kFolderLockFileName);
    ASSERT_EQ(held.result, FolderLockResult::Held);
    const std::string expected = "another copy of Tesselon is already running in " + folder +
                                 ", process " + std::to_string(getpid()) + "; close it first";
    EXPECT_EXIT(ClaimDataFolder(), ::testing::ExitedWithCode(kAnotherCopyStatus), expected);
    ReleaseFolderLock(&held);
    ASSERT_EQ(chdir(cwd), 0);
}

}  // namespace
