#pragma once
// How a refused number is worded after its field's label: one wording of ranges for the command
// panel's field checks and for the tools' refused clicks, so that a value refused in a tool's
// field reads as the same value refused in a command's field of the same label.

#include <string>

// The text a value outside a number field's range gets. The range holds the values above `low`
// (`lowExcluded`) or from `low` on, up to `high`; a `low` of -DBL_MAX or -inf is no lower end, a
// `high` of DBL_MAX or inf no upper end; `whole` makes it a count of whole numbers. The ends are
// written as whole numbers without decimals, others in %g. The text is:
// - for a count, "<low> 이상 <high> 이하의 정수를 입력하세요." whatever the value;
// - for NaN and the infinities, and for any value of a range without a lower end,
//   kValueNotFiniteMessage ("값이 유한하지 않습니다.");
// - else "<low>보다 큰 수를 입력하세요." or "<low> 이상의 수를 입력하세요." without an upper end,
//   "<low>보다 크고 <high> 이하의 수를 입력하세요." or "<low> 이상 <high> 이하의 수를 입력하세요."
//   with one.
// Whether the value lies in the range is the caller's to say: the text is only the wording.
std::string FieldRangeText(double value, double low, bool lowExcluded, double high, bool whole);
