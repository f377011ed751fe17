/*
 * Tests the simulated machine state of the platform layer: environment, clocks, per-thread COM
 * counts, message boxes, shell requests and libraries, plus the reset that puts them all back to
 * defaults. Each test starts from a reset through the PlatformTest fixture. Control calls set or
 * read the state, while platform calls are the ones the program itself makes. Message boxes and
 * shell requests are recorded, not shown or run, and are answered by defaults or by queued
 * answers. Libraries are registered by name with a table of functions and counted by loads.
 */
#include "PlatformTestFolder.h"

#include "platform/Clock.h"
#include "platform/Com.h"
#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/Libraries.h"
#include "platform/Memory.h"
#include "platform/MessageBox.h"
#include "platform/Modules.h"
#include "platform/Shell.h"
#include "platform/Windows.h"

#include <chrono>
#include <thread>

namespace {

using platformtest::PlatformTest;
namespace control = platform::control;

class StateTest : public PlatformTest {};

TEST_F(StateTest, EnvironmentStartsEmptyAndIgnoresNameCase)
{
    // The environment starts empty, without the machine's variables.
    EXPECT_FALSE(platform::GetEnvironmentVariable("APPDATA").has_value());
    EXPECT_FALSE(platform::GetEnvironmentVariable("PATH").has_value());  // not the machine's
    EXPECT_TRUE(platform::SetEnvironmentVariable("APPDATA", "C:\\Users\\u\\AppData\\Roaming"));
    // Names match regardless of case: set as APPDATA, read as AppData.
    EXPECT_EQ(platform::GetEnvironmentVariable("AppData"), "C:\\Users\\u\\AppData\\Roaming");
    // An empty value is kept as a value and differs from an absent variable.
    EXPECT_TRUE(platform::SetEnvironmentVariable("appdata", ""));
    EXPECT_EQ(platform::GetEnvironmentVariable("APPDATA"), "");
    // Setting the name under another spelling replaced the entry rather than adding one.
    EXPECT_EQ(control::EnvironmentVariables(),
              (std::map<std::string, std::string>{{"appdata", ""}}));
    // An empty name and a name containing "=" are refused.
    EXPECT_FALSE(platform::SetEnvironmentVariable("", "x"));
    EXPECT_FALSE(platform::SetEnvironmentVariable("A=B", "x"));
    EXPECT_TRUE(platform::RemoveEnvironmentVariable("APPDATA"));
    // A second removal finds nothing and fails.
    EXPECT_FALSE(platform::RemoveEnvironmentVariable("APPDATA"));
    EXPECT_FALSE(platform::GetEnvironmentVariable("APPDATA").has_value());
}

TEST_F(StateTest, ClocksAreSimulatedUntilAdvancedOrSwitched)
{
    const std::int64_t start = platform::GetSystemTimeTicks();
    const std::uint64_t steady = platform::GetSteadyMilliseconds();
    EXPECT_EQ(start, 133485408000000000);
    EXPECT_EQ(steady, 1000000u);
    EXPECT_EQ(platform::GetSystemTimeTicks(), start);  // does not move by itself

    // Advancing by 250 ms moves both clocks: the system clock by 250 × 10,000 = 2,500,000 ticks of
    // 100 ns, and the steady clock by 250.
    control::AdvanceClock(250);
    EXPECT_EQ(platform::GetSystemTimeTicks() - start, 2500000);
    EXPECT_EQ(platform::GetSteadyMilliseconds() - steady, 250u);

    // Each clock can also be set directly.
    control::SetSystemTimeTicks(42);
    control::SetSteadyMilliseconds(7);
    EXPECT_EQ(platform::GetSystemTimeTicks(), 42);
    EXPECT_EQ(platform::GetSteadyMilliseconds(), 7u);

    // The real clocks read this machine's: each reading lies between the machine's clock read
    // just before and just after it, in 100-ns ticks since 1601 and in milliseconds.
    control::UseRealClock(true);
    // Adds the fixed count of 100-ns ticks that turns a time since 1970 into one since 1601.
    const auto ticksNow = [] {
        const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
        return 116444736000000000 +
               std::chrono::duration_cast<std::chrono::nanoseconds>(since1970).count() / 100;
    };
    const auto millisecondsNow = [] {
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    };
    // The machine's clocks are read just before and just after the platform's, so a correct
    // platform reading must lie between the two.
    const std::int64_t ticksBefore = ticksNow();
    const std::uint64_t millisecondsBefore = millisecondsNow();
    const std::int64_t real = platform::GetSystemTimeTicks();
    const std::uint64_t realSteady = platform::GetSteadyMilliseconds();
    const std::int64_t ticksAfter = ticksNow();
    const std::uint64_t millisecondsAfter = millisecondsNow();
    EXPECT_GT(real, start);  // any date after 2024
    EXPECT_GE(real, ticksBefore);
    EXPECT_LE(real, ticksAfter);
    EXPECT_GE(realSteady, millisecondsBefore);
    EXPECT_LE(realSteady, millisecondsAfter);
    // Back on the simulated clocks, the value set earlier is unchanged, since the real-clock
    // period did not advance them.
    control::UseRealClock(false);
    EXPECT_EQ(platform::GetSystemTimeTicks(), 42);
}

TEST_F(StateTest, ComIsCountedPerThread)
{
    EXPECT_EQ(control::ComInitCount(), 0);
    EXPECT_EQ(platform::InitializeCom(), platform::kComOk);
    // The second call reports already done but is still counted, giving two initialisations on
    // this thread.
    EXPECT_EQ(platform::InitializeCom(), platform::kComAlreadyDone);
    EXPECT_EQ(control::ComInitCount(), 2);

    std::thread::id workerId;
    std::int32_t workerResult = -1;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        workerResult = platform::InitializeCom();
    });
    worker.join();
    EXPECT_EQ(workerResult, platform::kComOk);
    // Counts are kept per thread: the worker's first call returned kComOk and left the main
    // thread's count at 2.
    EXPECT_EQ(control::ComInitCount(workerId), 1);
    EXPECT_EQ(control::ComInitCount(), 2);

    platform::UninitializeCom();
    platform::UninitializeCom();
    platform::UninitializeCom();  // one too many: ignored
    EXPECT_EQ(control::ComInitCount(), 0);
    // Once the count is back at 0, the next call is a first one again.
    EXPECT_EQ(platform::InitializeCom(), platform::kComOk);
}

TEST_F(StateTest, MessageBoxesAreRecordedAndAnsweredByScript)
{
    platform::WindowHandle host =
        control::AddTopLevelWindow("illustrator", "Adobe Illustrator 2023", {0, 0, 10, 10});
    // With nothing queued, an OK box answers Ok and a Yes/No box answers Yes.
    EXPECT_EQ(platform::ShowMessageBox(host, "\xED\x95\x9C", "Sorvane", platform::kMessageBoxOk),
              platform::kAnswerOk);
    EXPECT_EQ(
        platform::ShowMessageBox(nullptr, "q", "c",
                                 platform::kMessageBoxYesNo | platform::kMessageBoxIconQuestion),
        platform::kAnswerYes);
    // Queued answers are used in order, one per box; once the queue is empty the default returns,
    // so the third box below answers Ok.
    control::QueueMessageBoxAnswer(platform::kAnswerNo);
    control::QueueMessageBoxAnswer(platform::kAnswerCancel);
    EXPECT_EQ(platform::ShowMessageBox(nullptr, "a", "", platform::kMessageBoxYesNo),
              platform::kAnswerNo);
    EXPECT_EQ(platform::ShowMessageBox(nullptr, "b", "", platform::kMessageBoxOkCancel),
              platform::kAnswerCancel);
    EXPECT_EQ(platform::ShowMessageBox(nullptr, "c", "", platform::kMessageBoxOkCancel),
              platform::kAnswerOk);

    std::vector<control::MessageBoxRecord> boxes = control::MessageBoxes();
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].owner, host);
    EXPECT_EQ(boxes[0].text, "\xED\x95\x9C");
    EXPECT_EQ(boxes[0].caption, "Sorvane");
    EXPECT_EQ(boxes[1].flags, platform::kMessageBoxYesNo | platform::kMessageBoxIconQuestion);
    std::vector<std::string> texts;
    std::vector<std::int32_t> answers;
    for (const auto& box : boxes) {
        texts.push_back(box.text);
        answers.push_back(box.answer);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"\xED\x95\x9C", "q", "a", "b", "c"}));
    // The numbers pair with the answers in order: Ok is 1, Yes 6, No 7 and Cancel 2.
    EXPECT_EQ(answers, (std::vector<std::int32_t>{1, 6, 7, 2, 1}));
    control::ClearMessageBoxes();
    EXPECT_TRUE(control::MessageBoxes().empty());
}

TEST_F(StateTest, ShellRequestsAreRecordedNotRun)
{
    platform::ShellExecuteRequest open;
    open.file = "explorer";
    open.verb = "open";
    open.parameters = "C:\\Users\\u\\AppData\\Roaming\\Sorvane";
    open.show = platform::kShowNormal;
    EXPECT_TRUE(platform::ShellExecute(open).started);
    // From here on each request fails, with started false and no process.
    control::SetShellFailure(true);
    platform::ShellExecuteResult failed = platform::ShellExecute(open);
    EXPECT_FALSE(failed.started);
    EXPECT_EQ(failed.process, nullptr);

    // Both requests are recorded as given, the failed one too; an owner that was never set is
    // null.
    std::vector<control::ShellRecord> records = control::ShellRequests();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].request.file, "explorer");
    EXPECT_EQ(records[0].request.verb, "open");
    EXPECT_EQ(records[0].request.parameters, "C:\\Users\\u\\AppData\\Roaming\\Sorvane");
    EXPECT_EQ(records[0].request.show, platform::kShowNormal);
    EXPECT_EQ(records[0].request.owner, nullptr);
    EXPECT_TRUE(records[0].started);
    EXPECT_FALSE(records[1].started);
    control::ClearShellRequests();
    EXPECT_TRUE(control::ShellRequests().empty());
}

int LibraryAnswer() { return 42; }

TEST_F(StateTest, LibrariesLoadByNameAndCountTheirLoads)
{
    // An unregistered library cannot be loaded.
    EXPECT_EQ(platform::LoadLibrary("PlugPlugOwl.dll"), nullptr);  // not installed
    control::RegisterLibrary(
        "PlugPlugOwl.dll",
        {{"Answer", reinterpret_cast<platform::LibraryFunction>(&LibraryAnswer)}});

    // Library names match regardless of case.
    platform::ModuleHandle first = platform::LoadLibrary("plugplugowl.DLL");
    ASSERT_NE(first, nullptr);
    // Each load of the same library returns the same handle and adds one to its count.
    EXPECT_EQ(platform::LoadLibrary("PlugPlugOwl.dll"), first);  // one handle per library
    EXPECT_EQ(control::LibraryLoadCount("PlugPlugOwl.dll"), 2);
    platform::LibraryFunction answer = platform::GetLibraryFunction(first, "Answer");
    ASSERT_NE(answer, nullptr);
    // The registered pointer is cast back to its real type before the call.
    EXPECT_EQ(reinterpret_cast<int (*)()>(answer)(), 42);
    EXPECT_EQ(platform::GetLibraryFunction(first, "answer"), nullptr);  // function names exact
    EXPECT_EQ(platform::GetLibraryFunction(first, "Missing"), nullptr);

    EXPECT_TRUE(platform::FreeLibrary(first));
    // The first free leaves one load, so the handle still works.
    EXPECT_NE(platform::GetLibraryFunction(first, "Answer"), nullptr);  // one load left
    EXPECT_TRUE(platform::FreeLibrary(first));
    EXPECT_EQ(control::LibraryLoadCount("PlugPlugOwl.dll"), 0);
    // Freed as often as loaded: the handle is no longer valid.
    EXPECT_EQ(platform::GetLibraryFunction(first, "Answer"), nullptr);
    EXPECT_FALSE(platform::FreeLibrary(first));
    int dummy = 0;
    // Neither null nor the address of a local is a library handle.
    for (platform::ModuleHandle bad : {static_cast<platform::ModuleHandle>(nullptr),
                                       reinterpret_cast<platform::ModuleHandle>(&dummy)}) {
        EXPECT_EQ(platform::GetLibraryFunction(bad, "Answer"), nullptr);
        EXPECT_FALSE(platform::FreeLibrary(bad));
    }
}

TEST_F(StateTest, ResetPutsEverythingBack)
{
    std::filesystem::path folder = Folder("mounted");
    WriteLocal(folder / "f.txt", "f");
    platform::SetEnvironmentVariable("APPDATA", "C:\\x");
    control::MountFolder("C:\\x", folder);
    control::SetWriteFault(0);
    control::AdvanceClock(1000);
    control::UseRealClock(true);
    platform::InitializeCom();
    platform::WindowHandle window =
        control::AddTopLevelWindow("illustrator", "Adobe Illustrator 2023", {0, 0, 1, 1});
    control::SetScreenSize({800, 600});
    platform::ModuleHandle module = control::RegisterModule("C:\\x\\Sorvane.aip");
    control::RegisterLibrary("PlugPlugOwl.dll", {});
    platform::ModuleHandle library = platform::LoadLibrary("PlugPlugOwl.dll");
    platform::ShowMessageBox(nullptr, "t", "c", 0);
    control::QueueMessageBoxAnswer(platform::kAnswerNo);
    control::SetShellFailure(true);
    platform::ShellExecute({});
    control::SetAllocationFault(true);

    // One reset undoes every change above.
    control::Reset();

    EXPECT_TRUE(control::EnvironmentVariables().empty());
    EXPECT_FALSE(platform::FileExists("C:\\x\\f.txt"));
    // The clocks return to their starting values and to simulated mode.
    EXPECT_EQ(platform::GetSystemTimeTicks(), 133485408000000000);
    EXPECT_EQ(platform::GetSteadyMilliseconds(), 1000000u);
    EXPECT_EQ(control::ComInitCount(), 0);
    EXPECT_FALSE(platform::IsWindow(window));
    EXPECT_TRUE(control::Windows().empty());
    EXPECT_EQ(platform::FindTopLevelWindow("illustrator", std::nullopt), nullptr);
    EXPECT_EQ(platform::GetScreenSize(), (platform::Size{1920, 1080}));
    EXPECT_EQ(platform::FindLoadedModule("C:\\x\\Sorvane.aip"), nullptr);
    EXPECT_EQ(platform::GetModulePath(module), "");
    EXPECT_EQ(platform::LoadLibrary("PlugPlugOwl.dll"), nullptr);
    // The handle from before the reset is no longer valid.
    EXPECT_FALSE(platform::FreeLibrary(library));
    EXPECT_TRUE(control::MessageBoxes().empty());
    EXPECT_TRUE(control::ShellRequests().empty());
    // The queued No answer and the shell failure are gone, so the defaults answer again.
    EXPECT_EQ(platform::ShowMessageBox(nullptr, "t", "c", platform::kMessageBoxYesNo),
              platform::kAnswerYes);
    EXPECT_TRUE(platform::ShellExecute({}).started);
    EXPECT_FALSE(platform::AllocationFails());
    // The write fault is gone as well.
    control::MountFolder("C:\\x", folder);
    EXPECT_TRUE(platform::WriteWholeFile("C:\\x\\g.txt", "g"));
    EXPECT_EQ(ReadLocal(folder / "g.txt"), "g");
}

}  // namespace
