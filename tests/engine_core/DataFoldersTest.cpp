// Where programs look for their data: a build-tree program (this test is one) uses the source
// tree and the generated sounds; with the build tree switched off it looks only beside itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/DataFolders.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

class NoBuildTree {
public:
    explicit NoBuildTree(const char* value) { ::setenv("REFRACT_NO_BUILD_TREE", value, 1); }
    ~NoBuildTree() { ::unsetenv("REFRACT_NO_BUILD_TREE"); }
    NoBuildTree(const NoBuildTree&) = delete;
    NoBuildTree& operator=(const NoBuildTree&) = delete;
};

TEST(DataFolders, ABuildTreeProgramUsesTheSourceTreeAndGeneratedSounds)
{
    ASSERT_TRUE(engine::DataFolders::RunsFromBuildTree());
    EXPECT_EQ(fs::weakly_canonical(engine::DataFolders::FindApplicationData()), fs::weakly_canonical(REFRACT_SOURCE_DATA_DIR));
    ASSERT_EQ(engine::DataFolders::GeneratedResourceRoots().size(), 1u);
    EXPECT_TRUE(fs::exists(engine::DataFolders::GeneratedResourceRoots()[0] / "Sound" / "sound_click.wav"));
    NoBuildTree zero("0");
    EXPECT_TRUE(engine::DataFolders::RunsFromBuildTree()) << "0 leaves the build tree on";
}

TEST(DataFolders, WithTheBuildTreeOffOnlyTheFolderBesideTheProgramCounts)
{
    NoBuildTree off("1");
    EXPECT_FALSE(engine::DataFolders::RunsFromBuildTree());
    EXPECT_TRUE(engine::DataFolders::GeneratedResourceRoots().empty());
    engine::LogCapture log;
    const fs::path chosen = engine::DataFolders::FindApplicationData();
    EXPECT_EQ(chosen, engine::DataFolders::InstalledDataFolder());
    EXPECT_EQ(chosen.filename(), "refract");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No Resources folder in " + chosen.string()));
}

} // namespace
