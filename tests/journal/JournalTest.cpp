// The journal file: what it keeps, what its reader refuses, and replays of recorded runs that
// verify themselves (or find where a tampered journal parts from the game).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Play/HeadlessRunner.h"
#include "Play/Journal.h"
#include "engine/core/Files.h"
#include "support/ScratchDataDir.h"

namespace {

// A journal with every field set to a telling value. The seed is the largest 64-bit number, so a
// reader that goes through a signed or floating type would lose it. Each hash part repeats its own
// digit, 1 for the first and 2 for the second, so swapped parts are noticed.
Journal Sample()
{
    Journal j;
    j.GameVersion = "1.2.3";
    j.Level = "Config/Map/Map_1";
    j.LevelHash = 0x0123456789abcdefull;
    j.CatalogueHash = 0xfedcba9876543210ull;
    j.Seed = 18446744073709551615ull;
    StateHash h;
    for (std::size_t i = 0; i < h.Parts.size(); ++i) h.Parts[i] = 0x1111111111111111ull * (i + 1);
    j.Checkpoints.push_back(Journal::Checkpoint::Of(0, h));
    j.Actions.push_back({0, {Core::PlayerActionKind::Build, 3, 4, 5, Core::Direction::UpLeft, 0}});
    j.Actions.push_back({7, {Core::PlayerActionKind::Demolish, 3, 4, 0, Core::Direction::None, 0}});
    // A negative amount, so the sign has to survive the round trip too.
    j.Actions.push_back({50, {Core::PlayerActionKind::Mana, 0, 0, 0, Core::Direction::None, -300}});
    // Actions and checkpoints sit in separate lists, and both have an entry at step 50. ToText has
    // to merge them by step, and this pair shows which goes first.
    j.Checkpoints.push_back(Journal::Checkpoint::Of(50, h));
    j.Actions.push_back({51, {Core::PlayerActionKind::Hp, 0, 0, 0, Core::Direction::None, 10}});
    j.Actions.push_back({51, {Core::PlayerActionKind::Speed, 0, 0, 0, Core::Direction::None, 3}});
    j.End = Journal::Checkpoint::Of(60, h);
    j.Left = true;
    return j;
}

std::string Header()
{
    return "refract-journal 1\ngame 1\nlevel L\nlevel-hash 0000000000000001\ncatalogue-hash 0000000000000002\nseed 3\n";
}
// Step 9 is the last step a case may use without putting the end line out of order. The seven
// hashes are the total and the six parts.
const std::string s_End = "end 9 0000000000000000 0000000000000000 0000000000000000 0000000000000000 0000000000000000 "
                          "0000000000000000 0000000000000000\n";

// The full file path of a level in the game's resources, unlike the resource name
// "Config/Map/Map_1" that a journal stores.
std::string LevelPath(const char* name)
{
    return (engine::Files::ApplicationDataPath() / "Resources" / "Config" / "Map" / name).string();
}

// Replaces any file already there. Binary mode keeps line ends as given on every platform, and the
// unnamed stream is closed at the end of its statement, so the file is complete when the path is
// returned.
std::string Write(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// A file that cannot be read gives empty text, so the searches made in it by the tests find
// nothing.
std::string Read(const std::string& path) { return engine::Files::ReadText(path).value_or(""); }

// Replaces the first line starting with `prefix`.
std::string ReplaceLine(std::string text, const std::string& prefix, const std::string& line)
{
    // The newline in front ties the prefix to the start of a line, so "level " cannot match inside
    // another line. It also means the very first line of the text can never be replaced.
    const std::size_t at = text.find("\n" + prefix);
    EXPECT_NE(at, std::string::npos) << prefix;
    // The expectation above only records the failure and goes on, so the text is returned
    // unchanged rather than cut at a position that does not exist.
    if (at == std::string::npos) return text;
    const std::size_t end = text.find('\n', at + 1);
    // Only the characters between the two newlines are exchanged, so the number of lines stays the
    // same.
    return text.replace(at + 1, end - at - 1, line);
}

} // namespace

TEST(Journal, TextKeepsEverythingAndReadsBack)
{
    const Journal j = Sample();
    const std::string text = j.ToText();
    // Hashes come before the actions of their step, as a replay checks them.
    EXPECT_LT(text.find("hash 50 "), text.find("mana 50 -300"));
    Journal::ParseResult back = Journal::Parse(text, "sample");
    ASSERT_TRUE(back.Value.has_value()) << back.Error;
    EXPECT_EQ(*back.Value, j);
}

TEST(Journal, ReaderRefusesBrokenJournalsWithTheLine)
{
    // What follows the step on a valid hash line: the total and six parts, each with a space
    // before it.
    const std::string hash = " 0000000000000000 0000000000000000 0000000000000000 0000000000000000 0000000000000000 "
                             "0000000000000000 0000000000000000";
    struct Case {
        std::string Text;
        std::string Error;
    };
    const Case cases[] = {
        {"", "j:0: this is not a journal"},
        {"some other file\n", "j:1: this is not a journal"},
        {"refract-journal 2\n", "j:1: journal format 2 is not the format 1"},
        {"refract-journal 1\nlevel L\n", "j:2: expected the line 'game'"},
        {"refract-journal 1\ngame 1\nlevel L\nlevel-hash 12\n", "j:4: the level hash is not 16 hex digits"},
        {Header(), "the 'end' line is missing"},
        {Header() + "fly 1 2\n" + s_End, "j:7: unknown line 'fly'"},
        {Header() + "build 1 2 3\n" + s_End, "j:7: 'build' takes a step and 4 numbers"},
        {Header() + "build 1 2 3 4 9\n" + s_End, "j:7: the facing is not 0 to 8"},
        {Header() + "speed 1 4\n" + s_End, "j:7: the speed is not 0 to 3"},
        {Header() + "mana 5 1\nmana 4 1\n" + s_End, "j:8: the step is out of order"},
        {Header() + "mana -1 1\n" + s_End, "j:7: the step is out of order"},
        {Header() + "mana 1 99999999999\n" + s_End, "j:7: '99999999999' is not a whole number"},
        {Header() + "hash 10" + hash + "\n" + s_End, "j:8: the step is out of order"},
        {Header() + "hash 1 00" + "\n" + s_End, "j:7: a hash line holds a step, the total and six parts"},
        {Header() + s_End + "mana 9 1\n", "j:8: only 'left' may follow 'end'"},
        {Header() + s_End + "left\nleft\n", "j:9: nothing may follow 'left'"},
        {Header() + "mana 1\x01 1\n" + s_End, "j:7: the line holds a control character"},
    };
    for (const Case& c : cases) {
        Journal::ParseResult r = Journal::Parse(c.Text, "j");
        EXPECT_FALSE(r.Value.has_value()) << c.Text;
        // Looks for the expected words anywhere in the error, so the message may hold more than
        // the case spells out.
        EXPECT_NE(r.Error.find(c.Error), std::string::npos) << "got '" << r.Error << "' for:\n" << c.Text;
    }
    // The heading and end line alone are accepted, so each refusal built on them comes from the
    // line that was added.
    EXPECT_TRUE(Journal::Parse(Header() + s_End, "j").Value.has_value());
}

TEST(Journal, ReaderRefusesOversizedFilesAndTooManyActions)
{
    // One byte over the limit. The size has to be reported, although spaces are no journal either.
    EXPECT_NE(Journal::Parse(std::string(Journal::MaxBytes + 1, ' '), "big").Error.find("larger than"), std::string::npos);
    std::string many = Header();
    // The <= makes one action more than allowed. All are at step 1, which is in order since steps
    // may repeat, and there is no end line, so the limit must be reported before the missing end
    // is.
    for (std::size_t i = 0; i <= Journal::MaxActions; ++i) many += "hp 1 1\n";
    EXPECT_NE(Journal::Parse(many, "many").Error.find("too many actions"), std::string::npos);

    ScratchDataDir dir("journal");
    EXPECT_NE(Journal::Load(dir.Path() / "none.journal").Error.find("no such journal file"), std::string::npos);
    // The scratch folder itself stands in for a path that exists but is no file.
    EXPECT_NE(Journal::Load(dir.Path()).Error.find("is not a regular file"), std::string::npos);
}

// Record makes a real run and its journal, and Replay runs any journal file with verification on.
// The tests change the recorded text between the two. The journal path is built from dir, so dir
// must stay declared before it.
class JournalReplay : public testing::Test {
protected:
    ScratchDataDir dir{"journal-replay"};
    std::string journal = (dir.Path() / "run.journal").string();

    // A defence of the first level with every kind of action, recorded to `journal`.
    HeadlessRunner::Report Record()
    {
        HeadlessRunner::Options options;
        options.LevelPath = "Config/Map/Map_1";
        options.Seconds = 12.0;
        options.Speed = 2.0f;
        options.Seed = 5;
        // A line may begin with its time in seconds. At 50 steps a second, "2 mana 100" falls
        // after step 100 and is journalled as step 101, and the demolition at 5 seconds as step
        // 251. The tampering cases use these numbers.
        options.ScriptPath = Write(dir.Path() / "defence.txt",
            "build 3 5 4 Right\n1 build 19 7 4 Right\n2 mana 100\n"
            "3 hp -1\n5 demolish 7 4\n");
        options.JournalPath = journal;
        HeadlessRunner::Result result = HeadlessRunner::Run(options);
        EXPECT_TRUE(result.Run.has_value());
        // A failed run gives an empty report instead of reading a missing value, so the caller's
        // own checks fail in the ordinary way.
        return result.Run.value_or(HeadlessRunner::Report{});
    }

    // No level is given here: the replay takes it from the journal. With Verify set, the state is
    // compared with the hashes stored in it.
    static HeadlessRunner::Result Replay(const std::string& path, float speed = 1.0f, int frameRate = 60)
    {
        HeadlessRunner::Options options;
        options.ReplayPath = path;
        options.Verify = true;
        options.Speed = speed;
        options.FrameRate = frameRate;
        return HeadlessRunner::Run(options);
    }
};

TEST_F(JournalReplay, ARecordedRunReplaysToTheSameStateAtEverySpeedAndFrameRate)
{
    const HeadlessRunner::Report recorded = Record();
    EXPECT_EQ(recorded.ActionsApplied, 5);
    // 12 seconds at 50 steps a second.
    ASSERT_GE(recorded.Steps, 600);
    const nlohmann::json report = nlohmann::json::parse(recorded.ToJson());
    EXPECT_EQ(report.at("stateHash"), Journal::Hex(recorded.StateHash));
    EXPECT_EQ(report.at("steps"), recorded.Steps);
    // The end line with the run's step count and total hash must be at the same place as the last
    // end line of the file.
    EXPECT_EQ(Read(journal).find("\nend " + std::to_string(recorded.Steps) + " " + Journal::Hex(recorded.StateHash) + " "),
        Read(journal).rfind("\nend "));
    // The recording ran at speed 2. These pairs spread the same steps differently over the frames,
    // and the result must depend on the steps alone.
    const struct {
        float Speed;
        int FrameRate;
    } runs[] = {{1.0f, 60}, {2.0f, 60}, {3.0f, 60}, {1.0f, 30}, {3.0f, 144}};
    for (const auto& run : runs) {
        HeadlessRunner::Result r = Replay(journal, run.Speed, run.FrameRate);
        ASSERT_TRUE(r.Run.has_value());
        EXPECT_FALSE(r.VerifyFailed) << (r.Errors.empty() ? "" : r.Errors[0]);
        // For 600 steps this is 600 / 50 + 2 = 14: the 13 hashes at steps 0, 50 and so on up to
        // 600, plus the end line.
        EXPECT_EQ(r.HashesChecked, recorded.Steps / 50 + 2) << "one every 50 steps from 0, and the end";
        EXPECT_EQ(r.Run->StateHash, recorded.StateHash) << run.Speed << " " << run.FrameRate;
        EXPECT_EQ(r.Run->Steps, recorded.Steps);
        EXPECT_EQ(r.Run->Mana, recorded.Mana);
        EXPECT_EQ(r.Run->Hp, recorded.Hp);
        EXPECT_EQ(r.Run->BulletsFired, recorded.BulletsFired);
    }
}

TEST_F(JournalReplay, ATamperedActionOrHashFailsAtTheStepItChanges)
{
    Record();
    const std::string text = Read(journal);
    // The cases below rewrite this line by its step, so a recording with other timing stops here
    // with the journal printed.
    ASSERT_NE(text.find("\nmana 101 100\n"), std::string::npos) << text;
    struct Case {
        std::string Text;
        std::string Error;
    };
    // Hashes are stored every 50 steps, so one extra mana at step 101 is first noticed at step
    // 150, with step 100 as the last agreement. The malformed hash is refused by the reader,
    // before anything is played. The demolition aims at a cell where there is nothing to remove,
    // and is reported at its own step without waiting for a hash.
    const Case cases[] = {
        {ReplaceLine(text, "mana 101 ", "mana 101 101"),
            "step 150: the state differs from the journal (controller); it agreed at step 100"},
        {ReplaceLine(text, "hash 250 ", "hash 250 0000000000000000 0 0 0 0 0 0"), "a hash is not 16 hex digits"},
        {ReplaceLine(text, "demolish ", "demolish 251 8 5"), "step 251: the journal's demolition at (8, 5) changed nothing"},
    };
    for (const Case& c : cases) {
        HeadlessRunner::Result r = Replay(Write(dir.Path() / "tampered.journal", c.Text));
        // Exactly one of the two must be true: the unreadable journal gives no run, while the
        // other two cases return a run together with their errors.
        EXPECT_NE(r.Run.has_value(), c.Error.find("hex") != std::string::npos);
        std::string errors;
        for (const std::string& e : r.Errors) errors += e + "\n";
        EXPECT_NE(errors.find(c.Error), std::string::npos) << errors;
    }
    // One hash part changed, total and all: named by its part.
    std::string hashLine = text.substr(text.find("\nhash 300 ") + 1);
    hashLine = hashLine.substr(0, hashLine.find('\n'));
    // Swaps only the last 16 characters of the line, which are its last part. The step, the total
    // and the five other parts stay as recorded, so the error can name just the part that differs.
    const std::string forged = hashLine.substr(0, hashLine.size() - 16) + "0123456789abcdef";
    HeadlessRunner::Result r = Replay(Write(dir.Path() / "tampered.journal", ReplaceLine(text, "hash 300 ", forged)));
    ASSERT_FALSE(r.Errors.empty());
    EXPECT_TRUE(r.VerifyFailed);
    EXPECT_NE(r.Errors.back().find("step 300: the state differs from the journal (random)"), std::string::npos)
        << r.Errors.back();
}

TEST_F(JournalReplay, AJournalOfAnotherLevelOrCatalogueIsRefused)
{
    Record();
    const std::string text = Read(journal);
    // The first case leaves the journal as it is and offers it a different level file. The others
    // change one heading line each, so the journal names a catalogue or a level that the game does
    // not have.
    const struct {
        std::string Text;
        std::string Level;
        std::string Error;
    } cases[] = {
        {text, LevelPath("Map_2.json"), "the journal was made on another version of the level Config/Map/Map_1"},
        {ReplaceLine(text, "catalogue-hash ", "catalogue-hash 0000000000000000"), "", "another building catalogue"},
        {ReplaceLine(text, "level ", "level Config/Map/Map_9"), "", "Config/Map/Map_9: no such level file or resource"},
    };
    for (const auto& c : cases) {
        // Verify is not set, so the refusal has to come from the heading checks and not from
        // comparing hashes during play.
        HeadlessRunner::Options options;
        options.ReplayPath = Write(dir.Path() / "other.journal", c.Text);
        options.LevelPath = c.Level;
        HeadlessRunner::Result r = HeadlessRunner::Run(options);
        EXPECT_FALSE(r.Run.has_value());
        ASSERT_FALSE(r.Errors.empty());
        EXPECT_NE(r.Errors[0].find(c.Error), std::string::npos) << r.Errors[0];
    }
}
