// A data folder that cannot be written, because it is read-only or the disk is full: every file there keeps its
// old contents, and what the game cannot go on without says so in one line.

#include "Classes/Bridge/GuestKey.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/State/Reply.h"
#include "Engine/Log.h"
#include "Server/LocalServer.h"
#include "StateFixture.h"

#include <SQLiteCpp/Database.h>
#include <csignal>
#include <fstream>
#include <httplib.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>

using namespace statetest;

namespace
{

enum class Trouble
{
    ReadOnly,
    Full,
};

// The calling thread's effective capabilities, and the threads that it starts from now on: a test run as root
// must give up overriding file permissions, or a folder without write permission would be written all the same.
class Capabilities
{
public:
    Capabilities()
    {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        syscall(SYS_capget, &header_, saved_);
    }
    void dropFileOverrides()
    {
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        syscall(SYS_capset, &header_, lowered);
    }
    void restore() { syscall(SYS_capset, &header_, saved_); }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
};

// While it lives, the folder cannot be written: its permissions say so, or no file may grow by a byte.
class Unwritable
{
public:
    Unwritable(Trouble trouble, std::filesystem::path folder) : trouble_(trouble), folder_(std::move(folder))
    {
        if (trouble_ == Trouble::ReadOnly)
        {
            ::chmod(folder_.c_str(), 0555);
            capabilities_.dropFileOverrides();
        }
        else
        {
            ::getrlimit(RLIMIT_FSIZE, &saved_);
            const rlimit none{0, saved_.rlim_max};
            ::setrlimit(RLIMIT_FSIZE, &none);
            // A write past the limit then fails as on a full disk, instead of ending the process.
            previous_ = ::signal(SIGXFSZ, SIG_IGN);
        }
    }
    ~Unwritable()
    {
        if (trouble_ == Trouble::ReadOnly)
        {
            capabilities_.restore();
            ::chmod(folder_.c_str(), 0755);
        }
        else
        {
            ::setrlimit(RLIMIT_FSIZE, &saved_);
            ::signal(SIGXFSZ, previous_);
        }
    }

private:
    Trouble trouble_;
    std::filesystem::path folder_;
    Capabilities capabilities_;
    rlimit saved_{};
    sighandler_t previous_ = SIG_DFL;
};

const char* nameOf(Trouble trouble)
{
    return trouble == Trouble::ReadOnly ? "read-only" : "full";
}

class DataFolderTest : public StateTest
{
protected:
    // Every file in the folder with its contents, leftovers included; the server's database is checked by what it
    // holds, since opening it may tidy its log.
    std::map<std::string, std::string> files()
    {
        std::map<std::string, std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(writable()))
            if (entry.is_regular_file() && !entry.path().filename().string().starts_with("server.db"))
                found[std::filesystem::relative(entry.path(), writable()).string()] = readFile(entry.path());
        return found;
    }
};

int post(const std::string& address, const std::string& path, const std::string& body)
{
    httplib::Client client("http://" + address);
    const auto response = client.Post(path, body, "application/x-www-form-urlencoded");
    if (!response)
        return -1;
    const Reply reply = Reply::fromText(response->body, true);
    return reply.result();
}

std::string loginBody(const std::string& guest)
{
    return "userid=EMPTY&useridx=-1&guestid=" + guest +
           "&key=%1F%17%0A%0E%03&usertype=1&verm=3&vern=0&verb=1&app2=1&pushkey=p&pushenabled=1";
}

} // namespace

TEST_F(DataFolderTest, TheOldFilesAreKeptAndTheGameSaysWhatItCannotKeep)
{
    const std::filesystem::path resources = KELVADORE_TEST_RESOURCES;
    for (const Trouble trouble : {Trouble::ReadOnly, Trouble::Full})
    {
        SCOPED_TRACE(nameOf(trouble));
        std::filesystem::remove_all(writable());
        std::filesystem::create_directories(writable());
        // What a player who has played for a while has in the folder.
        UserData& user = this->user();
        user.launch_total = 4;
        ASSERT_TRUE(user.SaveUserData(false));
        ASSERT_TRUE(kelvadore::SoundManager::sharedManager().Save());
        const std::string key = kelvadore::KeptGuestKey(writable());
        {
            kvs::LocalServer server;
            ASSERT_EQ(server.start(writable(), resources), "");
            ASSERT_EQ(post(server.address(), "/userinfo_v2.php", loginBody("old-player")), 100);
        }
        const auto before = files();

        std::vector<std::string> errors;
        ke::setLogSink(
            [&](ke::LogLevel level, std::string_view, std::string_view line)
            {
                if (level == ke::LogLevel::Error)
                    errors.emplace_back(line);
            });
        {
            const Unwritable unwritable(trouble, writable());
            user.launch_total = 9;
            kelvadore::SoundManager::sharedManager().SetVibration(
                !kelvadore::SoundManager::sharedManager().IsVibrationOn());
            EXPECT_FALSE(user.SaveUserData(false));
            EXPECT_FALSE(kelvadore::SoundManager::sharedManager().Save());
            EXPECT_EQ(kelvadore::KeptGuestKey(writable()), key);

            std::string problem;
            kelvadore::KeptGuestKey(writable() / "fresh", &problem);
            EXPECT_NE(problem.find("the guest key cannot be kept in " + (writable() / "fresh").string() + ": "),
                      std::string::npos)
                << problem;

            // The game's own server either cannot start, and says why, or refuses what it cannot keep.
            kvs::LocalServer server;
            const std::string failed = server.start(writable(), resources);
            if (failed.empty())
                EXPECT_NE(post(server.address(), "/userinfo_v2.php", loginBody("new-player")), 100);
            else
                EXPECT_NE(failed.find("server.db"), std::string::npos) << failed;
            EXPECT_TRUE(trouble == Trouble::Full || !failed.empty());
        }
        ke::setLogSink(nullptr);
        ASSERT_GE(errors.size(), 2u);
        for (const std::string& line : {errors[0], errors[1]})
            EXPECT_NE(line.find(trouble == Trouble::ReadOnly ? "Permission denied" : "File too large"),
                      std::string::npos)
                << line;

        // Nothing was lost or left half written, and the server's file is whole.
        EXPECT_EQ(files(), before);
        SQLite::Database db((writable() / "server.db").string(), SQLite::OPEN_READONLY);
        EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
        EXPECT_EQ(db.execAndGet("SELECT count(*) FROM players WHERE guest_key = 'old-player'").getInt(), 1);
        EXPECT_EQ(db.execAndGet("SELECT count(*) FROM players WHERE guest_key = 'new-player'").getInt(), 0);
        EXPECT_TRUE(user.LoadUserData());
        EXPECT_EQ(user.launch_total, 5);
    }
}

// The key file is the player: what an editor or another system did to it must not make the game forget who it is.
TEST_F(DataFolderTest, AKeyFileIsReadAsTheServerKnowsItAndAnUnreadableOneIsKeptAside)
{
    const std::string key = "0123456789abcdef0123456789abcdef";
    const std::filesystem::path file = writable() / kelvadore::kGuestKeyFile;
    const auto write = [&](const std::string& text) { std::ofstream(file, std::ios::binary) << text; };
    const auto read = [](const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const std::string& held :
         std::vector<std::string>{key + "\n", key, key + "\r\n", "\xEF\xBB\xBF" + key + "\n",
                                  "0123456789ABCDEF0123456789abcdef\n", "  \t" + key + " \n\n"})
    {
        SCOPED_TRACE(held);
        write(held);
        EXPECT_EQ(kelvadore::KeptGuestKey(writable()), key);
        EXPECT_EQ(read(file), held);
    }

    std::vector<std::string> errors;
    ke::setLogSink(
        [&](ke::LogLevel level, std::string_view, std::string_view line)
        {
            if (level == ke::LogLevel::Error)
                errors.emplace_back(line);
        });
    const std::string damaged[] = {"", "0123456789abcdef0123456789abcde\n", key + "0\n",
                                   "0123456789abcdef 0123456789abcdef", "zz23456789abcdef0123456789abcdef"};
    for (std::size_t i = 0; i < std::size(damaged); ++i)
    {
        SCOPED_TRACE(damaged[i]);
        write(damaged[i]);
        const std::string fresh = kelvadore::KeptGuestKey(writable());
        EXPECT_EQ(fresh.size(), 32u);
        EXPECT_EQ(read(file), fresh + "\n");
        // Each start keeps what it found beside the earlier ones.
        std::filesystem::path aside = file;
        aside += i == 0 ? ".unreadable" : ".unreadable." + std::to_string(i + 1);
        EXPECT_EQ(read(aside), damaged[i]);
        ASSERT_EQ(errors.size(), i + 1);
        EXPECT_NE(errors.back().find(aside.string()), std::string::npos) << errors.back();
    }
    ke::setLogSink(nullptr);
}
