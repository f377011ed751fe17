// The legacy typesetting worker and the operations that start and stop it.

#include "formula/LegacyTypesetting.h"

#include <memory>
#include <ostream>
#include <sstream>

#include "hostaccess/TextConversion.h"
#include "platform/Files.h"
#include "platform/Processes.h"
#include "platform/Repaint.h"
#include "platform/Shell.h"
#include "plugin/Sorvane.h"

namespace {

enum class StepResult { Done, Failed, Stopped };

// How long an ended program may take to go after it was ended.
constexpr uint32_t kEndedProgramGraceMs = 1000;

bool IsCurrent(const LegacyTypesetState& s, const TypesetJob& job)
{
    return s.runGeneration == job.generation;
}

// The run failed: status -1, and the dialog repaints, which sets its label to the failure.
// Under processLock from the worker.
void MarkFailed(LegacyTypesetState& s)
{
    s.typesetStatus = kTypesetFailed;
    platform::InvalidateRect(s.typesetDialog, nullptr, true);
}

// Sets the status while the worker's generation is current; false (nothing set) once stopped. A
// failure is shown at once (MarkFailed).
bool SetStatus(TypesetJob& job, TypesetStatus status)
{
    LegacyTypesetState& s = job.plugin->legacyTypeset;
    std::lock_guard lock(s.processLock);
    if (!IsCurrent(s, job)) return false;
    if (status == kTypesetFailed) {
        MarkFailed(s);
    } else {
        s.typesetStatus = status;
    }
    return true;
}

// Runs one program of the installation and waits for it at most kTypesetTimeoutMs. Done when it
// ended by itself in time and its output file exists; Stopped when the worker was stopped
// meanwhile (or before the start). A program that the dialog ended, or that ran too long, fails.
StepResult RunTypesetProgram(TypesetJob& job, const char* program, const char* parameters,
                             const char* outputFile)
{
    Sorvane& plugin = *job.plugin;
    LegacyTypesetState& s = plugin.legacyTypeset;
    platform::ProcessHandle process = nullptr;
    {
        // The start and the recording happen under the lock, so a stop either comes first (and
        // nothing starts) or finds the program and ends it.
        std::lock_guard lock(s.processLock);
        if (!IsCurrent(s, job)) return StepResult::Stopped;
        process = StartHiddenProgram(program, parameters, plugin.latexFolder);
        s.typesetProcess = process;
    }
    if (process == nullptr) return StepResult::Failed;

    const platform::WaitResult wait = platform::WaitForProcess(process, kTypesetTimeoutMs);
    bool current = false;
    bool endedByOthers = false;
    {
        std::lock_guard lock(s.processLock);
        current = IsCurrent(s, job);
        endedByOthers = s.typesetProcess != process;
        if (!endedByOthers) s.typesetProcess = nullptr;
    }
    if (wait != platform::WaitResult::Ended) EndProgram(process);
    platform::CloseProcess(process);
    if (!current) return StepResult::Stopped;
    if (wait != platform::WaitResult::Ended || endedByOthers) return StepResult::Failed;
    return platform::FileExists(outputFile) ? StepResult::Done : StepResult::Failed;
}

// The equation file's bytes for the formula.
std::string EquationText(const std::string& formula)
{
    std::ostringstream out(std::ios::binary);
    Sorvane::WriteLatexEquation(out, formula.c_str());
    return std::move(out).str();
}

}  // namespace

platform::ProcessHandle StartHiddenProgram(const char* program, const char* parameters,
                                           const char* folder)
{
    platform::ShellExecuteRequest request;
    request.verb = "open";
    request.file = program;
    request.parameters = parameters;
    request.directory = folder;
    request.show = platform::kShowHidden;
    request.keepProcess = true;
    return platform::ShellExecute(request).process;
}

void EndProgram(platform::ProcessHandle process)
{
    platform::TerminateProcess(process, 1);
    platform::WaitForProcess(process, kEndedProgramGraceMs);
}

int RunLatexAndDvipng(TypesetJob& job)
{
    Sorvane& plugin = *job.plugin;
    LegacyTypesetState& s = plugin.legacyTypeset;
    if (!SetStatus(job, kTypesetLatexRunning)) return -1;
    StepResult step =
        RunTypesetProgram(job, plugin.latexProgram, kLatexParameters, plugin.typesetDviFile);
    if (step == StepResult::Done) {
        if (!SetStatus(job, kTypesetDvipngRunning)) return -1;
        step =
            RunTypesetProgram(job, plugin.dvipngProgram, kDvipngParameters, plugin.typesetPngFile);
    }
    if (step != StepResult::Done) {
        if (step == StepResult::Failed) SetStatus(job, kTypesetFailed);
        return -1;
    }
    std::lock_guard lock(s.processLock);
    if (!IsCurrent(s, job)) return -1;
    s.typesetStatus = kTypesetPreviewReady;
    platform::InvalidateRect(s.typesetDialog, nullptr, true);
    return 1;
}

int RunLegacyTypesetting(TypesetJob& job)
{
    Sorvane& plugin = *job.plugin;
    LegacyTypesetState& s = plugin.legacyTypeset;
    {
        std::lock_guard lock(s.processLock);
        if (!IsCurrent(s, job)) return -1;
        plugin.DeleteFormulaTempFiles();
        // The programs must not typeset whatever an earlier run left in the file.
        if (!platform::WriteWholeFile(plugin.equationFile, EquationText(job.formula))) {
            MarkFailed(s);
            return -1;
        }
    }
    if (!s.finalRun) {
        if (RunLatexAndDvipng(job) != 1 && !s.finalRun) return -1;
    }
    if (!SetStatus(job, kTypesetPreviewReady)) return -1;
    const StepResult step =
        RunTypesetProgram(job, plugin.pdflatexProgram, kPdflatexParameters, plugin.typesetPdfFile);
    if (step == StepResult::Stopped) return -1;
    if (step == StepResult::Failed) {
        SetStatus(job, kTypesetFailed);
        return -1;
    }
    return SetStatus(job, kTypesetPdfReady) ? 1 : -1;
}

unsigned TypesetWorkerRoutine(void* argument)
{
    const std::unique_ptr<TypesetJob> job(static_cast<TypesetJob*>(argument));
    return static_cast<unsigned>(RunLegacyTypesetting(*job));
}

void LegacyTypesetState::Clear()
{
    typesetProcess = nullptr;
    typesetThread = nullptr;
    typesetDialog = nullptr;
    typesetStatus = kTypesetIdle;
    finalRun = false;
    previewFormula[0] = '\0';
    imagingFactory.reset();
    previewTarget = nullptr;
    previewBitmap.reset();
    previewArea = {};
    previewBitmapRect = {};
}

std::string LatexEquationText(std::string_view utf8Formula)
{
    std::string text(kEquationHead);
    text.append(utf8Formula).append("\r\n").append(kEquationTail);
    return text;
}

void Sorvane::WriteLatexEquation(std::ostream& out, const char* formula)
{
    // The line ends are written out, whatever the stream does with them.
    out << kEquationHead << AnsiToUtf8(formula) << "\r\n";
    out.flush();
    out << kEquationTail;
}

bool Sorvane::StartLegacyTypesetting(const char* formula, bool finalWorker)
{
    StopLegacyTypesetting();
    LegacyTypesetState& s = legacyTypeset;
    s.finalRun = finalWorker;
    if (!finalWorker) s.typesetStatus = kTypesetLatexRunning;
    auto job = std::make_unique<TypesetJob>();
    job->plugin = this;
    job->formula = formula != nullptr ? formula : "";
    {
        std::lock_guard lock(s.processLock);
        job->generation = s.runGeneration;
    }
    s.typesetThread = platform::BeginThreadEx(&TypesetWorkerRoutine, job.get());
    if (s.typesetThread == nullptr) {
        MarkFailed(s);
        return false;
    }
    job.release();  // the worker owns it now
    return true;
}

bool Sorvane::RequestTypesetPdf()
{
    LegacyTypesetState& s = legacyTypeset;
    s.finalRun = true;
    std::lock_guard lock(s.processLock);
    // Only a program of the preview stage is ended: once the status is 3, the program running
    // is pdflatex, which makes the PDF asked for.
    const TypesetStatus status = s.typesetStatus;
    if (s.typesetProcess != nullptr &&
        (status == kTypesetLatexRunning || status == kTypesetDvipngRunning)) {
        platform::TerminateProcess(s.typesetProcess, 1);
        s.typesetProcess = nullptr;
    }
    return s.typesetThread != nullptr;
}

void Sorvane::StopLegacyTypesetting()
{
    LegacyTypesetState& s = legacyTypeset;
    {
        std::lock_guard lock(s.processLock);
        ++s.runGeneration;
        if (s.typesetProcess != nullptr) {
            platform::TerminateProcess(s.typesetProcess, 1);
            s.typesetProcess = nullptr;
        }
    }
    if (s.typesetThread == nullptr) return;
    // The worker ends at its next check, within moments: its program was ended with it.
    platform::WaitForThread(s.typesetThread, platform::kWaitInfinite);
    platform::CloseThread(s.typesetThread);
    s.typesetThread = nullptr;
}

platform::WaitResult Sorvane::WaitForLegacyTypesetting(uint32_t milliseconds)
{
    if (legacyTypeset.typesetThread == nullptr) return platform::WaitResult::Ended;
    return platform::WaitForThread(legacyTypeset.typesetThread, milliseconds);
}
