/*
 * Runs OutputFile and NameSameFile against real files, pipes, links and signals in a fresh
 * temporary folder per test. Output goes through Open, then Write, then Commit or Cancel, and the
 * tests read the target and count the folder's entries between those steps to see where the bytes
 * are and whether a temporary remains. The parameterised suites build on the same folder fixture:
 * one lays out chains of links before opening, the other forks a child that holds a half-written
 * file and kills it with a signal.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "files/FileAccess.h"
#include "files/OutputFile.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, so comparing with non-empty text also
// fails when the file is missing.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class OutputFolder : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/kartola-output-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }
    // Counts direct children, names with a leading dot included, so a hidden temporary shows up
    // here. A subfolder counts as one entry whatever it holds.
    std::size_t Entries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()));
    }
    fs::path m_folder;
};

TEST_F(OutputFolder, ReplacesTheOldFileOnlyOnCommit) {
    const fs::path path = m_folder / "map.log";
    // The unnamed stream closes at the end of the statement, so the text is in the file before
    // Open runs.
    std::ofstream(path) << "OLD";
    OutputFile file;
    ASSERT_TRUE(file.Open(path.string()));
    ASSERT_TRUE(file.Write("new", 3));
    // The three bytes are already accepted, yet the target still reads as before: until Commit
    // they must be held somewhere else.
    EXPECT_EQ(FileText(path), "OLD");
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(FileText(path), "new");
    EXPECT_EQ(Entries(), 1u);

    // The same object is opened again after Commit, so a finished OutputFile has to be reusable.
    ASSERT_TRUE(file.Open(path.string()));
    ASSERT_TRUE(file.Write("newer", 5));
    file.Cancel();
    EXPECT_EQ(FileText(path), "new");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(OutputFolder, WritesIntoANamedPipeAndRefusesOneNobodyReads) {
    const fs::path path = m_folder / "pipe.log";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    OutputFile file;
    // An ordinary blocking open for writing would wait here for a reader and hang the test, so
    // this also checks that Open returns.
    EXPECT_FALSE(file.Open(path.string()));
    EXPECT_EQ(file.Error(), "is a named pipe that nobody reads");

    // O_NONBLOCK lets the reading end open at once although there is no writer yet. It has to come
    // before Open, which refused the same pipe above for want of a reader.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(file.Open(path.string()));
    ASSERT_TRUE(file.Write("through", 7));
    ASSERT_TRUE(file.Commit());
    // The zeroed buffer leaves a terminator after the 7 bytes read, which the string comparison
    // below needs.
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 7);
    EXPECT_STREQ(got, "through");
    ::close(reader);
    // Commit must not have put a regular file in the pipe's place.
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(OutputFolder, RefusesAFolderAndAPipeWhereOnlyFilesWillDo) {
    const fs::path pipe = m_folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    OutputFile file;
    EXPECT_FALSE(file.Open(m_folder.string()));
    EXPECT_EQ(file.Error(), "is a folder");
    // Nobody reads this pipe either, but the expected error is about its type, so with this option
    // the type decides first.
    EXPECT_FALSE(file.Open(pipe.string(), {.writeIntoSpecialFiles = false}));
    EXPECT_EQ(file.Error(), "is not a regular file");
}

TEST_F(OutputFolder, SameFileByAnyName) {
    const fs::path path = m_folder / "map.png";
    std::ofstream(path) << "x";
    fs::create_directory(m_folder / "sub");
    fs::create_symlink(path, m_folder / "link.png");
    const std::string name = path.string();
    // The folder "sub" must exist for the ".." after it to resolve.
    EXPECT_TRUE(NameSameFile(name, (m_folder / "sub" / ".." / "map.png").string()));
    EXPECT_TRUE(NameSameFile(name, (m_folder / "link.png").string()));
    // Neither spelling names an existing file, so the match can't rest on comparing two files on
    // disk.
    EXPECT_TRUE(NameSameFile((m_folder / "new.log").string(),
                             (m_folder / "sub" / ".." / "new.log").string()));
    EXPECT_FALSE(NameSameFile(name, (m_folder / "map.log").string()));
}

// Links as a shared folder can hold them. `theirs` are the links another
// user planted there (lchown needs root); the rest are our own.
struct LinkChainCase {
    const char* name;
    // Links are named from the test folder, but a relative target counts from the link's own
    // folder: "shared/team.png" to "../victim/notes.txt" ends at "victim/notes.txt".
    std::vector<std::pair<std::string, std::string>> ownLinks;  // link, target
    std::vector<std::pair<std::string, std::string>> theirLinks;
    // Each row sets exactly one of `written` and `why`.
    const char* written;  // the file that must hold the output, or nullptr
    const char* why;      // the refusal, when `written` is nullptr
};

class LinkChains : public OutputFolder, public testing::WithParamInterface<LinkChainCase> {};

TEST_P(LinkChains, EveryLinkOfAChainIsCheckedBeforeItIsFollowed) {
    const LinkChainCase& c = GetParam();
    if (!c.theirLinks.empty() && ::geteuid() != 0) GTEST_SKIP() << "only root can give a link away";
    fs::create_directory(m_folder / "shared");
    fs::create_directory(m_folder / "victim");
    std::ofstream(m_folder / "victim" / "notes.txt") << "precious";
    constexpr uid_t kOtherUser = 65534;
    // A link can be made before its target exists, so the order of rows doesn't matter and loops
    // are possible. The folder holding the link must exist, hence "shared" above.
    for (const auto& [link, target] : c.ownLinks) fs::create_symlink(target, m_folder / link);
    for (const auto& [link, target] : c.theirLinks) {
        fs::create_symlink(target, m_folder / link);
        // lchown changes the link itself; chown would follow it and give away the victim's file
        // instead.
        ASSERT_EQ(::lchown((m_folder / link).c_str(), kOtherUser, kOtherUser), 0);
    }
    OutputFile file;
    // A refusal may come from any of the three steps; the first failure skips the rest, and
    // Error() is then read for the reason.
    const bool opened =
        file.Open((m_folder / "m.png").string()) && file.Write("map", 3) && file.Commit();
    EXPECT_EQ(opened, c.written != nullptr) << file.Error();
    if (c.written != nullptr) {
        EXPECT_EQ(FileText(m_folder / c.written), "map");
    }
    if (c.why != nullptr) {
        EXPECT_EQ(file.Error(), c.why);
    }
    // Checked for refused rows too, so output that leaked through a link before the refusal would
    // show.
    EXPECT_EQ(FileText(m_folder / "victim" / "notes.txt"),
              std::string(c.written != nullptr && std::string(c.written) == "victim/notes.txt"
                              ? "map"
                              : "precious"));
    // Even on success the link stays a link: the output replaces what the chain ends at, not
    // "m.png" itself.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(m_folder / "m.png")));
}

// Two chains traced: in OursToNothing, "shared/d/none.png" goes through "shared/d" to
// "victim/none.png", which doesn't exist. In ALoopOfOurs, "m.png" leads to "shared/a", that to
// "shared/b", and that back to "shared/a".
INSTANTIATE_TEST_SUITE_P(
    OutputFile, LinkChains,
    testing::Values(
        LinkChainCase{"OursThenAnothersToTheirFile",
                      {{"m.png", "shared/team.png"}},
                      {{"shared/team.png", "../victim/notes.txt"}},
                      nullptr,
                      "is a link that belongs to another user"},
        LinkChainCase{"OursThroughAnothersFolderLink",
                      {{"m.png", "shared/d/notes.txt"}},
                      {{"shared/d", "../victim"}},
                      nullptr,
                      "is a link that belongs to another user"},
        LinkChainCase{"OursThenOursIsFollowedToTheEnd",
                      {{"m.png", "shared/team.png"}, {"shared/team.png", "../victim/notes.txt"}},
                      {},
                      "victim/notes.txt",
                      nullptr},
        LinkChainCase{"OursUpAndDownFolders",
                      {{"m.png", "shared/../victim/./notes.txt"}},
                      {},
                      "victim/notes.txt",
                      nullptr},
        LinkChainCase{"OursThroughOurFolderLink",
                      {{"m.png", "d/notes.txt"}, {"d", "victim"}},
                      {},
                      "victim/notes.txt",
                      nullptr},
        LinkChainCase{"OursToNothing",
                      {{"m.png", "shared/d/none.png"}, {"shared/d", "../victim"}},
                      {},
                      nullptr,
                      "is a link to nothing"},
        LinkChainCase{"ALoopOfOurs",
                      {{"m.png", "shared/a"}, {"shared/a", "b"}, {"shared/b", "a"}},
                      {},
                      nullptr,
                      "is a link that cannot be followed: Too many levels of symbolic links"}),
    [](const testing::TestParamInfo<LinkChainCase>& row) { return std::string(row.param.name); });

// A run stopped by a signal, or ended by a crash, while its output is half
// written: the old file stays, the temporary goes, and the run ends with
// the signal.
class StopSignals : public OutputFolder, public testing::WithParamInterface<int> {};

TEST_P(StopSignals, RemoveTheTemporaryAndEndWithTheSignal) {
    const fs::path path = m_folder / "m.svg";
    std::ofstream(path) << "OLD";
    // The child reports through this pipe once its file is half written; a signal sent earlier
    // could arrive before there is a temporary to remove.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OutputFile file;
        const bool opened = file.Open(path.string()) && file.Write("half", 4);
        (void)::write(ready[1], opened ? "y" : "n", 1);
        // The child must never return into the test runner. It also never leaves this scope, so
        // the destructor of `file` can't be what removes the temporary.
        for (;;) ::pause();
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(answer, 'y');
    EXPECT_EQ(Entries(), 2u);  // the old file and the temporary
    ::kill(child, GetParam());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exiting with a status code isn't enough: the child must be reported as killed by this very
    // signal.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << status;
    EXPECT_EQ(FileText(path), "OLD");
    EXPECT_EQ(Entries(), 1u);
}

INSTANTIATE_TEST_SUITE_P(OutputFile, StopSignals, testing::Values(SIGTERM, SIGINT, SIGHUP, SIGABRT),
                         [](const testing::TestParamInfo<int>& row) {
                             // Gives the signal's name without "SIG", so SIGTERM's test is called
                             // TERM.
                             return std::string(sigabbrev_np(row.param));
                         });

// What SIGKILL left: only our own pattern, beside this target, a regular
// file of ours from before this run, goes at the next write.
TEST_F(OutputFolder, TheNextWriteRemovesTemporariesAKilledRunLeft) {
    const auto make = [this](const std::string& name, bool old) {
        std::ofstream(m_folder / name) << "left";
        if (old) {
            // Access and modification time, in that order, both set far before this run.
            const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
            ::utimensat(AT_FDCWD, (m_folder / name).c_str(), past, 0);
        }
    };
    make(".m.png.Ab12Yz", true);   // ours, from a killed run
    make(".m.png.Zz99aa", false);  // a run going on now
    make(".m.png.Ab12Y", true);    // not our pattern
    // Six characters like the real suffix, but one isn't a letter or digit.
    make(".m.png.Ab12Y-", true);
    make(".n.png.Ab12Yz", true);  // another target's
    make("m.png.Ab12Yz", true);
    // The name fits the pattern, so being a link is what must spare it.
    fs::create_symlink("elsewhere", m_folder / ".m.png.Link12");
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        make(".m.png.Other1", true);
        // Name, age and type all fit; the owner alone differs. Giving a file away needs root, so
        // other users skip this part.
        ASSERT_EQ(::chown((m_folder / ".m.png.Other1").c_str(), 65534, 65534), 0);
    }
    OutputFile file;
    ASSERT_TRUE(file.Open((m_folder / "m.png").string()) && file.Write("new", 3) && file.Commit());
    EXPECT_FALSE(fs::exists(m_folder / ".m.png.Ab12Yz"));
    for (const char* kept :
         {".m.png.Zz99aa", ".m.png.Ab12Y", ".m.png.Ab12Y-", ".n.png.Ab12Yz", "m.png.Ab12Yz"}) {
        EXPECT_TRUE(fs::exists(m_folder / kept)) << kept;
    }
    // The link's target doesn't exist, so fs::exists would say false even with the link in place;
    // symlink_status looks at the link itself.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(m_folder / ".m.png.Link12")));
    if (asRoot) {
        EXPECT_TRUE(fs::exists(m_folder / ".m.png.Other1"));
    }
    EXPECT_EQ(FileText(m_folder / "m.png"), "new");
}

}  // namespace
