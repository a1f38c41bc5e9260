// Numbers the JSON library cannot hold, wherever they stand, come back as each reader's own
// error naming the file and the byte offset; nothing ends the process.
#include <gtest/gtest.h>

#include "Core/Building/BuildingDataReader.h"
#include "Core/LevelFile.h"
#include "engine/core/Log.h"
#include "engine/resources/Template.h"

#include <functional>
#include <ostream>
#include <string>

namespace {

// The first problem the reader reports, or "" when it accepted the text.
using Reader = std::function<std::string(const std::string& text)>;

// The predicate accepts every building id, so an id cannot be the cause of a problem. Warnings
// alone still count as accepted and give "".
std::string ReadLevel(const std::string& text)
{
    auto result = Core::LevelFile::Parse(text, "x.json", [](std::int32_t) { return true; });
    return result.IsLoadable() ? "" : result.Problems.front().Message;
}

std::string ReadCatalogue(const std::string& text)
{
    auto result = Core::BuildingDataReader::Read(text, "BuildingData.json");
    return result.Ok() ? "" : result.Errors.front();
}

// The returned template is ignored: this reader reports through the log, so the first captured
// line stands for its error.
std::string ReadTemplate(const std::string& text)
{
    engine::LogCapture log;
    engine::Template::Parse("Prefab/T", text);
    return log.Lines().empty() ? "" : log.Lines().front().text;
}

// One hostile text with the reader it goes to. Wrapping each reader as a function from text to
// first problem lets a single test body serve all three.
struct HostileCase {
    const char* Name;
    Reader Read;
    std::string Text;
    std::string Expected; // the start of the first problem
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.Name; }

class HostileJson : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileJson, IsTheReadersOwnErrorWithTheByteOffset)
{
    const std::string problem = GetParam().Read(GetParam().Text);
    // An accepted text yields "", which cannot begin with a non-empty Expected, so acceptance
    // fails the test too.
    EXPECT_EQ(problem.rfind(GetParam().Expected, 0), 0u) << problem;
}

// The offset counts from 1 and names the last byte of the number: 36 bytes come before 1e309, so
// its last digit is byte 41.
const std::string kTile = R"({"Height":5,"Width":5,"Tiles":[{"X":1e309,"ContentType":1}]})";

// 1e309 is just above the largest double, about 1.8e308, so the syntax is valid but the value
// cannot be held. Name becomes part of the test name, so it must be unique and use only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, HostileJson,
    ::testing::Values(HostileCase{"LevelRoot", ReadLevel, R"({"Width":1e309,"Height":5,"Tiles":[]})",
                          "x.json: JSON syntax error at byte 14: number overflow parsing '1e309'"},
        HostileCase{"LevelTile", ReadLevel, kTile, "x.json: JSON syntax error at byte 41: number overflow parsing '1e309'"},
        HostileCase{"LevelNegativeOverflow", ReadLevel, R"({"Height":-1e400})",
            "x.json: JSON syntax error at byte 16: number overflow parsing '-1e400'"},
        HostileCase{"CatalogueEntry", ReadCatalogue, R"([{"Id":3,"Cost":1e309}])",
            "BuildingData.json: JSON syntax error at byte 21: number overflow parsing '1e309'"},
        HostileCase{"CatalogueLauncherData", ReadCatalogue,
            R"([{"Id":3,"Data":{"$type":"Core.LauncherData, GameScripts","Cooldown":-9e999}}])",
            "BuildingData.json: JSON syntax error at byte 75: number overflow parsing '-9e999'"},
        HostileCase{"Template", ReadTemplate, R"({"Name":"T","Position":[1e309,0]})",
            "Template 'Prefab/T' is not valid JSON: at byte 29: number overflow parsing '1e309'"},
        HostileCase{"TemplateNestedTooDeep", ReadTemplate,
            [] {
                // Builds valid JSON with 200 objects nested through "Children", so depth is the
                // only fault. Expected stops after the first step of the path and leaves the exact
                // limit open.
                std::string deep;
                for (int i = 0; i < 200; ++i) deep += R"({"Children":[)";
                deep += "{}";
                for (int i = 0; i < 200; ++i) deep += "]}";
                return deep;
            }(),
            "Template 'Prefab/T': root.Children[0]"}),
    [](const ::testing::TestParamInfo<HostileCase>& param) { return std::string(param.param.Name); });

} // namespace
