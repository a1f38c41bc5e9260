/*
 * Runs a table of expressions through Pattern, each with a text and the expected outcome of
 * compiling and matching. A match has to cover the whole text, so "[0-9]+" does not match "12a".
 * Expressions that are malformed, too large or in need of backtracking features must be refused
 * with an error text.
 */
#include <gtest/gtest.h>

#include "engine/core/Pattern.h"

#include <ostream>
#include <string>

namespace {

using engine::Pattern;

struct PatternCase {
    const char* Name;
    std::string Expression;
    std::string Text;
    bool Compiles;
    bool Matches;
};
void PrintTo(const PatternCase& c, std::ostream* out) { *out << c.Name; }

class Patterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(Patterns, CompileAndMatchTheWholeText)
{
    const Pattern pattern(GetParam().Expression);
    EXPECT_EQ(pattern.Ok(), GetParam().Compiles) << pattern.Error();
    // The error text is empty exactly when the expression compiled.
    EXPECT_EQ(pattern.Error().empty(), GetParam().Compiles);
    // Also asked of expressions that did not compile, which must then match nothing. For
    // "(a|aa)*b" on a million letters, a matcher that tried each way to split them would not
    // finish.
    EXPECT_EQ(pattern.FullMatch(GetParam().Text), GetParam().Matches);
}

// Deep nesting and long texts are where a recursive matcher overflows its stack.
INSTANTIATE_TEST_SUITE_P(Table, Patterns,
    ::testing::Values(PatternCase{"Clock", "[0-9][0-9]:[0-5][0-9]", "01:59", true, true},
        PatternCase{"WholeTextOnly", "[0-9]+", "12a", true, false},
        PatternCase{"Utf8Label", "\xe6\xb3\xa2 .", "\xe6\xb3\xa2 3", true, true},
        PatternCase{"NestedWithinTheCap", std::string(400, '(') + "a" + std::string(400, ')'), "a", true, true},
        PatternCase{"LongText", "(a|b)*c", std::string(1 << 20, 'a') + "c", true, true},
        PatternCase{"LongTextNoMatch", "(a|aa)*b", std::string(1 << 20, 'a'), true, false},
        PatternCase{"AboveTheCap", std::string(20000, '(') + std::string(20000, ')'), "", false, false},
        PatternCase{"Unbalanced", "([", "(", false, false}, PatternCase{"BackReference", "(a)\\1", "aa", false, false},
        PatternCase{"LookAhead", "(?=a)a", "a", false, false},
        PatternCase{"RepeatTooLarge", "((a{1000}){1000}){1000}", "a", false, false}),
    [](const ::testing::TestParamInfo<PatternCase>& param) { return std::string(param.param.Name); });

} // namespace
