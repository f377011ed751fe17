// The tool suite: tool registration, options, titles and the selected tool.

#include <algorithm>

#include "HostLog.h"
#include "SuiteImpl.h"
#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/Windows.h"

namespace hostsim::impl {

namespace {

// ---- Tools

const ToolSuite kTool = {
    .AddTool = [](PluginRef plugin, const char* name, const AddToolData* data, std::int32_t options,
                  ToolHandle* tool) -> HostErr {
        // The record is built first and stored only when every check passes, so a refused call
        // leaves h->tools unchanged and *tool unwritten. A tool's number is the count of tools
        // already registered: the third tool added gets 2.
        return WithHost([&](HostApp* h) {
            if (name == nullptr || data == nullptr || tool == nullptr) return kBadParameterErr;
            ToolRecord r;
            r.id = h->NewObjectId();
            r.name = name;
            r.title = ToUtf8(data->title);
            r.tooltip = ToUtf8(data->tooltip);
            r.icon = data->normalIconId;
            r.darkIcon = data->darkIconId;
            r.iconType = data->iconType;
            r.options = options;
            r.number = static_cast<std::int16_t>(h->tools.size());
            HostErr result = kNoErr;
            // Fills group or toolset. kNewToolGroupOrSet takes one more than the highest value
            // among existing tools: 0 when there are none, 3 when groups 0 and 2 exist. Any other
            // value is a position in h->tools whose value is copied. A position outside [0, size)
            // sets the error.
            auto place = [&](std::int16_t sameAs, std::int32_t ToolRecord::*field) {
                if (sameAs == kNewToolGroupOrSet) {
                    std::int32_t next = 0;
                    for (const ToolRecord& t : h->tools) next = std::max(next, t.*field + 1);
                    r.*field = next;
                    return;
                }
                if (sameAs < 0 || static_cast<std::size_t>(sameAs) >= h->tools.size()) {
                    result = kBadParameterErr;
                    return;
                }
                r.*field = h->tools[static_cast<std::size_t>(sameAs)].*field;
            };
            place(data->sameGroupAs, &ToolRecord::group);
            place(data->sameToolsetAs, &ToolRecord::toolset);
            // A name that is already registered is refused with the same code as a bad group or
            // toolset position.
            if (h->FindToolByName(name) != nullptr) result = kBadParameterErr;
            if (result == kNoErr) {
                h->tools.push_back(r);
                *tool = h->ToHandle<ToolHandle>(r.id);
            }
            // Logged whether or not the tool was added.
            LogCall(*h, "AddTool",
                    {{"name", name},
                     {"title", r.title},
                     {"tooltip", r.tooltip},
                     {"group", std::to_string(r.group)}},
                    result);
            return result;
        });
    },
    .GetToolNumberFromName = [](const char* name, std::int16_t* number) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (name == nullptr || number == nullptr) return kBadParameterErr;
            // The first tool with an equal name wins; on kNotFoundErr *number is left as it was.
            for (const ToolRecord& t : h->tools) {
                if (t.name == name) {
                    *number = t.number;
                    return kNoErr;
                }
            }
            return kNotFoundErr;
        });
    },
    .SetSelectedToolByName = [](const char* name) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (name == nullptr) return kBadParameterErr;
            const ToolRecord* t = h->FindToolByName(name);
            // An unknown name is not an error: the selection id becomes 0, while selectedToolName
            // still keeps the name given.
            h->selectedTool = t != nullptr ? t->id : 0;
            h->selectedToolName = name;
            LogCall(*h, "SetSelectedToolByName", {{"name", name}}, kNoErr);
            return kNoErr;
        });
    },
    .GetSelectedTool = [](ToolHandle* tool) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (tool == nullptr) return kBadParameterErr;
            *tool = h->ToHandle<ToolHandle>(h->selectedTool);
            return kNoErr;
        });
    },
};

}  // namespace

const ToolSuite* ToolTable() { return &kTool; }

}  // namespace hostsim::impl
