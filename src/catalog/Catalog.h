#pragma once

// The command and tool catalogue: the one description of every figure command, menu entry
// and drawing tool, with their input fields and drawing-style slots. Built once at start-up
// by BuildCatalog and read by position everywhere: commands as (category, command index),
// tools as (group, tool index), fields by their position within the command or tool. Every
// count is the size of the list concerned. Texts are UTF-8; ids are ASCII.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// ---- Capacities of the input tables that the catalogue describes ----------------------

inline constexpr int kCommandCategoryCount = 7;  // categories 0-6
inline constexpr int kFigureCategoryCount = 4;   // categories 0-3 hold the figure commands
inline constexpr int kMaxCommandsPerCategory = 16;
inline constexpr int kMaxTextFields = 8;
inline constexpr int kMaxCheckBoxes = 4;
inline constexpr int kMaxOptionLists = 4;
inline constexpr int kMaxOptionsPerList = 4;
inline constexpr int kMaxStyleSlots = 9;

inline constexpr int kToolGroupCount = 8;
inline constexpr int kMaxToolsPerGroup = 10;
inline constexpr int kMaxToolNumbers = 4;
inline constexpr int kMaxToolChecks = 4;
inline constexpr int kMaxToolOptionLists = 4;

// The category indexes that other code singles out.
inline constexpr int kExtraCategory = 4;
inline constexpr int kSettingCategory = 5;
inline constexpr int kAssetsCategory = 6;

// The line-style tool group: its ten tools share the one check "RemoveFill" of tool 0.
inline constexpr int kLineStyleToolGroup = 1;

// Edit-menu item names of the seven categories, in category order.
inline constexpr std::array<std::string_view, kCommandCategoryCount> kCategoryItemNames = {
    "Basic", "Plane", "2DGraph", "3DGraph", "Extra", "Setting", "Assets"};

// The entry the Assets category gets when the asset list yields no group; its menu item is
// disabled.
inline constexpr std::string_view kNoAssetsTitle = "(없음)";
inline constexpr std::string_view kNoAssetsId = "==No Assets==";

// A style value is an index 0-9 into the ten line styles: 0-4 solid lines 1-5, 5-9 dashed
// lines 1-5.
inline constexpr int kStyleValueCount = 10;

// ---- Records ------------------------------------------------------------------------------

// Bit set of a numeric tool parameter. Bits 2, 4 and 8 guard only the native panel's
// step-down button.
enum NumberKind : int {
    WholeNumber = 1,   // whole number; its step is never written to the settings file
    NotBelowZero = 2,  // a step down ending below 0 by more than 1e-7 is refused
    AboveZero = 4,     // a step down ending at or below 0 + 1e-7 is refused
    AboveOne = 8,      // a step down ending at or below 1 + 1e-7 is refused
};

// One kind of line that a command or tool draws, with the style used when the settings file
// has no line for it. styleId is the style part of the settings keys.
struct CatalogStyleSlot {
    std::string styleId;
    std::string label;
    int defaultStyle = 0;  // style value 0-9
};

struct CatalogTextField {
    std::string label;
    std::string defaultText;  // may be empty
};

struct CatalogCommand {
    std::string title;
    std::string id;  // menu item name and first part of the "Menu_%s_%s" settings keys
    std::vector<CatalogTextField> textFields;
    std::vector<std::string> checkLabels;
    std::vector<std::vector<std::string>> optionLists;  // each 2 to 4 option texts
    std::vector<CatalogStyleSlot> styleSlots;
};

struct CommandCatalogTables {
    std::vector<std::string> categoryTitles;            // [category]
    std::vector<std::vector<CatalogCommand>> commands;  // [category][command]
};

struct CatalogToolNumber {
    std::string id;
    std::string label;
    std::string defaultText;
    double step = 0.0;  // amount of one step of the native panel's up and down buttons
    int kind = 0;       // NumberKind bits
};

struct CatalogToolCheck {
    std::string id;
    std::string label;
    int defaultValue = 0;  // 0 or 1
};

struct CatalogToolOptionList {
    std::string id;
    std::vector<std::string> options;  // 2 to 4 texts
    int defaultOption = 0;             // 0-based position
};

struct CatalogTool {
    std::string id;  // first part of the "Tool_%s_%s" settings keys
    std::string title;
    std::vector<CatalogToolNumber> numbers;
    std::vector<CatalogToolCheck> checks;
    std::vector<CatalogToolOptionList> optionLists;
    std::vector<CatalogStyleSlot> styleSlots;
};

struct ToolCatalogTables {
    std::vector<std::string> groupTitles;         // [group]
    std::vector<std::vector<CatalogTool>> tools;  // [group][tool]
};

// The build cursor of the builder operations; -1 means "none yet".
struct CatalogBuildCursor {
    int category = -1;
    int command = -1;
    int commandOptionLists = 0;
    int group = -1;
    int tool = -1;
    int toolOptionLists = 0;
};

// ---- The process-wide tables ----------------------------------------------------------------

extern CommandCatalogTables CommandCatalog;
extern ToolCatalogTables ToolCatalog;
// The style slots of the piecewise graph, which has no command fields of its own.
extern std::vector<CatalogStyleSlot> PiecewiseStyleSlots;
extern CatalogBuildCursor gCatalogCursor;

// ---- Building -------------------------------------------------------------------------------

// Empties both catalogues, the piecewise slots and the field tables and resets the cursor.
void ResetCatalog();

// Builds the whole catalogue from empty tables: the seven command categories (the Assets
// category with its title only), the command field tables, then the eight tool groups.
// Calling it again rebuilds the same contents; start-up changes made since are lost.
void BuildCatalog();

// The fixed contents, in catalogue order; steps 1 and 3 of BuildCatalog. Each appends to
// whatever the tables already hold.
void CatalogAddAllCommands();
void CatalogAddAllTools();

// Builder operations. Each add operation appends to the current command or tool; call order
// is field order. An add operation without a current category, command, group or tool does
// nothing.
void CatalogNextCategory();
void CatalogBeginCategory(std::string_view title);
void CatalogAddCommand(std::string_view title, std::string_view id);
void CatalogAddTextField(std::string_view label, std::string_view defaultText);
void CatalogAddCheckBoxes(std::initializer_list<std::string_view> labels);
void CatalogAddOptionList(std::initializer_list<std::string_view> options);
void CatalogAddCommandStyle(std::string_view styleId, std::string_view label, int defaultStyle);
void CatalogAddPiecewiseStyle(std::string_view styleId, std::string_view label, int defaultStyle);

struct CatalogIdLabel {
    std::string_view id;
    std::string_view label;
};

void CatalogBeginToolGroup(std::string_view title);
void CatalogAddTool(std::string_view id, std::string_view title);
void CatalogAddToolNumber(std::string_view id, std::string_view label, std::string_view defaultText,
                          double step, int kind);
// Appends one boolean parameter per (id, label), each with the one default value.
void CatalogAddToolChecks(int defaultValue, std::initializer_list<CatalogIdLabel> checks);
void CatalogAddToolOptionList(std::string_view id, int defaultOption,
                              std::initializer_list<std::string_view> options);
void CatalogAddToolStyle(std::string_view styleId, std::string_view label, int defaultStyle);

// ---- The start-up changes -----------------------------------------------------------------

// Replaces the default text of text field `position` of command (category, command), as the
// state initialisation does for the save folder of "ExportSelectionAsPNG". Returns false and
// changes nothing when the field does not exist.
bool CatalogSetTextFieldDefault(int category, int command, int position, std::string_view text);

// The settings reader's "Gap" line: replaces the step of numeric parameter `position` of tool
// (group, tool) by `step` when step is finite and greater than 1e-6. Returns true when the
// step was replaced; false (nothing changed) for any other value or a parameter that does not
// exist.
bool CatalogSetToolNumberStep(int group, int tool, int position, double step);

// Appends an entry without fields to the Assets category (title and id, for example a group
// title and "Assets 1", or kNoAssetsTitle and kNoAssetsId). Returns false and appends nothing
// when the category does not exist yet or already holds kMaxCommandsPerCategory entries.
bool CatalogAddAssetsEntry(std::string_view title, std::string_view id);

// The id of the Assets entry of asset group number n (1 upward): "Assets n".
std::string AssetsEntryId(int n);

// ---- Addressing -------------------------------------------------------------------------------

// The command or tool at a position, or nullptr when there is none (any index, also negative
// or too large, is accepted).
const CatalogCommand* FindCatalogCommand(int category, int command);
const CatalogTool* FindCatalogTool(int group, int tool);
// The label of text field `field` (from 0) of a command as the catalogue shows it; the field's
// id "parameterValue<field + 1>" when the catalogue has no such field.
std::string CatalogFieldLabel(int category, int command, int field);

// ToolId: the id of the active tool, -1 for none. Group g has the base kToolGroupBases[g] and
// the tool at index t the id base + t.
inline constexpr std::array<int, kToolGroupCount> kToolGroupBases = {0,   10,  20,  50,
                                                                     100, 120, 140, 160};

// The ToolId of tool `index` (0-9) of group `group` (0-7); -1 when either is out of range.
int MakeToolId(int group, int index);
// The group of a ToolId by the ranges 0-9, 10-19, 20-49, 50-99, 100-119, 120-139, 140-159,
// 160-169; -1 for an id outside 0-169.
int ToolGroupFromId(int toolId);
// The tool index of a ToolId: the id modulo 10; -1 for an id outside 0-169.
int ToolIndexFromId(int toolId);

// The ToolIds of the forty tools, each named after its tool's catalogue id.
inline constexpr int32_t kToolIdLengthDuzoveviv = 0;
inline constexpr int32_t kToolIdAngleDuzoveviv = 1;
inline constexpr int32_t kToolIdSameDuzoveviv = 2;
inline constexpr int32_t kToolIdDrawDot = 3;
inline constexpr int32_t kToolIdParallelDuzoveviv = 4;
inline constexpr int32_t kToolIdToNormalLine1 = 10;
inline constexpr int32_t kToolIdToNormalLine2 = 11;
inline constexpr int32_t kToolIdToNormalLine3 = 12;
inline constexpr int32_t kToolIdToNormalLine4 = 13;
inline constexpr int32_t kToolIdToNormalLine5 = 14;
inline constexpr int32_t kToolIdToDashedLine1 = 15;
inline constexpr int32_t kToolIdToDashedLine2 = 16;
inline constexpr int32_t kToolIdToDashedLine3 = 17;
inline constexpr int32_t kToolIdToDashedLine4 = 18;
inline constexpr int32_t kToolIdToDashedLine5 = 19;
inline constexpr int32_t kToolIdFootOfPerpendicular = 20;
inline constexpr int32_t kToolIdParallelLine = 21;
inline constexpr int32_t kToolIdAngleDivision = 22;
inline constexpr int32_t kToolIdTangentLine = 23;
inline constexpr int32_t kToolIdParallelTangent = 24;
inline constexpr int32_t kToolIdOuterPointTangent = 25;
inline constexpr int32_t kToolIdTwoPointLine = 26;
inline constexpr int32_t kToolIdCircle = 50;
inline constexpr int32_t kToolIdParabola = 51;
inline constexpr int32_t kToolIdEllipse = 52;
inline constexpr int32_t kToolIdHyperbola = 53;
inline constexpr int32_t kToolIdTranslation = 100;
inline constexpr int32_t kToolIdResizeUniform = 101;
inline constexpr int32_t kToolIdRotation = 102;
inline constexpr int32_t kToolIdLineReflection = 103;
inline constexpr int32_t kToolIdPointSymmetry = 104;
inline constexpr int32_t kToolIdResizeNonUniform = 105;
inline constexpr int32_t kToolIdPolynomialApproximation = 120;
inline constexpr int32_t kToolIdFunctionApproximationRectangle = 121;
inline constexpr int32_t kToolIdIntegralArea = 122;
inline constexpr int32_t kToolIdFillPath = 140;
inline constexpr int32_t kToolIdAlignSelection = 141;
inline constexpr int32_t kToolIdGetPartialPath = 142;
inline constexpr int32_t kToolIdSetOriginLength = 160;
inline constexpr int32_t kToolIdDrawAxis = 161;
