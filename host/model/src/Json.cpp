#include "hostsim/Json.h"

#include <cmath>

namespace hostsim {

namespace {

// Whole doubles that an int64 holds exactly become integers, which are written without a
// fraction; -0 stays a double so that its sign is kept.
void WholeNumbersAsIntegers(Json& value)
{
    if (value.is_number_float()) {
        const double v = value.get<double>();
        constexpr double kExact = 9007199254740992.0;  // 2^53
        if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) <= kExact &&
            !(v == 0.0 && std::signbit(v))) {
            value = static_cast<std::int64_t>(v);
        }
        return;
    }
    if (value.is_structured()) {
        for (Json& item : value) WholeNumbersAsIntegers(item);
    }
}

}  // namespace

std::string JsonText(Json value)
{
    WholeNumbersAsIntegers(value);
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> ParseJson(std::string_view text, std::string* error)
{
    try {
        return Json::parse(text.begin(), text.end(), nullptr, true, false);
    } catch (const Json::parse_error& e) {
        if (error != nullptr)
            *error = std::string(e.what()) + " (byte " + std::to_string(e.byte) + ")";
        return std::nullopt;
    } catch (const Json::exception& e) {
        // A number beyond the range of a double, which the reader refuses rather than reading as
        // infinite.
        if (error != nullptr) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace hostsim
