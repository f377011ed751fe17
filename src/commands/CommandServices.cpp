// The figure commands' operations that the shell calls. These bodies do nothing yet; the checks
// answer "not valid", so no preview runs on them.

#include "shell/Sorvane.h"

bool Sorvane::ValidateCommandParameters(std::vector<std::string>*, int32_t, bool) { return false; }

bool Sorvane::CompileCommandParameter(int32_t, int32_t, int32_t, std::vector<std::string>*)
{
    return false;
}

void Sorvane::RunCommand(int32_t, int32_t) {}

void Sorvane::ExecuteCommand(int32_t, int32_t, int32_t, int32_t, int32_t) {}

bool Sorvane::ValidatePiecewiseInputs(int32_t, int32_t, std::vector<std::string>*) { return false; }

void Sorvane::TrackSelectedTextFrames() {}
