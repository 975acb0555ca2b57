// The steps of a save against another user of the same machine: the new
// file is private until it is complete, every step stays in the folder found
// at the start, and another user's link, at the name or as a folder of the
// path, is not followed in a folder that others may write. The cases with a second user run as root
// (a child process takes the unprivileged "nobody" id) and are skipped elsewhere.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "platform/host/files/files_testing.h"
#include "platform/host/files/foreign_font.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t otherUser = 65534;  // nobody

class SavePathTest : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/glym-save-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Others may pass through, as in a home or shared folder.
        ASSERT_EQ(chmod(pattern, 0755), 0);
        oldMask_ = umask(022);
    }
    void TearDown() override {
        umask(oldMask_);
        fs::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    static void write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static unsigned modeOf(const std::string& path) {
        struct stat info;
        return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : ~0u;
    }
    // Whether the other user can open `path` for reading or writing.
    static bool otherUserOpens(const std::string& path) {
        const pid_t child = fork();
        if (child == 0) {
            if (setgid(otherUser) != 0 || setuid(otherUser) != 0) _exit(2);
            const int fd = open(path.c_str(), O_RDONLY);
            const int wfd = open(path.c_str(), O_WRONLY);
            _exit(fd >= 0 || wfd >= 0 ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "the child took no other id";
        return WIFEXITED(status) && WEXITSTATUS(status) == 1;
    }
    fs::path dir_;
    mode_t oldMask_ = 022;
};

// Whatever the umask and the old file's mode, nobody else can open the new
// file while it is written; once committed it has the mode it should.
TEST_F(SavePathTest, TheNewFileIsPrivateUntilItIsComplete) {
    const bool root = geteuid() == 0;
    struct Case {
        mode_t umask;
        int oldMode;  // -1: a new name
        unsigned finalMode;
    } cases[] = {
        {0, 0644, 0644}, {0, 0600, 0600}, {0, -1, 0666}, {022, -1, 0644}, {077, 0666, 0666}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << c.umask << " old " << c.oldMode);
        const std::string name = path("font.fnt");
        fs::remove(name);
        if (c.oldMode >= 0) {
            write(name, "old");
            ASSERT_EQ(chmod(name.c_str(), static_cast<mode_t>(c.oldMode)), 0);
        }
        umask(c.umask);
        SaveTarget target;
        findSaveTarget(name.c_str(), &target);
        ASSERT_TRUE(target.usable);
        char tempName[tempNameBytes];
        FILE* file = createTempFile(&target, tempName);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(modeOf(tempName), 0600u);
        if (root) {
            EXPECT_FALSE(otherUserOpens(tempName)) << "another user opened the file being written";
        }
        std::fputs("new", file);
        ASSERT_TRUE(commitTempFile(file, tempName, &target));
        EXPECT_EQ(modeOf(name), c.finalMode);
        EXPECT_EQ(read(name), "new");
    }
    if (!root) GTEST_SKIP() << "not root: no second user to try the file with";
}

// The folder is opened when the temporary file is made, and the rename and
// the removal happen in it: a folder put at the path later gets nothing; a
// folder put there before the file is made stops the save.
TEST_F(SavePathTest, EveryStepStaysInTheFolderFound) {
    fs::create_directories(dir_ / "d");
    fs::create_directories(dir_ / "elsewhere");
    const std::string name = path("d/x.fnt");
    SaveTarget target;
    findSaveTarget(name.c_str(), &target);
    ASSERT_TRUE(target.usable);
    char tempName[tempNameBytes];
    FILE* file = createTempFile(&target, tempName);
    ASSERT_NE(file, nullptr);
    std::fputs("font", file);
    fs::rename(dir_ / "d", dir_ / "moved");
    fs::create_directory_symlink(dir_ / "elsewhere", dir_ / "d");
    ASSERT_TRUE(commitTempFile(file, tempName, &target));
    EXPECT_EQ(read(path("moved/x.fnt")), "font");
    EXPECT_TRUE(fs::is_empty(dir_ / "elsewhere")) << "the save went into the other folder";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "moved"), {}), 1) << "a file left behind";

    // A failed save removes its temporary file from the folder it made it in.
    findSaveTarget(path("moved/y.fnt").c_str(), &target);
    file = createTempFile(&target, tempName);
    ASSERT_NE(file, nullptr);
    fs::rename(dir_ / "moved", dir_ / "moved2");
    fs::create_directory(dir_ / "moved");
    std::fclose(file);
    discardTempFile(&target, tempName);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "moved2"), {}), 1) << "only x.fnt";

    // Swapped between the look and the creation: nothing is made anywhere.
    findSaveTarget(path("moved/z.fnt").c_str(), &target);
    fs::remove(dir_ / "moved");
    fs::create_directory_symlink(dir_ / "elsewhere", dir_ / "moved");
    EXPECT_EQ(createTempFile(&target, tempName), nullptr);
    EXPECT_TRUE(fs::is_empty(dir_ / "elsewhere"));
}

// The sync and the close of the temporary file are the file system's last
// chances to report a write error (a full or failing disk, a network folder):
// either failing fails the save, in the system's words, and leaves the old
// file and no temporary file.
TEST_F(SavePathTest, AFailingSyncOrCloseFailsTheSave) {
    const struct {
        const char* what;
        host::TempFileCalls calls;
    } cases[] = {
        {"sync", {[](int) { return errno = EIO, -1; }, std::fclose}},
        {"close", {fsync, [](std::FILE* file) { return std::fclose(file), errno = EIO, EOF; }}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = path("font.fnt");
        write(name, "old");
        SaveTarget target;
        findSaveTarget(name.c_str(), &target);
        ASSERT_TRUE(target.usable);
        const host::TempFileCalls real = host::setTempFileCalls(c.calls);
        const SaveOutcome outcome = saveThroughTempFile(
            &target, [](std::FILE* file) { return std::fputs("new", file) >= 0; });
        host::setTempFileCalls(real);
        EXPECT_EQ(outcome, saveNotWritten);
        EXPECT_EQ(host::lastFileProblem().reason, std::strerror(EIO));
        EXPECT_EQ(host::lastFileProblem().what, "cannot save to " + name);
        EXPECT_EQ(host::lastFileProblem().file, name);
        EXPECT_EQ(read(name), "old");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1) << "a file left behind";
    }
}

// A link planted at the name in a sticky folder that anyone may write is not
// followed unless this user or the folder's owner made it, whatever the
// kernel's own protection is set to.
TEST_F(SavePathTest, AnotherUsersLinkInAStickyFolderIsNotFollowed) {
    fs::create_directories(dir_ / "shared");
    ASSERT_EQ(chmod(path("shared").c_str(), 01777), 0);
    write(path("victim"), "mine");
    ASSERT_EQ(symlink(path("victim").c_str(), path("shared/out.psf").c_str()), 0);
    SaveTarget target;
    findSaveTarget(path("shared/out.psf").c_str(), &target);
    EXPECT_TRUE(target.usable) << "this user's own link is followed";
    if (geteuid() != 0) GTEST_SKIP() << "not root: cannot give the link to another user";
    ASSERT_EQ(lchown(path("shared/out.psf").c_str(), otherUser, otherUser), 0);
    findSaveTarget(path("shared/out.psf").c_str(), &target);
    EXPECT_FALSE(target.usable);
    EXPECT_TRUE(target.foreignLink);
    // In a folder that is not shared, the same link is followed.
    fs::create_directories(dir_ / "own");
    ASSERT_EQ(symlink(path("victim").c_str(), path("own/out.psf").c_str()), 0);
    ASSERT_EQ(lchown(path("own/out.psf").c_str(), otherUser, otherUser), 0);
    findSaveTarget(path("own/out.psf").c_str(), &target);
    EXPECT_TRUE(target.usable);
}

// Every link on the path is looked at, a folder's as much as the file's: in
// a folder that others than its owner may write (sticky or not), a link is
// followed only when this user or the folder's owner made it.
TEST_F(SavePathTest, LinksOfOthersAreNotFollowedAnywhereOnThePath) {
    if (geteuid() != 0) GTEST_SKIP() << "not root: cannot give a link to another user";
    struct Case {
        const char* what;
        mode_t folderMode;    // the folder the link stands in
        bool folderIsOthers;  // that folder belongs to the other user
        bool linkIsOthers;    // the link belongs to the other user
        bool asFolder;        // the link stands for a folder of the path, not the file
        bool followed;
    } cases[] = {
        {"sticky, anyone writes; a folder link", 01777, false, true, true, false},
        {"sticky, anyone writes; the file's link", 01777, false, true, false, false},
        {"the group writes, not sticky; a folder link", 0775, false, true, true, false},
        {"the group writes, not sticky; the file's link", 0775, false, true, false, false},
        {"anyone writes, not sticky; a folder link", 0777, false, true, true, false},
        {"only its owner writes; a folder link", 0755, false, true, true, true},
        {"sticky; this user's own folder link", 01777, false, false, true, true},
        {"sticky; a folder link of the folder's owner", 01777, true, true, true, true},
    };
    const std::string home = path("home");
    fs::create_directories(home);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path shared = dir_ / "shared";
        fs::remove_all(shared);
        fs::create_directory(shared);
        ASSERT_EQ(chmod(shared.c_str(), c.folderMode), 0);
        if (c.folderIsOthers) {
            ASSERT_EQ(chown(shared.c_str(), otherUser, otherUser), 0);
        }
        write(home + "/work.fnt", "mine");
        const std::string link = (shared / (c.asFolder ? "fonts" : "work.fnt")).string();
        ASSERT_EQ(symlink(c.asFolder ? home.c_str() : (home + "/work.fnt").c_str(), link.c_str()),
                  0);
        if (c.linkIsOthers) {
            ASSERT_EQ(lchown(link.c_str(), otherUser, otherUser), 0);
        }
        const std::string name = (shared / (c.asFolder ? "fonts/work.fnt" : "work.fnt")).string();
        SaveTarget target;
        findSaveTarget(name.c_str(), &target);
        EXPECT_EQ(target.usable, c.followed);
        EXPECT_EQ(target.foreignLink, !c.followed);
        if (!c.followed) {
            EXPECT_EQ(
                host::lastFileProblem().reason,
                link + " is a link of another user in a folder others may write; not followed");
            continue;
        }
        EXPECT_EQ(target.path, home + "/work.fnt") << "the save goes where the link points";
        EXPECT_TRUE(saveThroughTempFile(
                        &target, [](FILE* f) { return std::fputs("new", f) >= 0; }) == saveDone);
        EXPECT_EQ(read(home + "/work.fnt"), "new");
        EXPECT_TRUE(fs::is_symlink(link)) << "the link stays";
    }
}

// A link to a link is walked as any path: the second link's folder decides
// about it, and a link that a folder link leads to is looked at as well.
TEST_F(SavePathTest, TheRuleHoldsAlongChainsOfLinks) {
    const std::string home = path("home");
    fs::create_directories(home);
    fs::create_directories(dir_ / "own");
    fs::create_directories(dir_ / "shared");
    ASSERT_EQ(chmod(path("shared").c_str(), 01777), 0);
    write(home + "/work.fnt", "mine");
    // own/out -> shared/fonts/work.fnt, shared/fonts -> home; then own/dir ->
    // shared, so that own/dir/fonts/work.fnt reaches shared/fonts too.
    ASSERT_EQ(symlink(home.c_str(), path("shared/fonts").c_str()), 0);
    ASSERT_EQ(symlink("../shared/fonts/work.fnt", path("own/out").c_str()), 0);
    ASSERT_EQ(symlink("../shared", path("own/dir").c_str()), 0);
    SaveTarget target;
    for (const char* name : {"own/out", "own/dir/fonts/work.fnt"}) {
        SCOPED_TRACE(name);
        findSaveTarget(path(name).c_str(), &target);
        ASSERT_TRUE(target.usable) << "this user's own links are followed";
        EXPECT_EQ(target.path, home + "/work.fnt");
    }
    if (geteuid() != 0) GTEST_SKIP() << "not root: cannot give a link to another user";
    ASSERT_EQ(lchown(path("shared/fonts").c_str(), otherUser, otherUser), 0);
    for (const char* name : {"own/out", "own/dir/fonts/work.fnt"}) {
        SCOPED_TRACE(name);
        findSaveTarget(path(name).c_str(), &target);
        EXPECT_FALSE(target.usable);
        EXPECT_NE(host::lastFileProblem().reason.find("/shared/fonts is a link of another user"),
                  std::string::npos)
            << host::lastFileProblem().reason;
    }
    // Put in place between the look and the save: the save makes nothing.
    fs::remove(path("shared/fonts"));
    fs::create_directory(path("shared/fonts"));
    findSaveTarget(path("shared/fonts/new.fnt").c_str(), &target);
    ASSERT_TRUE(target.usable);
    fs::rename(path("shared/fonts"), path("shared/gone"));
    ASSERT_EQ(symlink(home.c_str(), path("shared/fonts").c_str()), 0);
    ASSERT_EQ(lchown(path("shared/fonts").c_str(), otherUser, otherUser), 0);
    char tempName[tempNameBytes];
    EXPECT_EQ(createTempFile(&target, tempName), nullptr);
    EXPECT_EQ(std::distance(fs::directory_iterator(home), {}), 1) << "only work.fnt";
    EXPECT_EQ(read(home + "/work.fnt"), "mine");
}

}  // namespace
