/*
 * Turns doubles into display text in two independent ways: NumberFormat::Format rounds and groups
 * the digits, while the helper class divides by thousands and looks up a suffix. Format takes its
 * separators from Current(), which prefers the pair set by Use and otherwise returns the locale's
 * pair, read once and kept; UseLocale only clears the replacement.
 */
#include "screens/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <optional>

namespace {

std::optional<NumberFormat::Separators>& Override() {
    static std::optional<NumberFormat::Separators> chosen;
    return chosen;
}

NumberFormat::Separators FromLocale() {
    NumberFormat::Separators result;
    try {
        const std::locale player("");
        const auto& punct = std::use_facet<std::numpunct<char>>(player);
        // The "C" locale has no grouping: it names no regional setting, so the default stays.
        if (!punct.grouping().empty()) {
            result.group = punct.thousands_sep();
            result.decimal = punct.decimal_point();
        }
    } catch (const std::exception&) {
        // An environment naming a locale the system does not have: the default separators.
    }
    // Equal characters would make the group and decimal marks indistinguishable, so both return to
    // the defaults.
    if (result.group == result.decimal) result = {};
    return result;
}

}  // namespace

NumberFormat::Separators NumberFormat::Current() {
    if (Override()) return *Override();
    static const Separators fromLocale = FromLocale();
    return fromLocale;
}

void NumberFormat::Use(Separators separators) {
    Override() = separators;
}

void NumberFormat::UseLocale() {
    Override().reset();
}

std::string NumberFormat::Format(double value, int decimals) {
    if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "∞" : "-∞");
    const Separators separators = Current();
    const double scale = std::pow(10.0, decimals);
    const bool negative = value < 0;
    // Works on the magnitude; the sign is added at the end. 1234.56 with one decimal becomes
    // 12346, later split into "1234" and "6".
    const double rounded = std::round(std::fabs(value) * scale);
    // A finite double has at most 309 digits before the point, so the buffer is large enough for
    // it.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", rounded);
    std::string all = digits;
    // Keeps at least one digit before the decimal mark: 0.3 with one decimal gives "3", padded to
    // "03" and shown as "0.3".
    if (static_cast<int>(all.size()) <= decimals)
        all.insert(0, static_cast<size_t>(decimals + 1) - all.size(), '0');
    const std::string whole = all.substr(0, all.size() - static_cast<size_t>(decimals));
    std::string text;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A separator goes where a multiple of three digits remains: "1234567" gets one before
        // indexes 1 and 4.
        if (i > 0 && (whole.size() - i) % 3 == 0) text += separators.group;
        text += whole[i];
    }
    if (decimals > 0) text += separators.decimal + all.substr(whole.size());
    // A negative value that rounds to zero loses its sign: -0.04 with one decimal reads "0.0".
    if (negative && rounded > 0) text.insert(0, "-");
    return text;
}

namespace ConsoleApplication1 {

double helper::Reduce(double value, int& divisions) {
    divisions = 0;
    // 1 234 567 takes two divisions to 1.234567, and exactly 1000 becomes 1 after one; values
    // below 1000, negative ones included, stay unchanged.
    while (value >= 1000) {
        value /= 1000;
        ++divisions;
    }
    return value;
}

std::string helper::Text(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

std::string helper::ToMyNumber(double value) {
    int divisions = 0;
    Reduce(value, divisions);
    return divisions < static_cast<int>(myNum.size()) ? myNum[static_cast<size_t>(divisions)] : "";
}

std::string helper::ToMyNumberOneDigit(double value) {
    int divisions = 0;
    return Text(Reduce(value, divisions));
}

std::string helper::ToMyNumberFull(double value) {
    return ToMyNumberOneDigit(value) + " " + ToMyNumber(value) + " (" + Text(value) + ")";
}

}  // namespace ConsoleApplication1
