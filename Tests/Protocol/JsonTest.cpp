/*
 * Pins how JSON text is accepted and how its values are read, by comparing inputs with expected
 * results. parseJson fills a rapidjson document that the test owns, and a JsonView laid over that
 * document does the typed reads. A lookup that fails gives an absent view instead of an error, so
 * lookups can be chained and checked once at the end. The last test covers copyFixedText, which
 * fits UTF-8 text and its terminator into a buffer of a given size.
 */
#include "Protocol/Json.h"

#include <gtest/gtest.h>

#include <string>

using protocol::JsonView;
using protocol::parseJson;

TEST(Json, ParsesOnlyWholeDocumentsWithinTheDepthLimit)
{
    struct Case
    {
        std::string text;
        bool parses;
    };
    // The case with an embedded null is nine bytes long: seven for the object, then the null and a
    // stray brace. A parser that stopped at the null would wrongly accept it.
    const Case cases[] = {
        {R"({"a":1})", true},
        {"[1,2,3]", true},
        {"42", true},
        {"", false},
        {"{", false},
        {R"({"a":1} x)", false},
        {std::string("{\"a\":1}\0{", 9), false},
        {std::string(protocol::kJsonMaxDepth, '[') + std::string(protocol::kJsonMaxDepth, ']'), true},
        {std::string(protocol::kJsonMaxDepth + 1, '[') + std::string(protocol::kJsonMaxDepth + 1, ']'), false},
        // Far past any stack: refused, not overflowed.
        {std::string(1'000'000, '['), false},
        {std::string(200'000, '{'), false},
    };
    for (const Case& c : cases)
    {
        rapidjson::Document document;
        EXPECT_EQ(parseJson(c.text, document), c.parses) << c.text.substr(0, 40);
        // A refused text must leave the document null, so that no half-built tree can be read.
        EXPECT_TRUE(c.parses || document.IsNull());
    }
}

TEST(Json, WrongTypesReadAsAbsentAndKeepTheField)
{
    rapidjson::Document document;
    ASSERT_TRUE(parseJson(R"({"int":7,"big":3000000000,"frac":12.0,"text":"hi","flag":true,"list":[1,{"x":2}],
                              "obj":{"y":3},"neg":-5,"huge":9223372036854775807})",
                          document));
    const JsonView root(document);

    int number = -1;
    EXPECT_TRUE(root.read("int", number));
    EXPECT_EQ(number, 7);
    // The value 3000000000 is above the int limit of 2147483647, and 12.0 is written as a
    // fraction, so neither reads as an int.
    for (const char* key : {"big", "frac", "text", "flag", "list", "obj", "missing"})
    {
        number = 99;
        EXPECT_FALSE(root.read(key, number)) << key;
        EXPECT_EQ(number, 99) << key;
    }

    int64_t wide = 0;
    EXPECT_TRUE(root.read("big", wide));
    EXPECT_EQ(wide, 3'000'000'000);
    // The value is 2^63 - 1, whose low 32 bits are all ones, which is -1 as a signed number.
    EXPECT_EQ(root["huge"].toTime(), -1); // the low 32 bits
    EXPECT_EQ(root["frac"].toNumber(), 12.0);
    EXPECT_EQ(root["big"].toNumber(), 3e9);
    EXPECT_EQ(root["big"].toDecimal(), std::nullopt); // base data takes only 32-bit integers or fractions
    EXPECT_EQ(root["text"].toNumber(), std::nullopt);

    // Members of non-objects, elements of non-arrays, and nesting through absent values are all absent.
    EXPECT_FALSE(root["int"]["x"].exists());
    EXPECT_FALSE(root["list"]["x"].exists());
    EXPECT_FALSE(root["obj"][size_t{0}].exists());
    EXPECT_FALSE(root.object("list").exists());
    EXPECT_FALSE(root.array("obj").exists());
    EXPECT_EQ(root["list"][1]["x"].toInt(), 2);
    EXPECT_FALSE(root["list"][2].exists());
    EXPECT_EQ(root["missing"]["a"]["b"].size(), 0u);

    int seen = 0;
    for (const JsonView element : root.array("list"))
        seen += element.exists() ? 1 : 0;
    for ([[maybe_unused]] const JsonView element : root["obj"])
        seen += 100; // an object has no elements
    EXPECT_EQ(seen, 2);

    std::string text = "old";
    EXPECT_FALSE(root.read("int", text));
    EXPECT_EQ(text, "old");
    bool flag = false;
    EXPECT_FALSE(root.read("int", flag));
    EXPECT_TRUE(root.read("flag", flag));
    EXPECT_TRUE(flag);
}

TEST(Json, FixedTextsAreCutAtAWholeCharacter)
{
    struct Case
    {
        std::string text;
        size_t size;
        std::string stored;
    };
    const std::string seventy(70, 'n');
    const std::string korean = "가나다라마바사아자차카타파하"; // 14 characters of 3 bytes
    // One byte of the size goes to the terminator. With size 32 and two letters in front, nine
    // Korean characters end at byte 29 and a tenth would need 32, one more than the 31 available.
    const Case cases[] = {
        {seventy, 64, seventy.substr(0, 63)},
        {"short", 64, "short"},
        {korean, 64, korean},               // 42 bytes fit
        {korean, 32, korean.substr(0, 30)}, // 31 bytes would split the eleventh character
        {"a" + korean, 32, ("a" + korean).substr(0, 31)},
        {"ab" + korean, 32, ("ab" + korean).substr(0, 29)},
        {"😀😀", 8, "😀"}, // a four-byte character that does not fit whole is dropped
        {"😀", 4, ""},
        {"", 4, ""},
    };
    for (const Case& c : cases)
    {
        char buffer[64];
        // The filler makes the comparison depend on copyFixedText writing the terminator itself.
        std::fill(std::begin(buffer), std::end(buffer), 'x');
        protocol::copyFixedText(buffer, c.size, c.text);
        EXPECT_EQ(std::string(buffer), c.stored) << c.text << " into " << c.size;
    }
}
