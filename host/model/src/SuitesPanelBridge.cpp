// The suites around the plug-in's HTML panels: host application contexts and the reading of
// numbers from panel texts.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "HostLog.h"
#include "SuiteImpl.h"

namespace hostsim::impl {

namespace {

const ContextSuite kContext = {
    .PushAppContext = [](PluginRef plugin, AppContextHandle* context) -> HostErr {
        return WithHost([&](HostApp* h) {
            // Only the host's own plug-in reference is accepted.
            if (context == nullptr || plugin != h->PluginReference()) return kBadParameterErr;
            // Each context records whether a panel event was being delivered when it was pushed.
            const AppContextRecord record{h->NewObjectId(), h->DeliveringPanelEvent()};
            h->appContexts.push_back(record);
            *context = h->ToHandle<AppContextHandle>(record.id);
            LogCall(*h, "PushAppContext", {{"context", record.id}}, kNoErr);
            return kNoErr;
        });
    },
    .PopAppContext = [](AppContextHandle context) -> HostErr {
        return WithHost([&](HostApp* h) {
            const ObjectId id = h->FromHandle(context);
            // Any pushed context can be popped by id, not only the last one. An unknown id, or one
            // already popped, yields kBadParameterErr.
            const auto it = std::find_if(h->appContexts.begin(), h->appContexts.end(),
                                         [&](const AppContextRecord& c) { return c.id == id; });
            const HostErr result = it != h->appContexts.end() ? kNoErr : kBadParameterErr;
            if (result == kNoErr) h->appContexts.erase(it);
            LogCall(*h, "PopAppContext", {{"context", id}}, result);
            return result;
        });
    },
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

const StringFormatUtilsSuite kStringFormat = {
    .StringToReal = [](const char* text, double* value) -> HostErr {
        if (text == nullptr || value == nullptr) return kBadParameterErr;
        // Only spaces and tabs are trimmed, at both ends, so " 1.5\t" reads as 1.5.
        std::string_view t(text);
        while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
        while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
        double v = 0.0;
        const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
        // The whole trimmed text must be a number: "1.5x", an empty text and "+1" are refused,
        // "inf" fails the finite check, and "1e999" fails as out of range. On failure *value is
        // left unchanged.
        if (t.empty() || error != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
            return kBadParameterErr;
        *value = v;
        return kNoErr;
    },
};

}  // namespace

const ContextSuite* ContextTable() { return &kContext; }
const StringFormatUtilsSuite* StringFormatUtilsTable() { return &kStringFormat; }

}  // namespace hostsim::impl
