#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/FileAccess.h"
#include "files/OutputFile.h"

namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class OutputFolder : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kartola-output-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }
    std::size_t Entries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()));
    }
    fs::path m_folder;
};

TEST_F(OutputFolder, ReplacesTheOldFileOnlyOnCommit) {
    const fs::path path = m_folder / "map.log";
    std::ofstream(path) << "OLD";
    OutputFile file;
    ASSERT_TRUE(file.Open(path.string()));
    ASSERT_TRUE(file.Write("new", 3));
    EXPECT_EQ(FileText(path), "OLD");
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(FileText(path), "new");
    EXPECT_EQ(Entries(), 1u);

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
    EXPECT_FALSE(file.Open(path.string()));
    EXPECT_EQ(file.Error(), "is a named pipe that nobody reads");

    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(file.Open(path.string()));
    ASSERT_TRUE(file.Write("through", 7));
    ASSERT_TRUE(file.Commit());
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 7);
    EXPECT_STREQ(got, "through");
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(OutputFolder, RefusesAFolderAndAPipeWhereOnlyFilesWillDo) {
    const fs::path pipe = m_folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    OutputFile file;
    EXPECT_FALSE(file.Open(m_folder.string()));
    EXPECT_EQ(file.Error(), "is a folder");
    EXPECT_FALSE(file.Open(pipe.string(), {.writeIntoSpecialFiles = false}));
    EXPECT_EQ(file.Error(), "is not a regular file");
}

TEST_F(OutputFolder, SameFileByAnyName) {
    const fs::path path = m_folder / "map.png";
    std::ofstream(path) << "x";
    fs::create_directory(m_folder / "sub");
    fs::create_symlink(path, m_folder / "link.png");
    const std::string name = path.string();
    EXPECT_TRUE(NameSameFile(name, (m_folder / "sub" / ".." / "map.png").string()));
    EXPECT_TRUE(NameSameFile(name, (m_folder / "link.png").string()));
    EXPECT_TRUE(NameSameFile((m_folder / "new.log").string(),
                             (m_folder / "sub" / ".." / "new.log").string()));
    EXPECT_FALSE(NameSameFile(name, (m_folder / "map.log").string()));
}

}  // namespace
