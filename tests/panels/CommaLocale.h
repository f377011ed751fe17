#pragma once
// While it lives, the process-wide C++ locale writes numbers with a decimal comma and groups
// every three digits with a full stop, as a German-speaking system might; the locale before it
// comes back at the end.

#include <locale>
#include <string>

namespace paneltest {

class CommaDecimalLocale {
public:
    CommaDecimalLocale()
        : previous_(std::locale::global(std::locale(std::locale::classic(), new CommaNumbers)))
    {}
    ~CommaDecimalLocale() { std::locale::global(previous_); }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

private:
    struct CommaNumbers : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    std::locale previous_;
};

}  // namespace paneltest
