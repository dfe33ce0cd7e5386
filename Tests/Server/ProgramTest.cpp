/*
 * Starts the real server program with different command lines and checks its exit status and what
 * it prints. Each run goes through the helper below, which waits for the program to end, while the
 * fixture's own server keeps running and holds its port.
 */
#include "Tests/Server/Program.h"
#include "Tests/Server/ServerFixture.h"

#include <algorithm>

using namespace servertest;

namespace
{

struct Outcome
{
    int status = 0;
    std::string out;
    std::string err;
};

// Only for arguments that make the program end by itself: with a good command line it would go on
// serving and this would not return.
Outcome run(const std::vector<std::string>& arguments)
{
    ServerProgram program(arguments);
    Outcome outcome;
    outcome.status = program.finish(outcome.out, outcome.err);
    return outcome;
}

} // namespace

using ServerProgramTest = ServerFixture;

TEST_F(ServerProgramTest, HelpAndEveryRefusalToStartInOneLine)
{
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--listen"), std::string::npos);
    EXPECT_NE(help.out.find("--database"), std::string::npos);

    const std::string database = (folder_ / "other.db").string();
    const std::string baseData = settings_.baseData.string();
    std::filesystem::create_directories(folder_ / "a-folder");
    // A file of plain letters lacks the header that SQLite expects, so it exists and can be read
    // but is no database.
    write("garbage.db", std::string(4096, 'z'));
    struct Case
    {
        std::vector<std::string> arguments;
        std::string says;
    };
    // Each row has one thing wrong. 70000 is above the highest port, 65535, and port 0 lets the
    // system pick a free one, so the last rows cannot fail because of the port.
    const Case cases[] = {
        {{"--frobnicate", "--database", database}, "frobnicate"},
        {{"--listen", "127.0.0.1"}, "--database"},
        {{"--listen", "nowhere", "--database", database}, "HOST:PORT"},
        {{"--listen", "127.0.0.1:70000", "--database", database}, "HOST:PORT"},
        // The fixture's own server holds this port.
        {{"--listen", "127.0.0.1:" + std::to_string(port_), "--database", database, "--base-data", baseData}, "in use"},
        {{"--listen", "127.0.0.1:0", "--database", (folder_ / "a-folder").string(), "--base-data", baseData},
         "cannot use the database"},
        {{"--listen", "127.0.0.1:0", "--database", (folder_ / "garbage.db").string(), "--base-data", baseData},
         "cannot use the database"},
        {{"--listen", "127.0.0.1:0", "--database", database, "--base-data", (folder_ / "none").string()},
         "cannot read the base data"},
    };
    for (const Case& c : cases)
    {
        const Outcome outcome = run(c.arguments);
        EXPECT_NE(outcome.status, 0) << c.arguments.front();
        // Exactly one line end means that the reason is given in a single line, with no usage text
        // or trace around it.
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    }
}
