/*
 * Starts local programs for shell requests with posix_spawn and tracks them under numeric handles
 * in a shared map. Wait, Terminate, GetExitCode and Close find the shared Process and work under
 * its own mutex. Each one reaps through a non-blocking waitpid, so the exit code is fixed once.
 * Closing a running process moves it to closedRunning, which later starts and closes reap.
 * SplitCommandLine splits a parameter string by Windows command-line rules.
 */
#include "platform/Processes.h"
#include "platform/Control.h"

#include "ProcessStart.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

extern char** environ;

namespace platform {
namespace {

struct Process {
    std::mutex mutex;  // guards the reaping and the signals, so no signal reaches a reused id
    pid_t pid = 0;
    bool reaped = false;
    // Set by TerminateProcess; when the process is reaped this code wins over the wait status.
    std::optional<std::uint32_t> terminatedWith;
    std::uint32_t exitCode = 0;
};

struct ProcessesState {
    std::mutex mutex;
    std::map<std::uintptr_t, std::shared_ptr<Process>> processes;
    // Handles step by 0x10.
    std::uintptr_t nextHandle = 0x20010;  // handles are not reused
    // Closed processes that had not ended; reaped when they end, so none stays a zombie.
    std::vector<std::shared_ptr<Process>> closedRunning;
};

// Never destroyed: threads may use it until the program ends.
ProcessesState& State()
{
    static ProcessesState& state = *new ProcessesState;
    return state;
}

std::shared_ptr<Process> Find(ProcessHandle handle)
{
    ProcessesState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.processes.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == state.processes.end() ? nullptr : it->second;
}

// A normal exit gives its status; death by a signal gives 128 plus the signal, so SIGKILL (9)
// gives 137; anything else gives 0.
std::uint32_t ExitCodeOf(int status)
{
    if (WIFEXITED(status)) return static_cast<std::uint32_t>(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return 128u + static_cast<std::uint32_t>(WTERMSIG(status));
    return 0;
}

// Reaps the process when it has ended; true when it is reaped (now or before). The caller holds
// the process's mutex.
bool ReapIfEnded(Process& p)
{
    if (p.reaped) return true;
    int status = 0;
    // With WNOHANG, 0 means still running. Any other result, including an error, marks the process
    // reaped; exitCode is set only when the returned id is the process's own.
    const pid_t done = ::waitpid(p.pid, &status, WNOHANG);
    if (done == 0) return false;
    p.reaped = true;
    if (done == p.pid) p.exitCode = p.terminatedWith.value_or(ExitCodeOf(status));
    return true;
}

void ReapClosed(ProcessesState& state)
{
    // Each closed process is checked under its own mutex and dropped from the list once reaped.
    std::erase_if(state.closedRunning, [](const std::shared_ptr<Process>& p) {
        std::lock_guard lock(p->mutex);
        return ReapIfEnded(*p);
    });
}

bool IsExecutableFile(const std::filesystem::path& path)
{
    struct stat info;
    // Must be a regular file this process may execute, so a directory with its execute bit set
    // does not count.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// Initialises both spawn objects and destroys them on every return path.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

namespace detail {

bool NamesLocalProgram(const ShellExecuteRequest& request)
{
    const std::optional<std::filesystem::path> program = control::LocalPathFor(request.file);
    return program && IsExecutableFile(*program);
}

ProcessHandle StartProcess(const ShellExecuteRequest& request)
{
    const std::optional<std::filesystem::path> program = control::LocalPathFor(request.file);
    if (!program || !IsExecutableFile(*program)) return nullptr;
    // An empty working folder keeps this process's current one. A non-empty one must map to an
    // existing directory, or nothing is started.
    std::optional<std::filesystem::path> folder;
    if (!request.directory.empty()) {
        folder = control::LocalPathFor(request.directory);
        std::error_code error;
        if (!folder || !std::filesystem::is_directory(*folder, error)) return nullptr;
    }

    // argv[0] is the local program path, followed by the split parameters.
    std::vector<std::string> arguments = SplitCommandLine(request.parameters);
    arguments.insert(arguments.begin(), program->string());
    std::vector<char*> argv;
    // argv points into the strings of arguments, so arguments must stay unchanged until
    // posix_spawn returns.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    SpawnSetup setup;
    // The child's standard input, output and error go to /dev/null instead of this process's
    // streams.
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
    // addchdir_np is a non-portable extension of posix_spawn.
    if (folder) posix_spawn_file_actions_addchdir_np(&setup.actions, folder->c_str());
    // A group of its own, so that ending it ends what it started; default signal handling and
    // no blocked signals, whatever the starting thread had.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    // A group id of 0 makes the child's own pid its group id, which TerminateProcess signals.
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
    posix_spawnattr_setflags(
        &setup.attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    auto process = std::make_shared<Process>();
    // On failure nothing is stored and no handle is used up.
    if (::posix_spawn(&process->pid, argv[0], &setup.actions, &setup.attributes, argv.data(),
                      environ) != 0) {
        return nullptr;
    }
    ProcessesState& state = State();
    std::lock_guard lock(state.mutex);
    // Closed processes that have ended since are reaped here.
    ReapClosed(state);
    const std::uintptr_t handle = state.nextHandle;
    state.nextHandle += 0x10;
    state.processes.emplace(handle, std::move(process));
    return reinterpret_cast<ProcessHandle>(handle);
}

}  // namespace detail

WaitResult WaitForProcess(ProcessHandle handle, std::uint32_t milliseconds)
{
    const std::shared_ptr<Process> p = Find(handle);
    if (!p) return WaitResult::Failed;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        {
            std::lock_guard lock(p->mutex);
            if (ReapIfEnded(*p)) return WaitResult::Ended;
        }
        // A wait of 0 ms still checks once. An infinite wait polls every millisecond until the
        // process ends.
        if (milliseconds != kWaitInfinite && Clock::now() >= deadline) return WaitResult::TimedOut;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool TerminateProcess(ProcessHandle handle, std::uint32_t exitCode)
{
    const std::shared_ptr<Process> p = Find(handle);
    if (!p) return false;
    std::lock_guard lock(p->mutex);
    // An unreaped process, even one that has just ended, keeps its id and its group's id, so
    // the signal cannot reach a process that reused them.
    if (p->reaped) return false;
    // Stored before the signal, so the later reap reports this code rather than 137. Both the
    // group and the process itself are sent SIGKILL.
    p->terminatedWith = exitCode;
    ::kill(-p->pid, SIGKILL);
    ::kill(p->pid, SIGKILL);
    // Also true for a process that has already ended but is not yet reaped.
    return true;
}

std::optional<std::uint32_t> GetProcessExitCode(ProcessHandle handle)
{
    const std::shared_ptr<Process> p = Find(handle);
    if (!p) return std::nullopt;
    std::lock_guard lock(p->mutex);
    // nullopt while the process is still running.
    if (!ReapIfEnded(*p)) return std::nullopt;
    return p->exitCode;
}

bool CloseProcess(ProcessHandle handle)
{
    ProcessesState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.processes.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == state.processes.end()) return false;
    // The handle is removed first, so no later call finds it. Another thread holding the shared
    // Process keeps it alive.
    std::shared_ptr<Process> p = std::move(it->second);
    state.processes.erase(it);
    bool ended = false;
    {
        std::lock_guard processLock(p->mutex);
        ended = ReapIfEnded(*p);
    }
    // A process still running is kept so a later Start or Close can reap it.
    if (!ended) state.closedRunning.push_back(std::move(p));
    ReapClosed(state);
    return true;
}

// Whitespace separates arguments outside quotes, and quotes toggle quoting without being kept. For
// example, a "b c" d\"e gives a, b c and d"e.
std::vector<std::string> SplitCommandLine(std::string_view text)
{
    std::vector<std::string> arguments;
    std::size_t i = 0;
    const std::size_t n = text.size();
    for (;;) {
        while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
        // Trailing whitespace adds no argument, and empty text gives an empty vector.
        if (i >= n) return arguments;
        std::string argument;
        bool quoted = false;
        while (i < n) {
            const char c = text[i];
            if (!quoted && (c == ' ' || c == '\t')) break;
            if (c == '\\') {
                std::size_t slashes = 0;
                while (i < n && text[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && text[i] == '"') {
                    // 2n backslashes before a quote give n backslashes, and the quote then toggles
                    // quoting. 2n+1 give n backslashes and a literal quote. For example, \\\"
                    // gives one backslash followed by a quote.
                    argument.append(slashes / 2, '\\');
                    if (slashes % 2 == 1) {
                        argument += '"';
                        ++i;
                    }
                } else {
                    // Backslashes not followed by a quote are kept as they are.
                    argument.append(slashes, '\\');
                }
                continue;
            }
            if (c == '"') {
                // Inside quotes, a doubled quote gives one literal quote and quoting continues:
                // "a""b" gives a"b.
                if (quoted && i + 1 < n && text[i + 1] == '"') {
                    argument += '"';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            argument += c;
            ++i;
        }
        // An argument made only of quotes, such as "", is kept as an empty string.
        arguments.push_back(std::move(argument));
    }
}

}  // namespace platform
