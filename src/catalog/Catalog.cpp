/*
 * Holds the process-wide command and tool catalogues and the build cursor that the builder
 * operations append through. Starting a category or group pushes a new empty list and advances the
 * cursor. Each add operation then looks up the current command or tool through the cursor and
 * appends a field, and does nothing when the cursor points at no entry. After the build, the
 * start-up setters and the lookups address entries by explicit indexes with bounds checks. The
 * ToolId helpers map between (group, index) and the flat id ranges.
 */
#include "catalog/Catalog.h"

#include <cmath>

#include "catalog/FieldTables.h"

CommandCatalogTables CommandCatalog;
ToolCatalogTables ToolCatalog;
std::vector<CatalogStyleSlot> PiecewiseStyleSlots;
CatalogBuildCursor gCatalogCursor;

namespace {

// Smallest "Gap" value that replaces a catalogue step.
constexpr double kMinToolStep = 1e-6;

// Negative indexes and indexes at or past the end both count as absent. The signed test comes
// first, so the cast to size_t never turns -1 into a huge value that could pass.
template <typename T>
bool InRange(const std::vector<T>& list, int index)
{
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

// Resolves the cursor to a pointer into the nested vectors. Callers use it at once, because a
// later push_back into that list may move its elements.
CatalogCommand* CurrentCommand()
{
    const CatalogBuildCursor& c = gCatalogCursor;
    if (!InRange(CommandCatalog.commands, c.category)) return nullptr;
    std::vector<CatalogCommand>& list = CommandCatalog.commands[c.category];
    return InRange(list, c.command) ? &list[c.command] : nullptr;
}

CatalogTool* CurrentTool()
{
    const CatalogBuildCursor& c = gCatalogCursor;
    if (!InRange(ToolCatalog.tools, c.group)) return nullptr;
    std::vector<CatalogTool>& list = ToolCatalog.tools[c.group];
    return InRange(list, c.tool) ? &list[c.tool] : nullptr;
}

CatalogTool* MutableTool(int group, int tool)
{
    if (!InRange(ToolCatalog.tools, group)) return nullptr;
    std::vector<CatalogTool>& list = ToolCatalog.tools[group];
    return InRange(list, tool) ? &list[tool] : nullptr;
}

CatalogCommand* MutableCommand(int category, int command)
{
    if (!InRange(CommandCatalog.commands, category)) return nullptr;
    std::vector<CatalogCommand>& list = CommandCatalog.commands[category];
    return InRange(list, command) ? &list[command] : nullptr;
}

std::vector<std::string> ToStrings(std::initializer_list<std::string_view> texts)
{
    std::vector<std::string> out;
    out.reserve(texts.size());
    for (std::string_view t : texts) out.emplace_back(t);
    return out;
}

}  // namespace

// Assigning value-initialised tables drops every list, so the next build starts with the category,
// command, group and tool cursors at -1.
void ResetCatalog()
{
    CommandCatalog = {};
    ToolCatalog = {};
    PiecewiseStyleSlots.clear();
    gCatalogCursor = {};
    gFieldCounts = {};
    gFieldKind = {};
}

void BuildCatalog()
{
    ResetCatalog();
    CatalogAddAllCommands();
    BuildCommandFieldTables();
    CatalogAddAllTools();
}

// Advances the category and pushes its empty command list in one step, so the cursor's category
// always equals the last list's index: from -1, the first call gives category 0 and one list.
// CatalogBeginCategory appends only the title and touches neither the cursor nor the command
// lists.
void CatalogNextCategory()
{
    ++gCatalogCursor.category;
    gCatalogCursor.command = -1;
    gCatalogCursor.commandOptionLists = 0;
    CommandCatalog.commands.emplace_back();
}

void CatalogBeginCategory(std::string_view title)
{
    CommandCatalog.categoryTitles.emplace_back(title);
}

// Without an earlier CatalogNextCategory the category cursor is -1, so the command is dropped.
// Otherwise the new command becomes current: command moves from n-1 to n as the list grows to n+1,
// and its option-list count restarts at 0.
void CatalogAddCommand(std::string_view title, std::string_view id)
{
    if (!InRange(CommandCatalog.commands, gCatalogCursor.category)) return;
    CatalogCommand entry;
    entry.title = title;
    entry.id = id;
    CommandCatalog.commands[gCatalogCursor.category].push_back(std::move(entry));
    ++gCatalogCursor.command;
    gCatalogCursor.commandOptionLists = 0;
}

void CatalogAddTextField(std::string_view label, std::string_view defaultText)
{
    if (CatalogCommand* c = CurrentCommand())
        c->textFields.push_back({std::string(label), std::string(defaultText)});
}

void CatalogAddCheckBoxes(std::initializer_list<std::string_view> labels)
{
    if (CatalogCommand* c = CurrentCommand()) {
        for (std::string_view label : labels) c->checkLabels.emplace_back(label);
    }
}

void CatalogAddOptionList(std::initializer_list<std::string_view> options)
{
    if (CatalogCommand* c = CurrentCommand()) {
        c->optionLists.push_back(ToStrings(options));
        ++gCatalogCursor.commandOptionLists;
    }
}

void CatalogAddCommandStyle(std::string_view styleId, std::string_view label, int defaultStyle)
{
    if (CatalogCommand* c = CurrentCommand()) {
        c->styleSlots.push_back({std::string(styleId), std::string(label), defaultStyle});
    }
}

void CatalogAddPiecewiseStyle(std::string_view styleId, std::string_view label, int defaultStyle)
{
    PiecewiseStyleSlots.push_back({std::string(styleId), std::string(label), defaultStyle});
}

// Unlike the command side, one call both records the title and opens the tool list, so groupTitles
// and tools grow in step.
void CatalogBeginToolGroup(std::string_view title)
{
    ++gCatalogCursor.group;
    gCatalogCursor.tool = -1;
    gCatalogCursor.toolOptionLists = 0;
    ToolCatalog.groupTitles.emplace_back(title);
    ToolCatalog.tools.emplace_back();
}

void CatalogAddTool(std::string_view id, std::string_view title)
{
    if (!InRange(ToolCatalog.tools, gCatalogCursor.group)) return;
    CatalogTool entry;
    entry.id = id;
    entry.title = title;
    ToolCatalog.tools[gCatalogCursor.group].push_back(std::move(entry));
    ++gCatalogCursor.tool;
    gCatalogCursor.toolOptionLists = 0;
}

void CatalogAddToolNumber(std::string_view id, std::string_view label, std::string_view defaultText,
                          double step, int kind)
{
    if (CatalogTool* t = CurrentTool()) {
        t->numbers.push_back(
            {std::string(id), std::string(label), std::string(defaultText), step, kind});
    }
}

// Each (id, label) pair becomes its own check carrying the shared defaultValue. An empty list
// appends nothing.
void CatalogAddToolChecks(int defaultValue, std::initializer_list<CatalogIdLabel> checks)
{
    if (CatalogTool* t = CurrentTool()) {
        for (const CatalogIdLabel& c : checks)
            t->checks.push_back({std::string(c.id), std::string(c.label), defaultValue});
    }
}

void CatalogAddToolOptionList(std::string_view id, int defaultOption,
                              std::initializer_list<std::string_view> options)
{
    if (CatalogTool* t = CurrentTool()) {
        t->optionLists.push_back({std::string(id), ToStrings(options), defaultOption});
        ++gCatalogCursor.toolOptionLists;
    }
}

void CatalogAddToolStyle(std::string_view styleId, std::string_view label, int defaultStyle)
{
    if (CatalogTool* t = CurrentTool())
        t->styleSlots.push_back({std::string(styleId), std::string(label), defaultStyle});
}

bool CatalogSetTextFieldDefault(int category, int command, int position, std::string_view text)
{
    CatalogCommand* c = MutableCommand(category, command);
    if (c == nullptr || !InRange(c->textFields, position)) return false;
    c->textFields[position].defaultText = text;
    return true;
}

bool CatalogSetToolNumberStep(int group, int tool, int position, double step)
{
    CatalogTool* t = MutableTool(group, tool);
    if (t == nullptr || !InRange(t->numbers, position)) return false;
    // A non-finite step would make every later step non-finite.
    if (!(step > kMinToolStep) || !std::isfinite(step)) return false;
    t->numbers[position].step = step;
    return true;
}

// Works by fixed index rather than through the build cursor, so it neither needs a current
// category nor changes the cursor.
bool CatalogAddAssetsEntry(std::string_view title, std::string_view id)
{
    if (!InRange(CommandCatalog.commands, kAssetsCategory)) return false;
    std::vector<CatalogCommand>& list = CommandCatalog.commands[kAssetsCategory];
    if (list.size() >= static_cast<size_t>(kMaxCommandsPerCategory)) return false;
    CatalogCommand entry;
    entry.title = title;
    entry.id = id;
    list.push_back(std::move(entry));
    return true;
}

std::string AssetsEntryId(int n) { return "Assets " + std::to_string(n); }

const CatalogCommand* FindCatalogCommand(int category, int command)
{
    return MutableCommand(category, command);
}

const CatalogTool* FindCatalogTool(int group, int tool) { return MutableTool(group, tool); }

std::string CatalogFieldLabel(int category, int command, int field)
{
    const CatalogCommand* c = FindCatalogCommand(category, command);
    if (c != nullptr && field >= 0 && static_cast<std::size_t>(field) < c->textFields.size())
        return c->textFields[static_cast<std::size_t>(field)].label;
    return "parameterValue" + std::to_string(field + 1);
}

// Example: group 3, index 2 gives 50 + 2 = 52, the ellipse tool id, while group 8 or index 10
// gives -1. It does not check whether a tool exists at that index.
int MakeToolId(int group, int index)
{
    if (group < 0 || group >= kToolGroupCount || index < 0 || index >= kMaxToolsPerGroup) return -1;
    return kToolGroupBases[group] + index;
}

int ToolGroupFromId(int toolId)
{
    // Upper ends (exclusive) of the id ranges of groups 0-7.
    static constexpr std::array<int, kToolGroupCount> kRangeEnds = {10,  20,  50,  100,
                                                                    120, 140, 160, 170};
    // Returns the first group whose end exceeds the id. For 105: it is not below 10, 20, 50 or 100
    // but is below 120, so the group is 4. Ids of 170 and above fall through to -1.
    if (toolId < 0) return -1;
    for (int g = 0; g < kToolGroupCount; ++g) {
        if (toolId < kRangeEnds[g]) return g;
    }
    return -1;
}

// Every group base is a multiple of 10, so the remainder gives the index: 105 gives 5, and 52
// gives 2.
int ToolIndexFromId(int toolId) { return ToolGroupFromId(toolId) < 0 ? -1 : toolId % 10; }
