#pragma once
// A small, strict JSON reader for the game's packaged data (catalogue, settings).
//
// It accepts exactly RFC 8259 JSON, plus one leading UTF-8 byte order mark, and refuses
// everything else with the line and column of the first fault: comments, trailing commas,
// single quotes, leading zeros, bare control characters, invalid UTF-8, lone surrogates,
// duplicate object keys, numbers out of range, text after the value and nesting deeper than
// kMaxDepth. It never throws and never crashes on malformed input.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ark::json {

enum class Type : uint8_t { Null, Bool, Number, String, Array, Object };

/// "null", "true or false", "a number", "a string", "an array", "an object": for messages.
std::string_view Describe(Type type);

/// A place in the text: 1-based line and column. Columns count characters (UTF-8 code
/// points), so they match what an editor shows.
struct Position {
    int line = 1;
    int column = 1;
    bool operator==(const Position&) const = default;
};

/// The deepest nesting of arrays and objects the reader accepts.
inline constexpr int kMaxDepth = 128;

struct Member;

/// One JSON value, with the position where it starts in the text.
class Value {
  public:
    Value() = default;

    Type type() const { return static_cast<Type>(data_.index()); }
    Position position() const { return position_; }
    bool isNull() const { return type() == Type::Null; }

    /// The value if it has that type, else nullopt or nullptr.
    std::optional<bool> AsBool() const;
    std::optional<double> AsNumber() const;
    /// A number with a whole value whose magnitude is below 2^53 (so exact in a double);
    /// "10", "-3" and "1e2" qualify, "2.5" does not.
    std::optional<int64_t> AsInteger() const;
    const std::string* AsString() const;
    const std::vector<Value>* AsArray() const;
    const std::vector<Member>* AsObject() const;

    /// The member of an object with this key, or nullptr (also when this is not an object).
    const Value* Find(std::string_view key) const;

  private:
    friend class Parser;
    std::variant<std::monostate, bool, double, std::string, std::vector<Value>, std::vector<Member>>
        data_;
    Position position_;
};

struct Member {
    std::string key;
    Position keyPosition;
    Value value;
};

struct Error {
    Position position;
    std::string message;
    /// "line 3, column 7: <message>".
    std::string ToString() const;
};

struct ParseResult {
    Value value;                 ///< Null when parsing failed.
    std::optional<Error> error;  ///< Set when the text was refused.
    explicit operator bool() const { return !error; }
};

/// Parses a whole text as one JSON value.
ParseResult Parse(std::string_view text);

}  // namespace ark::json
