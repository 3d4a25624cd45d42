/*
 * Converts event values to stable, readable numbers and text.
 */
#include "Lumet/Analysis/AnalysisValue.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Lumet::Analysis {

AnalysisValue::AnalysisValue(float number) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, number);
    // The shortest digits that identify the float are read back as a double, where a plain cast
    // would expose its binary error. Infinities and NaN skip this and are cast.
    m_value = (ec == std::errc() && std::isfinite(number))
                  ? std::strtod(std::string(text, end).c_str(), nullptr)
                  : static_cast<double>(number);
}

std::string AnalysisValue::Text() const {
    struct Visitor {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int64_t n) const { return std::to_string(n); }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(double d) const {
            char text[32];
            // Writes 0.5 as "0.5", where std::to_string would give "0.500000".
            auto [end, ec] = std::to_chars(text, text + sizeof text, d);
            return ec == std::errc() ? std::string(text, end) : std::to_string(d);
        }
    };
    return std::visit(Visitor{}, m_value);
}

} // namespace Lumet::Analysis
