/*
 * Expands small SVG templates written to a scratch folder and compares the output to the letter. A
 * TemplateLibrary reads the templates of its folder when it is built, and expand then fills one in
 * from a Scope of variables. Errors can therefore come at two moments: a malformed template stops
 * the construction, while an unknown variable or endless inclusion shows only on expansion.
 */
#include "Tools/ResourceBuilder/Template.h"

#include "Tests/ResourceBuilder/Scratch.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kvres
{
namespace
{

// Stands in for icons and fonts with fixed answers, so an icon named "gate" gives the path
// "Mgate".
class NoServices : public Services
{
public:
    std::string iconPath(const std::string& name) override { return "M" + name; }
    double textWidth(const std::string&, double, bool, const std::string&) override { return 0; }
};

class TemplateTest : public ::testing::Test
{
protected:
    std::filesystem::path folder = scratchFolder();

    void TearDown() override { std::filesystem::remove_all(folder); }
    void SetUp() override
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "parts");
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(folder / (name + ".svg")) << text; }
    // Builds the library anew on each call, so templates written just before are seen.
    std::string expand(const std::string& name, Scope& scope)
    {
        NoServices services;
        return TemplateLibrary(folder).expand(name, scope, services);
    }
};

TEST_F(TemplateTest, ExpandsVariablesLoopsConditionsAndParts)
{
    write("parts/dot", "{{default r = 1}}<c id=\"{{uid}}\" x=\"{{x}}\" r=\"{{r}}\"/>");
    // With n = 3, i runs 0, 1, 2: x becomes 0, 10, 20 and sum ends at 3, which is over 2 and
    // prints [3]. The r=2 passed in wins over the part's default of 1.
    write("row", "{{let sum = 0}}{{#repeat i n}}{{set sum = sum + i}}{{> parts/dot x=i * 10 r=2}}{{/repeat}}"
                 "{{#if sum > 2}}[{{sum}}]{{#else}}small{{/if}}{{! gone}}<t>{{text}}</t>{{icon \"gate\"}}");
    Scope scope;
    scope.set("n", 3.0);
    scope.set("text", std::string("A & <B>"));
    EXPECT_EQ(expand("row", scope), "<c id=\"u1\" x=\"0\" r=\"2\"/><c id=\"u2\" x=\"10\" r=\"2\"/>"
                                    "<c id=\"u3\" x=\"20\" r=\"2\"/>[3]<t>A &amp; &lt;B&gt;</t><path d=\"Mgate\"/>");

    TemplateLibrary library(folder);
    const std::set<std::filesystem::path> files = library.files("row");
    EXPECT_EQ(files.size(), 2u);
    EXPECT_TRUE(files.contains(folder / "parts/dot.svg"));
}

TEST_F(TemplateTest, ErrorsNameTheFileAndLine)
{
    write("bad", "<svg>\n\n{{width + 1}}</svg>");
    Scope scope;
    try
    {
        expand("bad", scope);
        FAIL() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find("bad.svg:3: 'width' is not defined"), std::string::npos) << e.what();
    }
    write("unclosed", "{{#if 1}}never closed");
    EXPECT_THROW(TemplateLibrary{folder}, std::runtime_error);
    // Left in place, this file would make the next construction throw, and the check below would
    // pass without testing the loop.
    std::filesystem::remove(folder / "unclosed.svg");
    write("loop", "{{> loop}}");
    EXPECT_THROW(expand("loop", scope), std::runtime_error);
}

} // namespace
} // namespace kvres
