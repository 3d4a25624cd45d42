#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Lumet::Analysis {

/// One value of an event's pair list: a text, a whole number, a number or a truth value. Numbers
/// stay numbers on the way to the sinks; Text() is the value's text for the SDK that takes texts.
class AnalysisValue {
public:
    using Variant = std::variant<std::string, int64_t, double, bool>;

    AnalysisValue() : m_value(std::string()) {}
    AnalysisValue(const char* text) : m_value(std::string(text ? text : "")) {}
    AnalysisValue(std::string text) : m_value(std::move(text)) {}
    AnalysisValue(bool flag) : m_value(flag) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) AnalysisValue(T number) : m_value(static_cast<int64_t>(number)) {}
    /// A float keeps the digits it shows (12.3f is 12.3, not 12.300000190734863).
    AnalysisValue(float number);
    AnalysisValue(double number) : m_value(number) {}

    const Variant& Value() const { return m_value; }
    bool IsText() const { return std::holds_alternative<std::string>(m_value); }
    /// The value as text: numbers in their shortest form, truth values "True" / "False".
    std::string Text() const;
    bool operator==(const AnalysisValue& other) const = default;

private:
    Variant m_value;
};

/// An event's pairs in the order they were given; names are unique.
using AnalysisParams = std::vector<std::pair<std::string, AnalysisValue>>;

} // namespace Lumet::Analysis
