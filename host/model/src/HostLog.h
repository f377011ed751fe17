#pragma once
// Internal: the lines of the host log.

#include <utility>

#include "hostsim/HostApp.h"
#include "hostsim/Json.h"

namespace hostsim {

// Logs one call as {"call": call, the fields in their order, "result": the code's text}.
inline void LogCall(HostApp& host, const char* call, const Json& fields, HostErr result)
{
    Json line = {{"call", call}};
    for (const auto& [key, value] : fields.items()) line[key] = value;
    line["result"] = ResultText(result);
    host.Log(JsonText(std::move(line)));
}

}  // namespace hostsim
