/*
 * Runs the server as a child process and lets a test read its output, wait for its end or kill it.
 * The constructor starts the child with one pipe for each output; readLine can then follow a
 * running server, and finish or killHard ends the story and reaps the child. The destructor kills
 * a child that is still running, so that none outlives its test.
 */
#pragma once

#include <csignal>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace servertest
{

// kelvadore-server, started beside the test program, with its output in pipes.
class ServerProgram
{
public:
    explicit ServerProgram(const std::vector<std::string>& arguments)
    {
        // Found through the test binary's own path, so the working directory does not matter.
        const std::string program =
            (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "kelvadore-server").string();
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        // argv points into the strings of words, so words must be complete before the first
        // pointer is taken and must live until the spawn.
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);

        int out[2], err[2];
        if (pipe(out) != 0 || pipe(err) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, err[0]);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to give up its write ends, or reads would never see the end of the output
        // after the child exits.
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }

    ~ServerProgram()
    {
        // pid_ is positive only while there is a child to reap; passing -1 to kill would address
        // every process that the test may signal.
        if (pid_ > 0)
        {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
        close(err_);
    }

    // The next line of standard output, without its end; nothing once the program has closed it.
    std::optional<std::string> readLine()
    {
        std::string line;
        char c = 0;
        // One byte at a time, so that nothing after the line end is taken away from later reads. A
        // last line without a line end is dropped.
        while (read(out_, &c, 1) == 1)
        {
            if (c == '\n')
                return line;
            line += c;
        }
        return std::nullopt;
    }

    // Waits for the end: the exit status, with both outputs read whole.
    int finish(std::string& out, std::string& err)
    {
        // These reads last until the child closes its outputs, so a server that keeps running
        // keeps the caller here.
        out = readAll(out_);
        err = readAll(err_);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        // A death by signal is reported as a shell does it: SIGKILL, number 9, gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    void killHard()
    {
        // SIGKILL cannot be caught, so the server gets no chance to shut down in order.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    static std::string readAll(int fd)
    {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        return text;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
};

} // namespace servertest
