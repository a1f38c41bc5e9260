/*
 * Points the engine's persistent data path at an emptied temporary folder on construction, and on
 * destruction restores the earlier path before deleting the folder.
 */
#include "support/ScratchDataDir.h"

#include <string>
#include <system_error>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Files.h"

ScratchDataDir::ScratchDataDir(std::string_view prefix)
{
    namespace fs = std::filesystem;
    // Null when no test is running; the name is then just prefix and process id.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(prefix) + "_" + std::to_string(::getpid());
    if (test != nullptr) name += std::string("_") + test->test_suite_name() + "_" + test->name();
    // Parameterised tests name themselves with slashes.
    for (char& c : name)
        if (c == '/') c = '_';
    m_Path = fs::temp_directory_path() / name;
    m_Previous = engine::Files::PersistentDataPath();
    fs::remove_all(m_Path);
    fs::create_directories(m_Path);
    engine::Files::SetPersistentDataPath(m_Path.string());
}

ScratchDataDir::~ScratchDataDir()
{
    engine::Files::SetPersistentDataPath(m_Previous.string());
    // The error_code overload keeps a failed delete from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}
