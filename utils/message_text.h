#pragma once
// How a log message becomes text. Numbers print in their default short form, strings as they
// are, other objects through their own ToString() or operator<<, and a null message as nothing.
#include <concepts>
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace Vennic::Utils::Logs {

/// Up to 7 significant digits without trailing zeros: 12.5, 3, 0.01666667, 1.5E+08.
std::string FloatText(float value);
/// The shortest text that reads back as the same double: 2.5, 0.1, 1E+20.
std::string DoubleText(double value);

namespace detail {
template <class T>
concept HasToString = requires(const T& t) {
    { t.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept Streamable = requires(std::ostream& os, const T& t) {
    os << t;
};
template <class>
inline constexpr bool kAlwaysFalse = false;
}  // namespace detail

template <class T>
std::string MessageText(const T& message) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, std::nullptr_t>) {
        return {};
    } else if constexpr (std::is_pointer_v<U>) {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<U>>;
        if (message == nullptr) return {};
        if constexpr (std::is_same_v<Pointee, char>)
            return std::string(message);
        else
            return MessageText(*message);
    } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
        return std::string(std::string_view(message));
    } else if constexpr (std::is_same_v<U, bool>) {
        return message ? "True" : "False";
    } else if constexpr (std::is_same_v<U, char>) {
        return std::string(1, message);
    } else if constexpr (std::is_integral_v<U>) {
        return std::to_string(message);
    } else if constexpr (std::is_enum_v<U>) {
        return std::to_string(static_cast<std::underlying_type_t<U>>(message));
    } else if constexpr (std::is_same_v<U, float>) {
        return FloatText(message);
    } else if constexpr (std::is_floating_point_v<U>) {
        return DoubleText(static_cast<double>(message));
    } else if constexpr (detail::HasToString<U>) {
        return std::string(message.ToString());
    } else if constexpr (detail::Streamable<U>) {
        std::ostringstream out;
        out << message;
        return out.str();
    } else {
        static_assert(detail::kAlwaysFalse<U>, "a log message needs ToString() or operator<<");
    }
}

}  // namespace Vennic::Utils::Logs
