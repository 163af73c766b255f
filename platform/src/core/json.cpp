/*
 * Parses JSON text into a tree of values, each carrying the line and column where it began, and
 * offers typed read access to it. Parse runs a one-use Parser whose cursor moves forward through
 * the text: ParseValue picks a routine by the first character, and arrays and objects call back
 * into it one level deeper. The grammar is strict: comments, trailing commas, duplicate keys and
 * malformed UTF-8 in strings are refused. The first fault is kept with its position, and a failed
 * parse yields a null value beside the error.
 */
#include "platform/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <unordered_set>
#include <utility>

namespace ark::json {

std::string_view Describe(Type type) {
    switch (type) {
        case Type::Null:
            return "null";
        case Type::Bool:
            return "true or false";
        case Type::Number:
            return "a number";
        case Type::String:
            return "a string";
        case Type::Array:
            return "an array";
        case Type::Object:
            return "an object";
    }
    // Reached only by a value outside the enumerators; the switch has no default.
    return "a value";
}

std::optional<bool> Value::AsBool() const {
    if (const bool* b = std::get_if<bool>(&data_)) return *b;
    return std::nullopt;
}

std::optional<double> Value::AsNumber() const {
    if (const double* d = std::get_if<double>(&data_)) return *d;
    return std::nullopt;
}

std::optional<int64_t> Value::AsInteger() const {
    const double* d = std::get_if<double>(&data_);
    // From 2^53 on, a double no longer tells neighbouring integers apart: 9007199254740993 reads
    // as 9007199254740992. The limit itself is therefore refused, and 9007199254740991 is the
    // largest result. 3.0 gives 3, while 2.5 gives nothing.
    constexpr double kExactLimit = 9007199254740992.0;  // 2^53
    if (!d || std::trunc(*d) != *d || std::fabs(*d) >= kExactLimit) return std::nullopt;
    return static_cast<int64_t>(*d);
}

const std::string* Value::AsString() const {
    return std::get_if<std::string>(&data_);
}

const std::vector<Value>* Value::AsArray() const {
    return std::get_if<std::vector<Value>>(&data_);
}

const std::vector<Member>* Value::AsObject() const {
    return std::get_if<std::vector<Member>>(&data_);
}

// A linear search in member order. It gives null both for a missing key and for a value that is
// not an object, and the pointer it returns points into this value, so it lasts no longer than the
// members do.
const Value* Value::Find(std::string_view key) const {
    if (const auto* members = AsObject())
        for (const Member& m : *members)
            if (m.key == key) return &m.value;
    return nullptr;
}

std::string Error::ToString() const {
    return "line " + std::to_string(position.line) + ", column " + std::to_string(position.column) +
           ": " + message;
}

// A recursive-descent parser over the whole text. Every failure records the first fault and
// unwinds by returning false, so no exception ever leaves the reader.
class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    ParseResult Run() {
        ParseResult result;
        // A UTF-8 byte order mark is skipped. Moving lineStart_ along with the cursor makes the
        // first real character column 1.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = lineStart_ = 3;
        SkipSpace();
        if (AtEnd()) {
            Fail("the text is empty; expected a JSON value");
        } else if (ParseValue(result.value, 0)) {
            SkipSpace();
            if (!AtEnd()) Fail("unexpected " + Found() + " after the end of the JSON value");
        }
        if (error_) {
            // A failed parse may have filled part of the tree, so it is dropped and callers never
            // see half a document.
            result.value = Value();
            result.error = std::move(error_);
        }
        return result;
    }

  private:
    bool AtEnd() const { return pos_ >= text_.size(); }
    // The zero returned at the end matches no JSON token, so callers can test for a character
    // without a bounds check. A zero byte in the text looks the same, which is why Found asks
    // AtEnd first.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

    Position Here() { return At(pos_); }
    // Columns count code points: continuation bytes (10xxxxxx) do not start a character. The
    // column of the last place asked for is kept, and the next is counted from there, so a
    // long line costs its length once rather than once per value on it.
    Position At(size_t offset) {
        offset = std::min(offset, text_.size());
        // The cursor has moved to a new line since the last count, so counting starts again at
        // that line's first byte.
        if (columnAt_ < lineStart_) {
            columnAt_ = lineStart_;
            column_ = 1;
        }
        const auto starts = [&](size_t i) {
            return (static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80;
        };
        if (offset >= columnAt_) {
            // For {"é":1} the value 1 is at byte offset 6, but the two bytes of é count once,
            // which puts it in column 6.
            for (; columnAt_ < offset; ++columnAt_)
                if (starts(columnAt_)) ++column_;
            return {line_, column_};
        }
        // A little way back (the start of the token being read): count back from the cache.
        int column = column_;
        // The cache stays where it is, so looking back does not make the next look forward count
        // again.
        for (size_t i = std::max(offset, lineStart_); i < columnAt_; ++i)
            if (starts(i)) --column;
        return {line_, column};
    }

    bool Fail(std::string message) { return FailAt(Here(), std::move(message)); }
    bool FailAt(Position where, std::string message) {
        // Only the first fault is stored; one reported later, while the calls unwind, cannot
        // replace it. Returning false lets callers write return Fail(...).
        if (!error_) error_ = Error{where, std::move(message)};
        return false;
    }

    // A readable name for the character at the cursor, for "expected X, found Y" messages.
    std::string Found() const {
        if (AtEnd()) return "end of text";
        const unsigned char c = static_cast<unsigned char>(text_[pos_]);
        if (c < 0x20 || c == 0x7F) {
            static const char* kHex = "0123456789ABCDEF";
            // Two hex digits, high half first: a tab, byte 9, reads as 0x09.
            return std::string("control character 0x") + kHex[c >> 4] + kHex[c & 15];
        }
        if (c >= 0x80) return "a non-ASCII character";
        return std::string("'") + static_cast<char>(c) + "'";
    }

    void SkipSpace() {
        while (!AtEnd()) {
            const char c = text_[pos_];
            if (c == '\n') {
                // Only this routine advances the line count. That holds because no token may
                // contain a raw newline: strings refuse one. A carriage return is plain space, so
                // a CRLF pair counts as one line.
                ++line_;
                lineStart_ = ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else {
                break;
            }
        }
    }

    bool ParseValue(Value& out, int depth) {
        // Callers skip white space first, so this is the value's first character. At the end of
        // the text Peek gives zero, which falls to the default case and is reported as "found end
        // of text".
        out.position_ = Here();
        const char c = Peek();
        switch (c) {
            case '{':
                return ParseObject(out, depth);
            case '[':
                return ParseArray(out, depth);
            case '"': {
                std::string s;
                if (!ParseString(s)) return false;
                out.data_ = std::move(s);
                return true;
            }
            case 't':
                return ParseLiteral(out, "true", true);
            case 'f':
                return ParseLiteral(out, "false", false);
            case 'n':
                return ParseLiteral(out, "null", std::monostate{});
            case '\'':
                return Fail("strings must be in double quotes, not single quotes");
            case '/':
                return Fail("comments are not allowed in JSON");
            default:
                if (c == '-' || (c >= '0' && c <= '9')) return ParseNumber(out);
                return Fail("expected a value, found " + Found());
        }
    }

    template <class T>
    bool ParseLiteral(Value& out, std::string_view word, T value) {
        // The cursor has not moved yet, so the message names the first letter: "tru" gives "found
        // 't' (did you mean true?)".
        if (text_.substr(pos_, word.size()) != word) {
            return Fail("expected a value, found " + Found() + " (did you mean " +
                        std::string(word) + "?)");
        }
        pos_ += word.size();
        // Without this check "nullable" would be read as null, and the fault would show up later
        // as a missing comma or as stray text.
        if (!AtEnd() && IsWordChar(text_[pos_]))
            return Fail("unexpected " + Found() + " after " + std::string(word));
        out.data_ = value;
        return true;
    }

    static bool IsWordChar(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // The power of ten of a well-formed number's leading digit, plus one (1 for "5", 0 for
    // "0.5", -2 for "0.005"), clamped so that huge exponents cannot overflow.
    static long DecimalMagnitude(std::string_view n) {
        // Tells overflow from underflow by looking at the digits alone. "120" gives 3. "0.05e3"
        // gives 2: one zero after the point makes -1, the 5 ends the count, and the exponent adds
        // 3.
        size_t i = n.starts_with('-') ? 1 : 0;
        long magnitude = 0;
        bool seenDigit = false;
        for (; i < n.size() && IsDigit(n[i]); ++i) {
            if (n[i] != '0') seenDigit = true;
            if (seenDigit) ++magnitude;
        }
        if (i < n.size() && n[i] == '.') {
            for (++i; i < n.size() && IsDigit(n[i]); ++i) {
                // Once a non-zero digit has been seen, further fraction digits cannot change the
                // magnitude.
                if (seenDigit) continue;
                if (n[i] != '0')
                    seenDigit = true;
                else
                    --magnitude;
            }
        }
        // A zero mantissa is zero whatever its exponent, so 0e999 must not count as huge.
        if (!seenDigit) return 0;
        if (i < n.size() && (n[i] == 'e' || n[i] == 'E')) {
            ++i;
            const bool negative = i < n.size() && n[i] == '-';
            if (i < n.size() && (n[i] == '+' || n[i] == '-')) ++i;
            // Capping after every digit keeps the running value at or below 100000, so a very long
            // exponent cannot overflow the long.
            long exponent = 0;
            for (; i < n.size() && IsDigit(n[i]); ++i)
                exponent = std::min(exponent * 10 + (n[i] - '0'), 100000L);
            magnitude += negative ? -exponent : exponent;
        }
        return magnitude;
    }

    bool ParseNumber(Value& out) {
        // The grammar is checked by hand first, because std::from_chars is looser than JSON: it
        // would take "01", or stop halfway and report success. It then gets exactly the characters
        // accepted here.
        const size_t start = pos_;
        if (Peek() == '-') ++pos_;
        if (Peek() == '0') {
            ++pos_;
            // The cursor is already past the zero, so the position reported is that of the digit
            // after it.
            if (IsDigit(Peek())) return Fail("numbers must not have leading zeros");
        } else if (IsDigit(Peek())) {
            while (IsDigit(Peek())) ++pos_;
        } else {
            return Fail("expected a digit after '-', found " + Found());
        }
        if (Peek() == '.') {
            ++pos_;
            if (!IsDigit(Peek()))
                return Fail("expected a digit after the decimal point, found " + Found());
            while (IsDigit(Peek())) ++pos_;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++pos_;
            if (Peek() == '+' || Peek() == '-') ++pos_;
            if (!IsDigit(Peek())) return Fail("expected a digit in the exponent, found " + Found());
            while (IsDigit(Peek())) ++pos_;
        }
        // Catches text stuck to a number, such as 12px, 1.2.3 or 0x10, instead of ending the
        // number early.
        if (!AtEnd() && (IsWordChar(text_[pos_]) || text_[pos_] == '.'))
            return Fail("unexpected " + Found() + " in a number");
        double value = 0;
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        const auto [ptr, ec] = std::from_chars(first, last, value);
        // 1e400 has magnitude 401 and is refused; 1e-400 has magnitude -399 and becomes 0.0.
        if (ec == std::errc::result_out_of_range) {
            // Both overflow and underflow land here; a tiny number reads as zero, a huge one
            // is refused.
            if (DecimalMagnitude(std::string_view(first, static_cast<size_t>(last - first))) > 0)
                return FailAt(At(start), "number out of range: " + std::string(first, last));
            value = 0.0;
        } else if (ec != std::errc() || ptr != last || !std::isfinite(value)) {
            return FailAt(At(start), "malformed number: " + std::string(first, last));
        }
        out.data_ = value;
        return true;
    }

    // Writes one code point as one to four bytes: U+20AC becomes E2 82 AC. It does not check for
    // surrogates; ParseString has ruled them out or joined them before calling.
    static void AppendUtf8(std::string& s, uint32_t cp) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Expects the cursor just after the u and leaves it after the fourth digit. On a bad digit or
    // the end of the text it stays there, so the error points at the culprit.
    bool ReadHex4(uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = Peek();
            uint32_t digit = 0;
            if (c >= '0' && c <= '9')
                digit = static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<uint32_t>(c - 'A' + 10);
            else
                return Fail("expected four hex digits after \\u, found " + Found());
            out = out * 16 + digit;
            ++pos_;
        }
        return true;
    }

    // Checks one UTF-8 sequence at the cursor and copies it; refuses overlong forms,
    // encoded surrogates and code points above U+10FFFF.
    bool CopyUtf8(std::string& s) {
        const auto byte = [&](size_t i) { return static_cast<unsigned char>(text_[i]); };
        const unsigned char lead = byte(pos_);
        int length = 0;
        uint32_t cp = 0;
        // Leads C0 and C1 could only start overlong two-byte forms, and F5 and up only code points
        // that are too large, so the ranges leave them out. A continuation byte in the lead
        // position fails as well.
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2, cp = lead & 0x1F;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3, cp = lead & 0x0F;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4, cp = lead & 0x07;
        else
            return Fail("invalid UTF-8 in a string");
        // This must come before the loop below, which reads the continuation bytes without a
        // bounds check of its own.
        if (pos_ + static_cast<size_t>(length) > text_.size())
            return Fail("invalid UTF-8 in a string");
        for (int i = 1; i < length; ++i) {
            const unsigned char c = byte(pos_ + static_cast<size_t>(i));
            if ((c & 0xC0) != 0x80) return Fail("invalid UTF-8 in a string");
            cp = (cp << 6) | (c & 0x3F);
        }
        // Two-byte forms need no test, as the lead range has settled them. E0 9F BF decodes to
        // 0x7FF, which fits in two bytes, so it is refused as overlong.
        const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
        if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return Fail("invalid UTF-8 in a string");
        s.append(text_.substr(pos_, static_cast<size_t>(length)));
        pos_ += static_cast<size_t>(length);
        return true;
    }

    bool ParseString(std::string& out) {
        // Kept because an unclosed string is best reported at its opening quote; the place where
        // the text ran out says little.
        const Position start = Here();
        ++pos_;  // the opening quote
        for (;;) {
            if (AtEnd()) return FailAt(start, "the string starting here is never closed");
            const unsigned char c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return true;
            }
            // Control characters must be written as escapes. A raw newline most likely means a
            // forgotten quote, so it is reported at the start of the string, and others at the
            // character itself.
            if (c < 0x20) {
                if (c == '\n')
                    return FailAt(start,
                                  "the string starting here is never closed "
                                  "on its line");
                return Fail("unescaped " + Found() + " in a string");
            }
            // Bytes above ASCII are checked and copied a whole sequence at a time, so text
            // appended to the output is valid UTF-8.
            if (c >= 0x80) {
                if (!CopyUtf8(out)) return false;
                continue;
            }
            if (c != '\\') {
                out += static_cast<char>(c);
                ++pos_;
                continue;
            }
            ++pos_;
            const char e = Peek();
            // Steps past the escape letter even when the text ended at the backslash, which leaves
            // the cursor one beyond the end; the default case takes that step back.
            ++pos_;
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    // The cursor is after the u, so two back is the backslash. Surrogate faults
                    // are reported there, although they are found only once the digits have been
                    // read.
                    const Position escape = At(pos_ - 2);
                    uint32_t cp = 0;
                    if (!ReadHex4(cp)) return false;
                    // A low half is valid only as the second of a pair, and the branch below
                    // consumes it there, so one met here stands alone.
                    if (cp >= 0xDC00 && cp <= 0xDFFF)
                        return FailAt(escape, "a low surrogate \\u escape without a high one");
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        uint32_t low = 0;
                        if (text_.substr(pos_, 2) != "\\u")
                            return FailAt(escape,
                                          "a high surrogate \\u escape must be followed "
                                          "by a low one");
                        pos_ += 2;
                        if (!ReadHex4(low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF)
                            return FailAt(escape,
                                          "a high surrogate \\u escape must be followed "
                                          "by a low one");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default:
                    // Back onto the character after the backslash, so that the message names it
                    // and its position is right.
                    --pos_;
                    if (AtEnd()) return FailAt(start, "the string starting here is never closed");
                    return Fail("unknown escape in a string: a backslash followed by " + Found());
            }
        }
    }

    bool EnterNesting(int depth) {
        // Each level of arrays and objects costs several stack frames, so the depth is limited
        // before going down. The outermost container has depth 0, hence exactly kMaxDepth levels
        // are allowed.
        if (depth >= kMaxDepth)
            return Fail("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
        return true;
    }

    bool ParseArray(Value& out, int depth) {
        if (!EnterNesting(depth)) return false;
        ++pos_;
        std::vector<Value> items;
        SkipSpace();
        // The empty array is handled apart, because inside the loop a closing bracket can only
        // follow a comma and is an error there.
        if (Peek() == ']') {
            ++pos_;
            out.data_ = std::move(items);
            return true;
        }
        for (;;) {
            // The element is parsed in its final place. The reference stays valid throughout,
            // since nested arrays fill vectors of their own and this one grows only on the next
            // round.
            items.emplace_back();
            if (!ParseValue(items.back(), depth + 1)) return false;
            SkipSpace();
            if (Peek() == ']') {
                ++pos_;
                break;
            }
            if (Peek() != ',')
                return Fail("expected ',' or ']' after an array element, found " + Found());
            ++pos_;
            SkipSpace();
            if (Peek() == ']') return Fail("trailing comma: a ']' may not follow a ','");
        }
        out.data_ = std::move(items);
        return true;
    }

    bool ParseObject(Value& out, int depth) {
        if (!EnterNesting(depth)) return false;
        ++pos_;
        std::vector<Member> members;
        std::unordered_set<std::string> seen;  // the keys so far, to refuse a duplicate
        SkipSpace();
        if (Peek() == '}') {
            ++pos_;
            out.data_ = std::move(members);
            return true;
        }
        for (;;) {
            // The empty object was dealt with above, so a closing brace here can only come after a
            // comma.
            if (Peek() == '}') return Fail("trailing comma: a '}' may not follow a ','");
            if (Peek() != '"') {
                if (Peek() == '\'') return Fail("keys must be in double quotes, not single quotes");
                return Fail("expected a key in double quotes, found " + Found());
            }
            Member member;
            member.keyPosition = Here();
            if (!ParseString(member.key)) return false;
            if (!seen.insert(member.key).second)
                return FailAt(member.keyPosition, "duplicate key \"" + member.key + "\"");
            SkipSpace();
            if (Peek() != ':')
                return Fail("expected ':' after the key \"" + member.key + "\", found " + Found());
            ++pos_;
            SkipSpace();
            if (!ParseValue(member.value, depth + 1)) return false;
            // Members keep the order of the text; the set serves only to spot duplicates and is
            // dropped at the end.
            members.push_back(std::move(member));
            SkipSpace();
            if (Peek() == '}') {
                ++pos_;
                break;
            }
            if (Peek() != ',')
                return Fail("expected ',' or '}' after an object member, found " + Found());
            ++pos_;
            SkipSpace();
        }
        out.data_ = std::move(members);
        return true;
    }

    // A view, not a copy: the text must stay alive while the parser runs. Strings in the result
    // are copies and do not depend on it.
    std::string_view text_;
    size_t pos_ = 0;
    // Byte offset of the current line's first character. It must move together with line_, or
    // columns would be counted from the wrong line.
    size_t lineStart_ = 0;
    int line_ = 1;
    size_t columnAt_ = 0;  // where column_ was last counted to, on the current line
    int column_ = 1;
    std::optional<Error> error_;
};

ParseResult Parse(std::string_view text) {
    // A parser serves one text only, since its cursor, line count and error are never reset.
    return Parser(text).Run();
}

}  // namespace ark::json
