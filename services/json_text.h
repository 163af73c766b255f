#pragma once
// Writing JSON text: the services' files (the notification schedule, the analytics lines)
// are written by hand and read back with ark::json.
#include <string>
#include <string_view>

namespace json_text {

/// `text` as a JSON string literal, quotes included.
inline std::string Quoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace json_text
