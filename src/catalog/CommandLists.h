#pragma once
// The items of a command's list field: each a number or a formula without variables, read one at
// a time with the parse-message buffer cleared before each, so that a failed item reports its
// own messages only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ExprNode;

// The value of one list item. An item that does not parse, or whose value is not finite, appends
// the parse-message buffer's text (messages under `title`, each ending in a line end) to
// *errors and gives false; *value is then left alone.
bool ReadConstantItem(const std::string& item, const char* title, double* value,
                      std::vector<std::string>* errors);

// Checks the items of a list field (`text` split at its commas) before they are read `group` at
// a time: no item may be blank and their number must be a multiple of `group`. A blank text is
// refused only when the field is `required` (else it lists nothing). False with one message under
// `label` for the first problem found: the empty field, the blank items by number, or the count.
bool CheckListItems(std::string_view text, const std::vector<std::string>& items, std::size_t group,
                    bool required, std::string_view label, std::vector<std::string>* errors);

// The message of a list of sections that does not hold two different values.
inline constexpr std::string_view kTwoValuesMessage =
    "서로 다른 두 개 이상의 값을 쉼표로 구분하여 입력하세요.";

// The message of a compiled value (a radius, an angle) that is not finite.
inline constexpr std::string_view kValueNotFiniteMessage = "값이 유한하지 않습니다.";

// The message of a compiled field left empty (or blank), under the field's label: the parser
// has nothing to say about it.
inline constexpr std::string_view kFieldEmptyMessage = "입력란이 비어 있습니다. 값을 입력하십시오.";

// The value of a compiled field (the runner's tree of it), as the rules check it and the bodies
// read it; NaN without a tree or for one whose parse failed.
double CompiledFieldValue(ExprNode* tree);

// Whether the text holds nothing but blanks.
bool IsBlankText(std::string_view text);

// The message of point `number` (from 1) of a coordinate list whose place in the document is not
// finite, under the field's label: the point is left out.
std::string PointNotPlacedMessage(std::string_view label, std::size_t number);

// The id of text field `field` (from 0) in the command panel: "parameterValue<field + 1>".
std::string CommandFieldId(int32_t field);

// The message text "<title>: <text>" with a line end, as the parser words its own.
std::string FieldMessage(std::string_view title, std::string_view text);

// What the parser says, under `title`, about a formula text it refuses when parsing it with
// `flags` (kExprFlagFormula alone: constants only): its messages, each ending in a line end, or
// kFieldEmptyMessage under the title for a blank text, of which it says nothing. The
// parse-message buffer is cleared first and holds the messages after.
std::string RefusedFormulaMessages(std::string_view text, uint32_t flags, const char* title);

// The label of text field `field` of command (category, index) as the catalogue shows it; the
// field's id "parameterValue<field + 1>" when the catalogue has no such field.
std::string CommandFieldLabel(int32_t category, int32_t index, int32_t field);
