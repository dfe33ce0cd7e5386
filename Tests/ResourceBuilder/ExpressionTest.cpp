/*
 * Checks the template expression language and the brace expansion used in the tables, without
 * fonts, icons or files. Expressions go through eval(), which parses, evaluates and turns the
 * result into text, so numbers, strings and colours can be compared in one table of cases. Errors
 * from either stage leave it as exceptions, which the second test matches against parts of the
 * message.
 */
#include "Tools/ResourceBuilder/Expression.h"
#include "Tools/ResourceBuilder/Tables.h"

#include <gtest/gtest.h>

namespace kvres
{
namespace
{

class FixedServices : public Services
{
public:
    std::string iconPath(const std::string& name) override { return "M0 0 " + name; }
    // Ten pixels a character at size 10, so fit() is easy to follow.
    double textWidth(const std::string& text, double size, bool, const std::string&) override
    {
        return static_cast<double>(text.size()) * size;
    }
};

std::string eval(const std::string& source, const Scope& scope)
{
    FixedServices services;
    return toString(Expression::parse(source).evaluate(scope, services));
}

TEST(Expression, EvaluatesTheTemplateLanguage)
{
    Scope scope;
    scope.set("w", 130.0);
    scope.set("word", std::string("OK"));
    scope.set("digits", std::string("0123456789-+"));
    // Some results pin down rules. Power binds tighter than the minus sign, so -2 ^ 2 is -4. pick
    // wraps around: 4 among three choices is 4 mod 3 = 1, giving "b", and -1 gives the last. len
    // counts characters, not bytes: 3 + 12 = 15. fit shrinks a size only when needed: "OK" at size
    // 30 is 2 * 30 = 60 wide, which fits in 100, but a width of 30 halves it to 15.
    const std::pair<const char*, const char*> cases[] = {
        {"1 + 2 * 3 - 4 / 2", "5"},
        {"-2 ^ 2", "-4"},
        {"(1 + 2) * 3 % 4", "1"},
        {"w / 2 - 1", "64"},
        {"round(sin(30) * 100) + cos(180)", "49"},
        {"atan2(1, 1)", "45"},
        {"1 < 2 && 2 <= 2 && !(3 > 4) || 0", "1"},
        {"word == \"OK\"", "1"},
        {"\"id\" + 3", "id3"},
        {"if(0, 1, \"no\")", "no"},
        {"pick(4, \"a\", \"b\", \"c\")", "b"},
        {"pick(-1, \"a\", \"b\", \"c\")", "c"},
        {"clamp(15, 0, 10) + min(3, 1, 2) + max(1, 7)", "18"},
        {"lerp(10, 20, 0.25)", "12.5"},
        {"mix(\"#000000\", \"#ffffff\", 0.5)", "#808080"},
        {"dark(\"#ff8000\", 0.5)", "#804000"},
        {"len(\"가나다\") + len(digits)", "15"},
        {"char(digits, 11)", "+"},
        {"fit(word, 100, 30)", "30"},
        {"fit(word, 30, 30)", "15"},
        {"icon(\"gate\")", "M0 0 gate"},
        {"rnd(1, 2) == rnd(1, 2) && rnd(1, 2) != rnd(2, 1)", "1"},
    };
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(eval(source, scope), expected) << source;
}

TEST(Expression, NamesWhatIsWrong)
{
    Scope scope;
    scope.set("word", std::string("OK"));
    // Each message is a fragment, so the wording around it may change. char counts from 0, which
    // puts 2 outside "ab".
    const std::pair<const char*, const char*> cases[] = {
        {"missing + 1", "'missing' is not defined"},
        {"1 / 0", "division by zero"},
        {"nothing(1)", "unknown function"},
        {"word * 2", "'OK' is not a number"},
        {"(1 + 2", "missing ')'"},
        {"char(\"ab\", 2)", "outside"},
        {"mix(\"red\", \"#000\", 1)", "not a colour"},
    };
    for (const auto& [source, message] : cases)
    {
        try
        {
            eval(source, scope);
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << source << " gave no error";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << source << ": " << e.what();
        }
    }
}

TEST(Tables, BracesExpandLikeAShell)
{
    // The last group varies fastest, and an empty choice counts like any other: it has index 1 in
    // the first group.
    const std::vector<Expanded> names = expandBraces("btn_ok{_kr,}_{normal,selected}.png");
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0].text, "btn_ok_kr_normal.png");
    EXPECT_EQ(names[1].text, "btn_ok_kr_selected.png");
    EXPECT_EQ(names[2].text, "btn_ok_normal.png");
    EXPECT_EQ(names[3].text, "btn_ok_selected.png");
    EXPECT_EQ(names[3].choices[0].index, 1);
    EXPECT_EQ(names[3].choices[1].value, "selected");

    const std::vector<Expanded> frames = expandBraces("enf_{1..14}.png");
    ASSERT_EQ(frames.size(), 14u);
    EXPECT_EQ(frames[13].text, "enf_14.png");
    // The index counts from 0 although the range starts at 1, so enf_14 has index 13 of 14. Table
    // formulas build on this index.
    EXPECT_EQ(frames[13].choices[0].index, 13);
    EXPECT_EQ(frames[13].choices[0].count, 14);

    EXPECT_EQ(expandBraces("plain.png").size(), 1u);
    EXPECT_THROW(expandBraces("a{b,c.png"), std::runtime_error);
    // A shell leaves a group with a single choice as it stands; here it is an error, like an
    // unclosed brace or a range whose end is not a number.
    EXPECT_THROW(expandBraces("a{b}.png"), std::runtime_error);
    EXPECT_THROW(expandBraces("a{1..x}.png"), std::runtime_error);
}

} // namespace
} // namespace kvres
