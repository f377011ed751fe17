/*
 * Tests command-line splitting, program launch through ShellExecute, process handles and threads
 * of the platform layer. The fixture mounts a fresh work folder as C:\Work, where Script writes
 * executable shell scripts under Windows-style names. Request builds an open request that keeps
 * the process, so its handle can be waited on, ended and closed. The program tests check the
 * arguments, working folder and standard input as each script records them, and that ending a
 * program also ends the processes it started. The thread tests run routines with BeginThreadEx,
 * wait on them with or without a bound and read their exit codes.
 */
#include "PlatformTestFolder.h"

#include "platform/Processes.h"
#include "platform/Shell.h"
#include "platform/Threads.h"

#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::WaitResult;
using platformtest::PlatformTest;
namespace control = platform::control;
using Clock = std::chrono::steady_clock;

TEST(CommandLine, SplitsByTheWindowsRules)
{
    struct Case {
        const char* text;
        std::vector<std::string> arguments;
    };
    // Quotes group text and are dropped, and a doubled quote inside quotes gives one literal
    // quote. Backslashes are literal unless a quote follows: 2n backslashes and a quote give n
    // backslashes and a quoting quote, while 2n+1 give n backslashes and a literal quote. So a,
    // two backslashes, a quote, then b c and a closing quote yield the single argument a\b c. An
    // unterminated quote runs to the end of the text.
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"-D 300 -bg Transparent -o \"../../Sorvane.png\" \"../../Sorvane.dvi\"",
         {"-D", "300", "-bg", "Transparent", "-o", "../../Sorvane.png", "../../Sorvane.dvi"}},
        {"-no-shell-escape -halt-on-error -output-directory=\"../../\" Sorvane.tex",
         {"-no-shell-escape", "-halt-on-error", "-output-directory=../../", "Sorvane.tex"}},
        {"\"a b\" c", {"a b", "c"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"\"\" x", {"", "x"}},
        {"\"a \"\"quoted\"\" word\"", {"a \"quoted\" word"}},
        {"a\\\\b c\\d", {"a\\\\b", "c\\d"}},  // backslashes without a quote stay
        {"a\\\"b", {"a\"b"}},                 // 1 backslash + quote: a literal quote
        {"a\\\\\"b c\"", {"a\\b c"}},         // 2 backslashes + quote: one, then quoting
        {"a\\\\\\\"b", {"a\\\"b"}},           // 3 backslashes + quote
        {"\"C:\\Program Files\\\\\" next", {"C:\\Program Files\\", "next"}},
        {"\"unterminated text", {"unterminated text"}},
        // Shell characters mean nothing here.
        {"$(touch x) `id` ; | & > <", {"$(touch", "x)", "`id`", ";", "|", "&", ">", "<"}},
    };
    for (const Case& c : cases) {
        // Streaming the text names the failing case.
        EXPECT_EQ(platform::SplitCommandLine(c.text), c.arguments) << c.text;
    }
}

class ProcessesTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        work_ = Folder("work");
        ASSERT_TRUE(control::MountFolder("C:\\Work", work_));
    }

    // An executable shell script under the work folder.
    void Script(const std::string& name, const std::string& body)
    {
        // The shebang line and mode 0755 let the file run directly as a program.
        WriteLocal(work_ / name, "#!/bin/sh\n" + body);
        ::chmod((work_ / name).c_str(), 0755);
    }

    static platform::ShellExecuteRequest Request(const std::string& file,
                                                 const std::string& parameters = "",
                                                 const std::string& folder = "C:\\Work")
    {
        platform::ShellExecuteRequest request;
        request.verb = "open";
        request.file = file;
        request.parameters = parameters;
        request.directory = folder;
        request.show = platform::kShowHidden;
        // Without keepProcess, the result carries no process handle.
        request.keepProcess = true;
        return request;
    }

    // Whether a process of this id still exists (a zombie counts as gone), within a bound.
    static bool GoneWithin(pid_t pid, std::chrono::milliseconds bound)
    {
        const Clock::time_point end = Clock::now() + bound;
        do {
            // The stat line has the form "<pid> (<name>) <state> ...", so ") Z " finds a zombie; a
            // file that cannot be read gives an empty string, which means the process is gone.
            const std::string state = ReadLocal("/proc/" + std::to_string(pid) + "/stat");
            if (state.empty() || state.find(") Z ") != std::string::npos) return true;
            // Polls every 5 ms until the bound has passed, checking at least once.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (Clock::now() < end);
        return false;
    }

    std::filesystem::path work_;
};

TEST_F(ProcessesTest, AProgramRunsWithItsArgumentsInItsFolderWithoutAShell)
{
    Script("echo.exe",
           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt\n"
           "pwd > folder.txt\n"
           "cat > stdin.txt\n"
           "exit 3\n");
    std::filesystem::create_directories(work_ / "sub");
    const platform::ShellExecuteResult result = platform::ShellExecute(
        Request("C:\\Work\\echo.exe", "one \"two words\" $(touch pwned) ;x", "C:\\Work\\sub"));
    ASSERT_TRUE(result.started);
    ASSERT_NE(result.process, nullptr);
    EXPECT_EQ(platform::WaitForProcess(result.process, 5000), WaitResult::Ended);
    EXPECT_EQ(platform::GetProcessExitCode(result.process), 3u);
    EXPECT_TRUE(platform::CloseProcess(result.process));

    EXPECT_EQ(ReadLocal(work_ / "sub" / "args.txt"), "one\ntwo words\n$(touch\npwned)\n;x\n");
    EXPECT_EQ(ReadLocal(work_ / "sub" / "folder.txt"),
              std::filesystem::canonical(work_ / "sub").string() + "\n");
    EXPECT_EQ(ReadLocal(work_ / "sub" / "stdin.txt"), "");  // the null device
    EXPECT_FALSE(std::filesystem::exists(work_ / "sub" / "pwned"));
    ASSERT_EQ(control::ShellRequests().size(), 1u);
    EXPECT_TRUE(control::ShellRequests()[0].started);
}

TEST_F(ProcessesTest, RequestsThatNameNoProgramOfThisMachineAreOnlyRecorded)
{
    WriteLocal(work_ / "plain.txt", "#!/bin/sh\ntouch ran\n");  // not executable
    Script("run.exe", "touch ran\n");
    struct Case {
        const char* name;
        platform::ShellExecuteRequest request;
        bool started;
    };
    platform::ShellExecuteRequest unkept = Request("C:\\Work\\run.exe");
    unkept.keepProcess = false;
    // Only a missing working folder makes started false. Every other request is recorded as
    // started but runs nothing, so no process comes back and no ran file appears.
    const Case cases[] = {
        {"a program name of the system", Request("explorer"), true},
        {"an unmounted path", Request("D:\\tools\\run.exe"), true},
        {"a file that is not executable", Request("C:\\Work\\plain.txt"), true},
        {"a folder", Request("C:\\Work"), true},
        {"no process asked for", unkept, true},
        {"a working folder that does not exist", Request("C:\\Work\\run.exe", "", "C:\\Nope"),
         false},
    };
    for (const Case& c : cases) {
        const platform::ShellExecuteResult result = platform::ShellExecute(c.request);
        EXPECT_EQ(result.started, c.started) << c.name;
        EXPECT_EQ(result.process, nullptr) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(work_ / "ran"));
    // Every request is recorded, the failed one included.
    EXPECT_EQ(control::ShellRequests().size(), std::size(cases));
}

TEST_F(ProcessesTest, EndingAProgramEndsItsWholeGroup)
{
    // The script puts a sleep in the background, writes that process's id to child.txt, then
    // sleeps itself, so the program has a child of its own.
    Script("slow.exe", "sleep 30 &\necho $! > child.txt\nsleep 30\n");
    const platform::ShellExecuteResult result =
        platform::ShellExecute(Request("C:\\Work\\slow.exe"));
    ASSERT_NE(result.process, nullptr);
    // The script sleeps for 30 s, so a 100 ms wait times out and no exit code exists yet.
    EXPECT_EQ(platform::WaitForProcess(result.process, 100), WaitResult::TimedOut);
    EXPECT_EQ(platform::GetProcessExitCode(result.process), std::nullopt);
    // Waits up to 200 × 5 ms, one second, for the child's id to be written.
    for (int i = 0; i < 200 && ReadLocal(work_ / "child.txt").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const pid_t child = std::stoi(ReadLocal(work_ / "child.txt"));

    const Clock::time_point start = Clock::now();
    // The given code 7 becomes the exit code, and the group ends within 2 s, far short of the 30 s
    // sleeps.
    EXPECT_TRUE(platform::TerminateProcess(result.process, 7));
    EXPECT_EQ(platform::WaitForProcess(result.process, 5000), WaitResult::Ended);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(platform::GetProcessExitCode(result.process), 7u);
    EXPECT_FALSE(platform::TerminateProcess(result.process, 1));  // ended already
    // The background child has ended too, or is a zombie, which GoneWithin counts as gone.
    EXPECT_TRUE(GoneWithin(child, std::chrono::seconds(2)));
    EXPECT_TRUE(platform::CloseProcess(result.process));
}

TEST_F(ProcessesTest, AWaitOnOneThreadEndsWhenAnotherEndsTheProgram)
{
    Script("slow.exe", "sleep 30\n");
    const platform::ProcessHandle process =
        platform::ShellExecute(Request("C:\\Work\\slow.exe")).process;
    ASSERT_NE(process, nullptr);
    // Starts at Failed so that only a real return of the wait changes it.
    WaitResult waited = WaitResult::Failed;
    std::thread waiter([&] { waited = platform::WaitForProcess(process, 10000); });
    // Gives the waiter time to enter its 10 s wait before the program is ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const Clock::time_point start = Clock::now();
    platform::TerminateProcess(process, 1);
    waiter.join();
    EXPECT_EQ(waited, WaitResult::Ended);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    platform::CloseProcess(process);
}

TEST_F(ProcessesTest, InvalidHandlesFailCleanly)
{
    Script("quick.exe", "exit 0\n");
    const platform::ProcessHandle process =
        platform::ShellExecute(Request("C:\\Work\\quick.exe")).process;
    ASSERT_NE(process, nullptr);
    EXPECT_TRUE(platform::CloseProcess(process));
    // A closed handle, a null handle and a made-up address all fail the same way for each call.
    for (platform::ProcessHandle handle : {process, static_cast<platform::ProcessHandle>(nullptr),
                                           reinterpret_cast<platform::ProcessHandle>(0x1234)}) {
        EXPECT_EQ(platform::WaitForProcess(handle, 0), WaitResult::Failed);
        EXPECT_FALSE(platform::TerminateProcess(handle, 1));
        EXPECT_EQ(platform::GetProcessExitCode(handle), std::nullopt);
        EXPECT_FALSE(platform::CloseProcess(handle));
    }
}

// ---- Threads

unsigned Twice(void* argument) { return 2 * *static_cast<unsigned*>(argument); }

// The mutex guards open and finished; the condition variable wakes the routine once open is set.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    bool finished = false;
};

// Blocks until the gate opens, marks itself finished and returns 5.
unsigned WaitAtGate(void* argument)
{
    auto* gate = static_cast<Gate*>(argument);
    std::unique_lock lock(gate->mutex);
    gate->opened.wait(lock, [&] { return gate->open; });
    gate->finished = true;
    return 5;
}

TEST(Threads, ARoutineRunsOnItsArgumentAndItsResultIsKept)
{
    unsigned value = 21;
    const platform::ThreadHandle thread = platform::BeginThreadEx(&Twice, &value);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(platform::WaitForThread(thread, platform::kWaitInfinite), WaitResult::Ended);
    EXPECT_EQ(platform::GetThreadExitCode(thread), 42u);
    EXPECT_TRUE(platform::CloseThread(thread));
    // A handle closes once; after that, wait and exit-code calls treat it as invalid.
    EXPECT_FALSE(platform::CloseThread(thread));
    EXPECT_EQ(platform::WaitForThread(thread, 0), WaitResult::Failed);
    EXPECT_EQ(platform::GetThreadExitCode(thread), std::nullopt);
    // A null routine starts no thread.
    EXPECT_EQ(platform::BeginThreadEx(nullptr, &value), nullptr);
}

TEST(Threads, AWaitIsBoundedAndAClosedRunningThreadGoesOnToItsEnd)
{
    Gate gate;
    const platform::ThreadHandle thread = platform::BeginThreadEx(&WaitAtGate, &gate);
    ASSERT_NE(thread, nullptr);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(platform::WaitForThread(thread, 50), WaitResult::TimedOut);
    // The bounded wait lasts at least its 50 ms before giving up.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_EQ(platform::GetThreadExitCode(thread), std::nullopt);
    EXPECT_TRUE(platform::CloseThread(thread));  // detached while it waits at the gate
    {
        std::lock_guard lock(gate.mutex);
        gate.open = true;
    }
    // The closed thread still runs, so opening the gate lets it finish.
    gate.opened.notify_all();
    // Polls up to 500 × 2 ms, one second, reading finished under the mutex each time.
    for (int i = 0; i < 500; ++i) {
        {
            std::lock_guard lock(gate.mutex);
            if (gate.finished) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::lock_guard lock(gate.mutex);
    EXPECT_TRUE(gate.finished);
}

}  // namespace
