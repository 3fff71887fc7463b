/*
 * Runs the command-line tool on a pseudo-terminal of its own so that its password prompt turns
 * terminal echo off, then ends the prompt in several ways and checks that echo is back on
 * afterwards. PromptOnTerminal owns the two ends of the pseudo-terminal and the child process: the
 * constructor starts the tool, waitForSilentPrompt must come before any typing, type sends
 * keystrokes as if from a keyboard, and waitForEnd reaps the child. The destructor kills a child
 * that is still running and closes both ends.
 */
#include "support/TestDictionary.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace tessaly;

namespace {

// The tool on a terminal of its own, asking for the administrator password.
class PromptOnTerminal {
public:
    explicit PromptOnTerminal(const QString& dataDir)
    {
        // On failure child_ stays -1, so started() reports false and the test stops there.
        if (openpty(&master_, &terminal_, nullptr, nullptr, nullptr) != 0)
            return;
        const QByteArray folder = QFile::encodeName(dataDir);
        child_ = fork();
        if (child_ == 0) {
            // No core file from the cases that end on SIGQUIT.
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            setsid();
            ioctl(terminal_, TIOCSCTTY, 0);
            dup2(terminal_, STDIN_FILENO);
            dup2(terminal_, STDOUT_FILENO);
            dup2(terminal_, STDERR_FILENO);
            execl(TESSALY_CLI_PATH, "tessaly-cli", "--data-dir", folder.constData(), "import-sound",
                  static_cast<char*>(nullptr));
            // _exit skips the exit handlers copied from the test process if the exec fails.
            _exit(127);
        }
    }

    ~PromptOnTerminal()
    {
        // waitpid with WNOHANG returns 0 only while the child runs; after waitForEnd has reaped
        // it, nothing is killed.
        if (child_ > 0 && waitpid(child_, nullptr, WNOHANG) == 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        if (master_ >= 0)
            close(master_);
        if (terminal_ >= 0)
            close(terminal_);
    }

    bool started() const { return child_ > 0; }
    pid_t child() const { return child_; }

    bool echoes() const
    {
        termios settings{};
        // The settings are read from the terminal end, which is the tool's input, so a change made
        // by the tool is seen here.
        return tcgetattr(terminal_, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
    }

    // Waits (reading what the tool prints) until it has turned echo off.
    bool waitForSilentPrompt()
    {
        QElapsedTimer timer;
        timer.start();
        // Polls for up to 20 seconds in 20 ms steps, discarding output so the tool is never
        // blocked writing its prompt; a failed read after poll means the terminal closed before
        // echo went off.
        while (timer.elapsed() < 20000) {
            pollfd output{master_, POLLIN, 0};
            char buffer[256];
            if (poll(&output, 1, 20) > 0 && read(master_, buffer, sizeof buffer) <= 0)
                return false;
            if (!echoes())
                return true;
        }
        return false;
    }

    void type(const QByteArray& keys) const { ASSERT_EQ(write(master_, keys.constData(), keys.size()), keys.size()); }

    // The child's wait status once it has ended.
    int waitForEnd()
    {
        int status = 0;
        // Keep the terminal drained so the tool never blocks on writing to it.
        while (waitpid(child_, &status, WNOHANG) == 0) {
            pollfd output{master_, POLLIN, 0};
            char buffer[256];
            if (poll(&output, 1, 20) > 0)
                (void)!read(master_, buffer, sizeof buffer);
        }
        return status;
    }

private:
    int master_ = -1;
    int terminal_ = -1;
    pid_t child_ = -1;
};

TEST(PasswordPrompt, TerminalEchoesAgainHoweverThePromptEnds)
{
    struct Case {
        const char* name;
        std::function<void(PromptOnTerminal&)> end;
        bool signalled;
        int signalOrCode;
    };
    // The keystrokes are the terminal's control characters for interrupt, quit and end of input;
    // the last two cases must exit with code 1 rather than die by a signal.
    const Case cases[] = {
        {"Ctrl-C", [](PromptOnTerminal& prompt) { prompt.type("\x03"); }, true, SIGINT},
        {"Ctrl-\\", [](PromptOnTerminal& prompt) { prompt.type("\x1c"); }, true, SIGQUIT},
        {"terminated", [](PromptOnTerminal& prompt) { kill(prompt.child(), SIGTERM); }, true, SIGTERM},
        {"hung up", [](PromptOnTerminal& prompt) { kill(prompt.child(), SIGHUP); }, true, SIGHUP},
        {"a wrong password", [](PromptOnTerminal& prompt) { prompt.type("wrong\n"); }, false, 1},
        {"end of input", [](PromptOnTerminal& prompt) { prompt.type("\x04"); }, false, 1},
    };
    // One dictionary serves all cases; each case starts a fresh process.
    test::TestDictionary dictionary(DatabaseKind::Local);
    for (const Case& c : cases) {
        PromptOnTerminal prompt(dictionary.folder());
        ASSERT_TRUE(prompt.started()) << c.name;
        ASSERT_TRUE(prompt.waitForSilentPrompt()) << c.name;
        c.end(prompt);
        const int status = prompt.waitForEnd();
        if (c.signalled) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signalOrCode) << c.name << " " << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.signalOrCode) << c.name << " " << status;
        }
        // Echo is checked after the tool has ended, through the terminal end this object still
        // holds open.
        EXPECT_TRUE(prompt.echoes()) << c.name;
    }
}

} // namespace
