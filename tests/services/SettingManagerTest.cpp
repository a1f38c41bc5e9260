/*
 * Tests a settings map that is kept in a small binary file: a four-byte entry count, then each key
 * and value as a length-prefixed string. Each test points the persistent data path at its own
 * temporary folder, so what one test saves does not reach the next. Most expected files are built
 * byte by byte with the helpers below, which checks the format independently of the code that
 * writes it. Start-up loads the defaults and then lays the file over them, and the malformed-file
 * table relies on that order.
 */
#include <gtest/gtest.h>

#include "Constant/Setting.h"
#include "Manager/Setting/SettingManager.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using Entries = SettingManager::Entries;

const std::string DefaultsFile = std::string("\x02\x00\x00\x00", 4) +
    "\x0BSoundVolume\x03"
    "0.8"
    "\x0BMusicVolume\x03"
    "0.8";

class SettingManagerTest : public ::testing::Test {
protected:
    // The process id and test name in the folder name keep test processes that run side by side
    // from sharing a settings file.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Dir = std::filesystem::temp_directory_path() / ("refract-services-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(m_Dir);
        engine::Files::SetPersistentDataPath(m_Dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }

    std::filesystem::path File() const { return m_Dir / "Setting.txt"; }
    void WriteFile(const std::string& bytes) const
    {
        std::ofstream out(File(), std::ios::binary);
        out << bytes;
    }
    // A file that can't be opened reads as an empty string, so a missing file shows up as a
    // content mismatch.
    std::string ReadFile() const
    {
        std::ifstream in(File(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Start-up as the game does it.
    static void Start(SettingManager& m)
    {
        // The defaults must come first: entries from the file then replace their values in place,
        // and unknown keys are added behind them.
        m.LoadDefault();
        m.Load();
    }

    std::filesystem::path m_Dir;
};

// Lowest byte first, so Count(3) gives 03 00 00 00. The braced list keeps zero bytes that a C
// string would lose.
std::string Count(std::uint32_t n)
{
    return std::string{char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char(n >> 24)};
}
// Writes a single length byte, so it is valid only for strings of up to 127 bytes; from 128 on the
// high bit would mean that another length byte follows. Str("zh") gives 02 7A 68.
std::string Str(const std::string& s) { return std::string(1, char(s.size())) + s; }

} // namespace

TEST_F(SettingManagerTest, WithoutAFileTheDefaultsAreInForce)
{
    engine::LogCapture log;
    SettingManager m;
    Start(m);
    EXPECT_EQ(m.FilePath(), File());
    EXPECT_EQ(m.GetEntries(), (Entries{{"SoundVolume", "0.8"}, {"MusicVolume", "0.8"}}));
    EXPECT_FLOAT_EQ(m.GetFloat(Constant::Setting::SoundVolume), 0.8f);
    EXPECT_FLOAT_EQ(m.GetFloat(Constant::Setting::MusicVolume), 0.8f);
    // A missing file is an ordinary first start: loading logs no error and does not create the
    // file.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(SettingManagerTest, TheDefaultsAloneWriteTheKnown36Bytes)
{
    SettingManager m;
    m.LoadDefault();
    m.Save();
    EXPECT_EQ(ReadFile(), DefaultsFile);
}

TEST_F(SettingManagerTest, SaveThenLoadRestoresTheSameMap)
{
    // 200 is stored seven bits at a time, low bits first: 200 & 0x7F is 0x48, plus the
    // continuation bit 0xC8, then 200 >> 7 = 1, so the prefix is C8 01.
    const std::string longKey(200, 'k'); // a two-byte length prefix
    {
        SettingManager m;
        m.LoadDefault();
        m.SetSetting("MusicVolume", SettingManager::FormatFloat(0.35f));
        m.SetSetting(longKey, "音量");
        m.SetSetting("Empty", "");
        m.Save();
    }
    SettingManager loaded;
    // The defaults are left out here, so every entry compared below must have come from the file.
    loaded.Load();
    EXPECT_EQ(loaded.GetEntries(), (Entries{{"SoundVolume", "0.8"}, {"MusicVolume", "0.35"}, {longKey, "音量"}, {"Empty", ""}}));
    EXPECT_FLOAT_EQ(loaded.GetFloat("MusicVolume"), 0.35f);
}

TEST_F(SettingManagerTest, AnUnknownKeyIsKeptAndWrittenBackAfterTheDefaults)
{
    // The file lists the unknown key first, yet the defaults keep their places in the map and in
    // the file saved from it.
    WriteFile(Count(2) + Str("Language") + Str("zh") + Str("SoundVolume") + Str("0.25"));
    SettingManager m;
    Start(m);
    EXPECT_EQ(m.GetEntries(), (Entries{{"SoundVolume", "0.25"}, {"MusicVolume", "0.8"}, {"Language", "zh"}}));
    m.Save();
    EXPECT_EQ(
        ReadFile(), Count(3) + Str("SoundVolume") + Str("0.25") + Str("MusicVolume") + Str("0.8") + Str("Language") + Str("zh"));
}

TEST_F(SettingManagerTest, AShorterSaveOverALongerFileLeavesExactlyTheNewBytes)
{
    // This is 78 bytes, while the save below writes 4 + 12 + 2 = 18. Overwriting without
    // truncation would leave 60 old bytes at the end.
    const std::string longer = Count(3) + Str("SoundVolume") + Str("0.123456") + Str("MusicVolume") + Str("0.654321") +
        Str("SomethingElse") + Str("with a long value");
    WriteFile(longer);
    SettingManager m;
    m.SetSetting("SoundVolume", "1");
    m.Save();
    EXPECT_EQ(ReadFile(), Count(1) + Str("SoundVolume") + Str("1"));
    // Nothing is left beside it either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Dir), std::filesystem::directory_iterator()), 1);
}

// A save killed at any moment leaves the file holding exactly the old or the new content.
TEST_F(SettingManagerTest, ASaveKilledAtARandomMomentLeavesTheOldOrTheNewFile)
{
    // The two contents differ in length, 41 against 34 bytes, so a truncated or mixed file matches
    // neither.
    auto bytesOf = [](const char* volume) {
        return Count(2) + Str("SoundVolume") + Str(volume) + Str("MusicVolume") + Str("0.8");
    };
    const std::string longer = bytesOf("0.333333"), shorter = bytesOf("1");
    // A fixed seed repeats the same series of delays on every run.
    std::mt19937 random(12345);
    for (int trial = 0; trial < 40; ++trial) {
        // Each trial starts from known content, which is also what must remain if the child dies
        // before its first save completes.
        WriteFile(longer);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SettingManager m;
            m.LoadDefault();
            // The loop has no exit, so the child never returns into the test framework and runs
            // until the parent kills it.
            for (int i = 0;; ++i) {
                m.SetSetting("SoundVolume", i % 2 == 0 ? "0.333333" : "1");
                m.Save();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 5000)(random)));
        ::kill(child, SIGKILL);
        // Waiting for the child to be gone before reading means that no write can still be under
        // way.
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string content = ReadFile();
        EXPECT_TRUE(content == longer || content == shorter) << "trial " << trial << ": " << content.size() << " bytes";
    }
}

TEST_F(SettingManagerTest, AFailedSaveIsLoggedAndKeepsTheMap)
{
    std::filesystem::create_directories(File()); // a folder where the file should be
    engine::LogCapture log;
    SettingManager m;
    m.LoadDefault();
    m.Save();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    // Only the fixed start and end of the message are compared, since the exception's own text
    // between them depends on the system.
    EXPECT_EQ(log.Lines()[0].text.rfind("Save setting failure with exception '", 0), 0u) << log.Lines()[0].text;
    EXPECT_EQ(log.Lines()[0].text.substr(log.Lines()[0].text.size() - 2), "'.");
    // The failed save leaves both defaults in memory.
    EXPECT_EQ(m.GetEntries().size(), 2u);
}

struct MalformedCase {
    const char* Name;
    std::string Bytes;
    Entries Applied; // over the defaults
};
// Test listings show the case's name, not its bytes.
void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.Name; }

// The second base supplies GetParam, while the first keeps the temporary folder and file helpers.
class MalformedSettings : public SettingManagerTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedSettings, StopsWithOneErrorAndKeepsTheEntriesBeforeTheFault)
{
    WriteFile(GetParam().Bytes);
    engine::LogCapture log;
    SettingManager m;
    Start(m);
    // Builds the expected map by the same rule as loading: a known key changes its value in place
    // and a new one goes to the end. SoundVolume=0.1 therefore stays first, while K=V becomes the
    // third entry.
    Entries expected{{"SoundVolume", "0.8"}, {"MusicVolume", "0.8"}};
    for (const auto& [key, value] : GetParam().Applied) {
        bool replaced = false;
        for (auto& entry : expected)
            if (entry.first == key) entry.second = value, replaced = true;
        if (!replaced) expected.emplace_back(key, value);
    }
    EXPECT_EQ(m.GetEntries(), expected);
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0].text;
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(line.rfind("Load setting failure with exception '", 0), 0u) << line;
    // Being longer than the message with empty quotes proves that the exception carried some text.
    EXPECT_GT(line.size(), std::string("Load setting failure with exception ''.").size()) << line;
    EXPECT_EQ(line.substr(line.size() - 2), "'.") << line;
}

// A length prefix holds seven bits per byte. Five bytes are the limit, and the fifth may hold only
// the last four of 32 bits, hence the 0x0F bound. A negative count is an error, as is a count
// larger than the entries present. The last five cases have correct lengths but invalid UTF-8.
// Where an entry breaks in its value, its key is dropped too: ValueMissing leaves MusicVolume at
// its default. Entries completed before the fault stay applied.
INSTANTIATE_TEST_SUITE_P(Table, MalformedSettings,
    ::testing::Values(MalformedCase{"Empty", "", {}}, MalformedCase{"ShortCount", std::string("\x02\x00", 2), {}},
        MalformedCase{"CountBeyondTheEntries", Count(3) + Str("SoundVolume") + Str("0.1") + Str("A"), {{"SoundVolume", "0.1"}}},
        MalformedCase{"HugeCountNoEntries", Count(0x7FFFFFFF), {}},
        MalformedCase{"NegativeCount", Count(0xFFFFFFFF) + Str("SoundVolume") + Str("0.1"), {}},
        MalformedCase{"MostNegativeCount", Count(0x80000000), {}},
        MalformedCase{"PrefixOfSixBytes", Count(1) + "\x80\x80\x80\x80\x80\x01", {}},
        MalformedCase{"FifthPrefixByteAbove0x0F", Count(1) + "\xFF\xFF\xFF\xFF\x10", {}},
        MalformedCase{"LengthFarBeyondTheEnd", Count(1) + "\xFF\xFF\xFF\xFF\x0F" + "abc", {}},
        MalformedCase{"LengthJustBeyondTheEnd", Count(2) + Str("K") + Str("V") + "\x04" + "abc", {{"K", "V"}}},
        MalformedCase{"PrefixCutOff", Count(1) + "\x85", {}}, MalformedCase{"ValueMissing", Count(1) + Str("MusicVolume"), {}},
        MalformedCase{"LoneContinuationByte", Count(2) + Str("K") + Str("V") + Str("\x80") + Str("x"), {{"K", "V"}}},
        MalformedCase{"OverlongNul", Count(1) + Str("K") + Str(std::string("\xC0\x80", 2)), {}},
        MalformedCase{"Surrogate", Count(1) + Str("\xED\xA0\x80") + Str("x"), {}},
        MalformedCase{"AboveU10FFFF", Count(1) + Str("\xF4\x90\x80\x80") + Str("x"), {}},
        MalformedCase{"TruncatedSequence", Count(1) + Str("K") + Str("\xE9\x9F"), {}}),
    [](const ::testing::TestParamInfo<MalformedCase>& param) { return std::string(param.param.Name); });

TEST_F(SettingManagerTest, AZeroCountReadsNoEntriesAndIsNoError)
{
    // The count alone decides how much is read, so the entry after it is ignored.
    WriteFile(Count(0) + Str("SoundVolume") + Str("0.1"));
    engine::LogCapture log;
    SettingManager m;
    Start(m);
    EXPECT_EQ(m.GetEntries(), (Entries{{"SoundVolume", "0.8"}, {"MusicVolume", "0.8"}}));
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(SettingManagerTest, GettersOfAMissingKeyLogOneErrorAndReturnTheEmptyValue)
{
    SettingManager m;
    engine::LogCapture log;
    EXPECT_EQ(m.GetFloat("Nope"), 0.0f);
    EXPECT_EQ(m.GetInt("Nope"), 0);
    EXPECT_FALSE(m.GetBool("Nope"));
    // An empty optional lets a caller tell a missing key from one stored with empty text.
    EXPECT_EQ(m.GetString("Nope"), std::nullopt);
    ASSERT_EQ(log.Lines().size(), 4u);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.level, engine::LogLevel::Error);
        EXPECT_EQ(line.text, "Setting Nope is not exist.");
    }
}

TEST_F(SettingManagerTest, GettersParseTheirTypesAndRefuseOtherText)
{
    SettingManager m;
    m.SetSetting("i", " -42 ");
    m.SetSetting("i+", "+7");
    // One more than the largest 32-bit int, so it must be refused, not wrapped to a negative
    // number.
    m.SetSetting("big", "2147483648");
    m.SetSetting("t", " tRUe\t");
    m.SetSetting("f", "False");
    // A valid number at the start is not enough; the whole text has to parse.
    m.SetSetting("x", "0.8x");
    m.SetSetting("comma", "0,8");
    m.SetSetting("s", "text");
    EXPECT_EQ(m.GetInt("i"), -42);
    EXPECT_EQ(m.GetInt("i+"), 7);
    EXPECT_TRUE(m.GetBool("t"));
    EXPECT_FALSE(m.GetBool("f"));
    EXPECT_EQ(m.GetString("s"), "text");
    // Text that is present but can't be parsed throws, unlike a missing key, which logs and
    // returns the empty value.
    EXPECT_THROW(m.GetInt("big"), std::invalid_argument);
    EXPECT_THROW(m.GetInt("x"), std::invalid_argument);
    EXPECT_THROW(m.GetBool("s"), std::invalid_argument);
    EXPECT_THROW(m.GetFloat("x"), std::invalid_argument);
    EXPECT_THROW(m.GetFloat("comma"), std::invalid_argument);
    EXPECT_THROW(m.GetFloat("s"), std::invalid_argument);
}

namespace {
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};
} // namespace

TEST_F(SettingManagerTest, FloatsAreWrittenAndReadWithAPointWhateverTheLocale)
{
    // The locale object takes ownership of the facet and deletes it, so the plain new needs no
    // matching delete.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    SettingManager m;
    m.SetSetting("v", SettingManager::FormatFloat(0.6f));
    const std::string text = *m.GetString("v");
    const float value = m.GetFloat("v");
    // The old locale returns before the checks, so neither their output nor later tests see the
    // comma.
    std::locale::global(previous);
    EXPECT_EQ(text, "0.6");
    EXPECT_EQ(value, 0.6f);
    // The comparison is exact, so the written text must carry enough digits to restore the same
    // float. The comma expression stores each value before reading it back.
    for (float f : {0.0f, 1.0f, 0.1f, 0.33333334f, 1e-7f})
        EXPECT_EQ((m.SetSetting("v", SettingManager::FormatFloat(f)), m.GetFloat("v")), f);
}
