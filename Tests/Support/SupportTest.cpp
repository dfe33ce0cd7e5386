/*
 * Checks the small helpers for number grouping, random integers and file access. The first two are
 * plain calls compared with known results. The file tests run on a stage whose resource and
 * writable folders lie in a temporary directory, so names given to File resolve there and the
 * results can be compared with what is on disk.
 */
#include "Classes/Support/AddComma.h"
#include "Classes/Support/File.h"
#include "Classes/Support/Random.h"
#include "Engine/Clock.h"
#include "Engine/Http.h"
#include "Engine/Stage.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <unistd.h>

TEST(AddComma, GroupsThreeDigitsFromTheRight)
{
    // The minus sign must not count as a digit: -100 has three digits and takes no comma. INT_MIN
    // has no positive counterpart in an int, so it cannot simply be negated first.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-1000, "-1,000"},
        {-100, "-100"},
        {-123, "-123"},
        {-1234, "-1,234"},
        {1234567, "1,234,567"},
        {2000000000, "2,000,000,000"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(AddComma(value), text) << value;

    // Callers that start from " G" get the gold sign after the number, and a blank after it.
    std::string gold = " G";
    EXPECT_EQ(AddComma(5000, gold), "5,000G ");
    std::string wide;
    // This form takes the digits as text, so it also groups numbers that do not fit in an int.
    EXPECT_EQ(AddCommaC("-9000000000", wide), "-9,000,000,000");
}

TEST(Random, StaysWithinBothBounds)
{
    RandomSeed(7);
    bool sawLow = false;
    bool sawHigh = false;
    // Both ends belong to the range. If either were left out, its flag would still be false after
    // the loop.
    for (int i = 0; i < 5000; ++i)
    {
        const int n = RandomInt(0, 100);
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 100);
        sawLow |= n == 0;
        sawHigh |= n == 100;
        // Bounds in the wrong order give back the first one.
        ASSERT_EQ(RandomInt(3, 1), 3);
        ASSERT_EQ(RandomInt(5, 5), 5);
        // The span of this range does not fit in an int. Any result is valid, so the call just has
        // to return.
        const int wide = RandomInt(INT_MIN, INT_MAX);
        (void)wide;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
}

class FileTest : public ::testing::Test
{
protected:
    FileTest()
    {
        // The process id keeps test runs at the same time apart, and leftovers under the same id
        // are cleared first.
        root_ = std::filesystem::temp_directory_path() / ("kelvadore-file-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "res" / "Json");
        std::filesystem::create_directories(root_ / "rw");
        ke::StageServices services;
        services.clock = &clock_;
        services.resources = root_ / "res";
        services.writable = root_ / "rw";
        services.http = std::make_unique<NoTransport>();
        stage_ = std::make_unique<ke::Stage>(std::move(services));
    }
    ~FileTest() override
    {
        // The stage was given these folders, so it goes before they are deleted.
        stage_.reset();
        std::filesystem::remove_all(root_);
    }

    std::filesystem::path root_;

private:
    // Answers each request at once with an empty response, as these tests need no network.
    struct NoTransport final : ke::HttpTransport
    {
        void start(ke::HttpRequest, std::function<void(ke::HttpResponse)> done) override { done({}); }
        void shutdown() override {}
    };
    // The stage holds a pointer to the clock. Members are destroyed in reverse order, so the clock
    // must be declared first to outlive it.
    ke::SteppedClock clock_;
    std::unique_ptr<ke::Stage> stage_;
};

TEST_F(FileTest, WritesReplaceTheFileWholeOnClose)
{
    File never;
    // A File that was never opened takes every call and answers 0.
    EXPECT_EQ(never.Close(), 0);
    EXPECT_EQ(never.Write("x", 1), 0);
    EXPECT_EQ(never.GetSize(), 0);

    {
        File file;
        ASSERT_TRUE(file.Open("save.dat", "w"));
        EXPECT_EQ(file.Write("hello ", 6), 6);
        EXPECT_EQ(file.Write("world", 5), 5);
        // Nothing reaches the disk before the file is closed.
        EXPECT_FALSE(File::ReadWritableFile("save.dat"));
    } // the destructor closes
    EXPECT_EQ(File::ReadWritableFile("save.dat"), "hello world");

    File reader;
    ASSERT_TRUE(reader.Open("save.dat", "rb"));
    char buffer[5];
    // Offset 6 skips "hello " and lands on "world".
    EXPECT_EQ(reader.ReadAt(6, buffer, 5), 5);
    EXPECT_EQ(std::string(buffer, 5), "world");
    EXPECT_EQ(reader.GetSize(), 11);
    EXPECT_EQ(reader.Write("x", 1), 0); // opened for reading only
    EXPECT_EQ(reader.Close(), 0);

    File appender;
    ASSERT_TRUE(appender.Open("save.dat", "a"));
    appender.WriteAt(0, "!", 1); // appending always writes at the end
    EXPECT_EQ(appender.Close(), 0);
    EXPECT_EQ(File::ReadWritableFile("save.dat"), "hello world!");
}

TEST_F(FileTest, AFailedWriteKeepsTheOldFileAndSaysSo)
{
    ASSERT_TRUE(File::WriteWritableFile("table.json", "old"));
    // Where the new copy would be written beside it, something is in the way.
    std::filesystem::create_directories(root_ / "rw" / "table.json.new");
    EXPECT_FALSE(File::WriteWritableFile("table.json", "new"));
    File file;
    ASSERT_TRUE(file.Open("table.json", "w"));
    file.Write("new", 3);
    // The failure is reported by Close, since that is when the new content goes to disk. The old
    // file stays whole.
    EXPECT_EQ(file.Close(), EOF);
    EXPECT_EQ(File::ReadWritableFile("table.json"), "old");
}

TEST_F(FileTest, NamesStayInsideTheirFolders)
{
    // The file really exists, so the refusal below comes from the path and not from a missing
    // file.
    std::ofstream(root_ / "outside.txt") << "secret";
    std::ofstream(root_ / "res" / "Json" / "a.json") << "{}";
    File file;
    EXPECT_FALSE(file.Open("../outside.txt", "r"));
    EXPECT_FALSE(file.Open("/etc/passwd", "r"));
    EXPECT_FALSE(file.Open("../evil.txt", "w"));
    EXPECT_FALSE(file.Open("missing.txt", "r"));
    EXPECT_FALSE(File::ReadResourceFile("../outside.txt"));
    EXPECT_EQ(File::ReadResourceFile("Json/a.json"), "{}");
    // The same name exists among the resources, but reading from the writable folder does not fall
    // back to them.
    EXPECT_FALSE(File::ReadWritableFile("Json/a.json"));
}
