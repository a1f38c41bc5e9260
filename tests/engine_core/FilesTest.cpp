/*
 * Tries Files on real files in a folder that the fixture creates before each test and removes
 * after it. ReadFile must refuse what is not a regular file within the given cap, and WriteAtomic
 * must either replace its target whole or leave it as it was. Write and Read use plain streams, so
 * the results are checked without the functions under test. The refused reads share one test body,
 * fed by a table whose entries build their paths inside that folder.
 */
#include <gtest/gtest.h>

#include "engine/core/Files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::Files;

void Write(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep tests that run at the same time apart. A parameterised
        // test's name holds a slash, which makes the folder two levels deep, hence
        // create_directories below.
        m_Dir = fs::temp_directory_path() / ("refract-files-" + std::to_string(::getpid()) + "-" + info->name());
        // Process ids are reused, so an old folder of this name may exist, and its contents would
        // upset Entries.
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    // A file that cannot be opened reads as an empty string.
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Counts direct children and does not descend, which is enough to notice a temporary file left
    // beside its target.
    std::size_t Entries() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_Dir), fs::directory_iterator()));
    }

    fs::path m_Dir;
};

struct RefusedCase {
    const char* Name;
    // A function rather than a path, because the table is built before SetUp has chosen the
    // folder.
    std::function<fs::path(const fs::path& dir)> Make;
    const char* Expected; // part of the error text
};
// GoogleTest finds this by its name and prints the case's name instead of its raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.Name; }

class RefusedReads : public FilesTest, public ::testing::WithParamInterface<RefusedCase> {};

// Each returns at once (a FIFO without a writer must not block) with an error naming the file.
TEST_P(RefusedReads, GiveAnErrorNamingTheFile)
{
    const fs::path path = GetParam().Make(m_Dir);
    const Files::ReadResult read = Files::ReadFile(path, 1024);
    EXPECT_FALSE(read.Ok());
    EXPECT_TRUE(read.Bytes.empty());
    EXPECT_NE(read.Error.find(path.string()), std::string::npos) << read.Error;
    EXPECT_NE(read.Error.find(GetParam().Expected), std::string::npos) << read.Error;
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedReads,
    ::testing::Values(RefusedCase{"Directory", [](const fs::path& dir) { return dir; }, "is not a regular file"},
        RefusedCase{"DevZero", [](const fs::path&) { return fs::path("/dev/zero"); }, "is not a regular file"},
        RefusedCase{"Fifo",
            [](const fs::path& dir) {
                const fs::path fifo = dir / "fifo";
                ::mkfifo(fifo.c_str(), 0600);
                return fifo;
            },
            "is not a regular file"},
        RefusedCase{"Missing", [](const fs::path& dir) { return dir / "absent.json"; }, "cannot open"},
        RefusedCase{"AboveTheCap",
            [](const fs::path& dir) {
                // One byte above the cap of 1024 that the test passes to ReadFile.
                Write(dir / "big.json", std::string(1025, 'x'));
                return dir / "big.json";
            },
            "1025 bytes, above the limit of 1024"}),
    [](const ::testing::TestParamInfo<RefusedCase>& param) { return std::string(param.param.Name); });

TEST_F(FilesTest, AFileAtTheCapIsReadWhole)
{
    // Exactly 1024 bytes, so the cap itself is allowed. The zero at the end would be lost if the
    // content were handled as a C string.
    const std::string bytes = std::string(1023, 'x') + '\0';
    Write(m_Dir / "a.json", bytes);
    const Files::ReadResult read = Files::ReadFile(m_Dir / "a.json", 1024);
    EXPECT_TRUE(read.Ok()) << read.Error;
    EXPECT_EQ(read.Bytes, bytes);
    EXPECT_EQ(Files::ReadText(m_Dir), std::nullopt);
}

TEST_F(FilesTest, WriteAtomicNeverWritesThroughALinkAtATemporaryName)
{
    const fs::path outside = m_Dir / "outside.txt";
    Write(outside, "untouched");
    fs::create_directories(m_Dir / "levels");
    // The link sits at a likely name for the temporary file. A writer that opened it and followed
    // it would put "new" into outside.txt.
    fs::create_symlink(outside, m_Dir / "levels" / "X.json.tmp");
    // WriteAtomic returns the error text, so an empty optional means success.
    ASSERT_EQ(Files::WriteAtomic(m_Dir / "levels" / "X.json", "new"), std::nullopt);
    EXPECT_EQ(Read(m_Dir / "levels" / "X.json"), "new");
    EXPECT_EQ(Read(outside), "untouched");
}

TEST_F(FilesTest, WriteAtomicReplacesTheWholeFileAndLeavesNoTemporary)
{
    // The old text is the longer one so that an overwrite in place would show: without truncation
    // the file would read "shorth longer earlier content".
    Write(m_Dir / "a.txt", "a much longer earlier content");
    ASSERT_EQ(Files::WriteAtomic(m_Dir / "a.txt", "short"), std::nullopt);
    EXPECT_EQ(Read(m_Dir / "a.txt"), "short");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(FilesTest, AFailedWriteAtomicKeepsTheTargetAndRemovesItsTemporary)
{
    fs::create_directories(m_Dir / "a.txt" / "inside"); // a non-empty folder cannot be replaced
    const std::optional<std::string> error = Files::WriteAtomic(m_Dir / "a.txt", "new");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("a.txt"), std::string::npos) << *error;
    EXPECT_TRUE(fs::is_directory(m_Dir / "a.txt" / "inside"));
    // The one entry is the folder a.txt; "inside" lies a level deeper and is not counted.
    EXPECT_EQ(Entries(), 1u);
    // The parent folder does not exist, and the write must report that rather than create it.
    EXPECT_TRUE(Files::WriteAtomic(m_Dir / "missing" / "a.txt", "new").has_value());
}

} // namespace
