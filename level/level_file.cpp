/*
 * Reads a level text into a level definition and stops at the first fault with a message naming
 * the source and, where one line is to blame, that line. ForEachLine feeds the non-blank lines to
 * LevelReader, which sends those with a keyword prefix to KeywordLine and the rest to MapRow;
 * Finish then checks what only the whole text can show. The reader fills its own copy and hands it
 * over on success, so a refused text leaves the caller's level untouched. Its row and line
 * counters are not reset, so one reader serves one text. ReadLevelMode walks the same lines but
 * looks at MODE alone.
 */
#include "level/level_file.h"

#include "platform/log.h"
#include "platform/random.h"

#include <algorithm>
#include <utility>

namespace {

// The line feed is absent because ForEachLine already splits the text on it.
constexpr std::string_view kBlank = " \t\r\v\f";

// The result is a view into the caller's text and lives no longer than that text. Input of blanks
// alone gives an empty view.
std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(kBlank);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlank) - first + 1);
}

// A decimal integer (optional sign, digits) with blanks around it allowed; nothing else.
std::optional<int32_t> ParseInt(std::string_view piece) {
    piece = Trim(piece);
    bool negative = false;
    if (!piece.empty() && (piece[0] == '+' || piece[0] == '-')) {
        negative = piece[0] == '-';
        piece.remove_prefix(1);
    }
    // Catches an empty piece as well as a lone sign such as "-".
    if (piece.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the piece is.
        // 2147483648 passes here because it is valid with a minus sign; the check after the
        // negation refuses it without one.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return std::nullopt;
    return static_cast<int32_t>(value);
}

enum class Keyword { Mode, Size, Limit, ColorLimit, Stars, Powerups };

struct KeywordRule {
    Keyword keyword;
    // The space at the end keeps "MODE2" from counting as a keyword line; it goes to MapRow, and
    // NotACode then explains the mistake.
    std::string_view prefix;   // what a line must begin with, trailing space included
    std::string_view word;     // what is removed from the line before its numbers are read
    int numbers;               // how many numbers are read
    std::string_view example;  // shown in messages
};

// Tested in this order: "COLOR LIMIT 4" does not begin with "LIMIT ", so the order only
// matters for files that would be wrong anyway.
constexpr KeywordRule kKeywords[] = {
    {Keyword::Mode, "MODE ", "MODE", 1, "MODE 2"},
    {Keyword::Size, "SIZE ", "SIZE", 2, "SIZE 11/70"},
    {Keyword::Limit, "LIMIT ", "LIMIT", 2, "LIMIT 0/25"},
    {Keyword::ColorLimit, "COLOR LIMIT ", "COLOR LIMIT", 1, "COLOR LIMIT 4"},
    {Keyword::Stars, "STARS ", "STARS", 3, "STARS 1000/2500/4000"},
    {Keyword::Powerups, "POWERUPS ", "POWERUPS", 4, "POWERUPS 1/1/1/1"},
};

const KeywordRule* Classify(std::string_view line) {
    for (const KeywordRule& rule : kKeywords)
        if (line.starts_with(rule.prefix)) return &rule;
    return nullptr;
}

// Cuts out every occurrence, not just the first: "SIZE 11/70" without "SIZE" becomes " 11/70". The
// word must not be empty, because the search would then find it at the same place forever.
std::string RemoveAll(std::string_view line, std::string_view word) {
    std::string out;
    out.reserve(line.size());
    size_t at = 0;
    for (size_t found; (found = line.find(word, at)) != std::string_view::npos;) {
        out.append(line.substr(at, found - at));
        at = found + word.size();
    }
    out.append(line.substr(at));
    return out;
}

// A piece of the file quoted in a message: printable, and short enough to read.
std::string Quote(std::string_view piece) {
    constexpr size_t kLongest = 40;
    if (piece.size() <= kLongest) return ark::log::Printable(piece);
    return ark::log::Printable(piece.substr(0, kLongest)) + "...";
}

std::string Ordinal(int n) {
    const int tens = n % 100;
    const char* suffix = "th";
    // 11, 12 and 13 take "th" in every hundred, so 111 becomes "111th" while 21 becomes "21st" and
    // 102 becomes "102nd".
    if (tens < 11 || tens > 13) {
        if (n % 10 == 1)
            suffix = "st";
        else if (n % 10 == 2)
            suffix = "nd";
        else if (n % 10 == 3)
            suffix = "rd";
    }
    return std::to_string(n) + suffix;
}

// Walks the lines of a level text with their numbers in the file (from 1), skipping lines
// that hold only blanks; a Windows line end leaves a carriage return, which counts as blank.
template <class Visit>
bool ForEachLine(std::string_view text, Visit&& visit) {
    // Drops a UTF-8 byte order mark, which would otherwise stick to the first keyword and keep it
    // from beginning its line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int number = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Blank lines are counted although they are not visited, so the numbers in messages match
        // those of a text editor.
        ++number;
        const std::string_view line = text.substr(start, end - start);
        // A visitor that returns false ends the walk, and the caller gets false as well.
        if (line.find_first_not_of(kBlank) != std::string_view::npos && !visit(line, number))
            return false;
        // After the last line this is one past the size, which ends the loop. A text ending in a
        // line feed gives one more, empty line, which is skipped as blank.
        start = end + 1;
    }
    return true;
}

class LevelReader {
  public:
    // Starts from the previous level: values a file leaves out keep theirs.
    LevelReader(std::string_view source, std::span<const ItemKind> catalogue,
                const LevelDefinition& previous, LevelReadResult& result)
        : next_(previous), source_(source), catalogue_(catalogue), result_(result) {
        // These four describe the map itself and are not inherited. Without the clearing, a
        // shorter map would keep balls of the previous level in the rows it does not reach.
        next_.map.fill(0);
        next_.colorsDict.clear();
        next_.colorKey = 0;
        next_.cubCount = 0;
    }

    bool Read(std::string_view text, LevelDefinition& level) {
        // Checked first because with no catalogue each code would be refused as out of range,
        // which would hide the real cause.
        if (catalogue_.empty()) return FailFile("no item catalogue is loaded");
        const bool read = ForEachLine(text, [this](std::string_view line, int number) {
            line_ = number;
            const KeywordRule* rule = Classify(line);
            return rule ? KeywordLine(*rule, line) : MapRow(line);
        });
        // Finish runs only when each line was accepted, so it can rely on the values it compares.
        if (!read || !Finish()) return false;
        level = std::move(next_);
        return true;
    }

  private:
    // Returns false so that a caller can record the message and stop in a single return statement.
    bool Fail(std::string message) {
        result_.error =
            ark::log::Printable(source_) + ", line " + std::to_string(line_) + ": " + message;
        return false;
    }
    // Finish runs after the walk, when line_ stands on the last visited line, so the line to blame
    // has to be given.
    bool FailAt(int line, std::string message) {
        line_ = line;
        return Fail(std::move(message));
    }
    bool FailFile(std::string message) {
        result_.error = ark::log::Printable(source_) + ": " + message;
        return false;
    }

    bool KeywordLine(const KeywordRule& rule, std::string_view line) {
        const std::string rest = RemoveAll(line, rule.word);
        std::vector<std::string_view> pieces;
        if (rule.numbers == 1) {
            // The whole rest is one piece, so "MODE 2/1" is refused because "2/1" is not a whole
            // number.
            pieces.push_back(Trim(rest));
        } else {
            // A line with more pieces than its keyword takes is a mistake, and collecting them
            // all would let one line take any amount of memory: stop at the first extra one.
            const std::string_view body = Trim(rest);
            size_t at = 0;
            while (at <= body.size()) {
                size_t slash = body.find('/', at);
                if (slash == std::string_view::npos) slash = body.size();
                // Empty pieces are passed over, so "STARS 1000//2500/4000" still gives three
                // numbers.
                if (slash > at) {
                    if (static_cast<int>(pieces.size()) == rule.numbers) {
                        return Fail(std::string(rule.word) + " takes " +
                                    std::to_string(rule.numbers) +
                                    " numbers separated by '/', as in \"" +
                                    std::string(rule.example) + "\"; this line gives more");
                    }
                    pieces.push_back(body.substr(at, slash - at));
                }
                at = slash + 1;
            }
        }
        // The count is tested first, so pieces[0] exists when it is read. The second test catches
        // a keyword with one number and nothing after it, whose single piece is empty.
        if (static_cast<int>(pieces.size()) < rule.numbers || Trim(pieces[0]).empty()) {
            const std::string what =
                rule.numbers == 1 ? "a number"
                                  : std::to_string(rule.numbers) + " numbers separated by '/'";
            return Fail(std::string(rule.word) + " needs " + what + ", as in \"" +
                        std::string(rule.example) + "\"");
        }
        // Four is the largest count in kKeywords; a keyword with more numbers needs a longer
        // array.
        int32_t v[4] = {};
        // The type of a LIMIT is not read: every limit is a number of moves.
        const int first = rule.keyword == Keyword::Limit ? 1 : 0;
        for (int i = first; i < rule.numbers; ++i) {
            const auto n = ParseInt(pieces[static_cast<size_t>(i)]);
            if (!n) {
                return Fail("\"" + Quote(Trim(pieces[static_cast<size_t>(i)])) + "\" in " +
                            std::string(rule.word) + " is not a whole number");
            }
            v[i] = *n;
        }
        switch (rule.keyword) {
            case Keyword::Mode:
                if (v[0] < 0 || v[0] > 2) {
                    return Fail("MODE " + std::to_string(v[0]) +
                                " is not a level mode (0 Top, 1 Round, 2 RescuePets)");
                }
                // A later MODE line replaces an earlier one, but each is kept in modeLines for the
                // log.
                next_.mode = static_cast<TargetType>(v[0]);
                result_.modeLines.push_back(v[0]);
                return true;
            case Keyword::Size:
                // The width is fixed because MapRow computes its cell indices with kLevelColumns.
                if (v[0] != kLevelColumns) {
                    return Fail("SIZE gives " + std::to_string(v[0]) + " columns; a level is " +
                                std::to_string(kLevelColumns) + " columns wide");
                }
                if (v[1] < 1 || v[1] > kLevelRows) {
                    return Fail("SIZE gives " + std::to_string(v[1]) + " rows; a level has 1 to " +
                                std::to_string(kLevelRows) + " rows");
                }
                next_.maxCols = v[0];
                next_.maxRows = v[1];
                sizeLine_ = line_;
                return true;
            case Keyword::Limit:
                // A negative limit is not refused but becomes 0.
                next_.limitAmount = std::max(0, v[1]);
                return true;
            case Keyword::ColorLimit:
                // Stored as given, whatever its size; DefaultColors deals with numbers outside its
                // range.
                next_.colors = v[0];
                return true;
            case Keyword::Stars:
                // Since accepted thresholds start at 1, a star1 below 1 tells Finish that no STARS
                // line was ever read.
                if (v[0] < 1 || v[0] > v[1] || v[1] > v[2]) {
                    return Fail("STARS " + std::to_string(v[0]) + "/" + std::to_string(v[1]) + "/" +
                                std::to_string(v[2]) +
                                ": the thresholds must rise (or stay) from at least 1");
                }
                next_.star1 = v[0];
                next_.star2 = v[1];
                next_.star3 = v[2];
                return true;
            case Keyword::Powerups:
                std::copy(v, v + 4, next_.powerups.begin());
                return true;
        }
        return true;
    }

    bool MapRow(std::string_view line) {
        // row_ counts map rows only, not keyword or blank lines. The check comes before any cell
        // is written, so the index below stays inside the map.
        if (row_ >= kLevelRows) {
            return Fail("the map has more than " + std::to_string(kLevelRows) +
                        " rows; a level has at most " + std::to_string(kLevelRows));
        }
        int column = 0;
        bool hasBall = false;
        size_t at = 0;
        while (true) {
            const size_t start = line.find_first_not_of(kBlank, at);
            if (start == std::string_view::npos) break;
            size_t end = line.find_first_of(kBlank, start);
            if (end == std::string_view::npos) end = line.size();
            const std::string_view piece = line.substr(start, end - start);
            at = end;
            // Without this stop a twelfth code would land in the next row: column 11 of row 0 has
            // index 11, which is column 0 of row 1.
            if (column >= kLevelColumns) {
                return Fail("the map row has more than " + std::to_string(kLevelColumns) +
                            " codes; a row holds at most " + std::to_string(kLevelColumns));
            }
            const auto code = ParseInt(piece);
            if (!code) return NotACode(line, piece, column);
            const int size = static_cast<int>(catalogue_.size());
            if (*code < 0 || *code >= size) {
                return Fail("code " + std::to_string(*code) + " (the " + Ordinal(column + 1) +
                            " on the line) is not in the item catalogue (codes 0 to " +
                            std::to_string(size - 1) + ")");
            }
            // Code 0 is an empty cell: it is stored but gives no colour and does not mark the row
            // as holding a ball.
            if (*code > 0) {
                hasBall = true;
                NoteKind(catalogue_[static_cast<size_t>(*code)]);
            }
            // Column 3 of row 2 goes to 3 + 11 * 2 = 25. A row with fewer codes leaves its
            // remaining cells at 0.
            next_.map[static_cast<size_t>(column + kLevelColumns * row_)] = *code;
            ++column;
        }
        // Only rows with balls count towards the size check in Finish, so rows of zeros may run
        // past the declared size.
        if (hasBall) {
            lastBallRow_ = row_;
            lastBallLine_ = line_;
        }
        ++row_;
        return true;
    }

    bool NotACode(std::string_view line, std::string_view piece, int column) {
        // A keyword after a blank (" MODE 2") or without its space ("MODE2", or "MODE" alone)
        // lands here; say which plainly.
        const std::string_view trimmed = Trim(line);
        for (const KeywordRule& rule : kKeywords) {
            if (trimmed.starts_with(rule.prefix) && trimmed.size() < line.size() &&
                !line.starts_with(rule.word)) {
                return Fail("\"" + std::string(rule.word) +
                            "\" must begin its line, with no blank before it, as in \"" +
                            std::string(rule.example) + "\"");
            }
        }
        // Comes second so that " MODE 2" gets the message about the leading blank, and "MODE2" the
        // one about the missing space.
        for (const KeywordRule& rule : kKeywords) {
            if (trimmed.starts_with(rule.word)) {
                return Fail("\"" + std::string(rule.word) +
                            "\" must be followed by a space and its value, as in \"" +
                            std::string(rule.example) + "\"");
            }
        }
        return Fail("\"" + Quote(piece) + "\" (the " + Ordinal(column + 1) +
                    " on the line) is not a cell code");
    }

    void NoteKind(const ItemKind& kind) {
        if (IsColorBallType(kind.itemType) && IsBallColor(kind.color)) {
            const bool known =
                std::any_of(next_.colorsDict.begin(), next_.colorsDict.end(),
                            [&](const auto& entry) { return entry.second == kind.color; });
            // Colours are numbered in the order they first appear: red, blue, red gives 0 for red,
            // 1 for blue and a colorKey of 2. The key moves on only for a new colour, which keeps
            // the keys free of gaps for LevelData::GetRandomColor.
            if (!known) next_.colorsDict.emplace(next_.colorKey++, kind.color);
        }
        // Counts each Cub on the map, whatever its colour; a RescuePets level takes this number as
        // its target.
        if (kind.itemType == ItemTypes::Cub) ++next_.cubCount;
    }

    bool Finish() {
        // Values inherited from the previous level satisfy these three checks too, so they refuse
        // a text only when neither source supplies the value.
        if (!next_.mode) return FailFile("the level gives no MODE (for example \"MODE 2\")");
        if (next_.maxCols != kLevelColumns || next_.maxRows < 1)
            return FailFile("the level gives no SIZE (for example \"SIZE 11/70\")");
        if (next_.star1 < 1)
            return FailFile("the level gives no STARS (for example \"STARS 1000/2500/4000\")");
        if (lastBallRow_ >= 0) {
            // The grid builder clamps rows to the declared size, so a ball beyond it would be
            // stacked onto the last row instead of landing where the file puts it.
            const bool round = next_.mode == TargetType::Round;
            // Rows are counted from 0, so a last ball in row 9 needs 10 rows, or 16 in a rounded
            // level.
            const int needed = lastBallRow_ + 1 + (round ? 6 : 0);
            if (needed > next_.maxRows) {
                const std::string sizeSource =
                    sizeLine_ ? "SIZE on line " + std::to_string(sizeLine_) + " gives "
                              : "SIZE, kept from the previous level, gives ";
                return FailAt(
                    lastBallLine_,
                    std::string(round ? "a rounded level is placed 6 rows lower, so " : "") +
                        "this map row (the " + Ordinal(lastBallRow_ + 1) + ") needs at least " +
                        std::to_string(needed) + " rows, but " + sizeSource +
                        std::to_string(next_.maxRows));
            }
        }
        // Reached when no Simple or Cub ball on the map has a real colour. colorKey stays 0, which
        // tells such a level from one whose map gave the colours.
        if (next_.colorsDict.empty()) DefaultColors();
        switch (*next_.mode) {
            case TargetType::RescuePets:
                next_.totalTargetCount = next_.cubCount;
                break;
            case TargetType::Round:
                next_.totalTargetCount = 1;
                break;
            // Every top-row cell yields one target star: an empty one when the level is
            // built, a filled one when its ball is cleared.
            case TargetType::Top:
                next_.totalTargetCount = kLevelColumns;
                break;
        }
        return true;
    }

    // A map without any fixed colour plays in yellow and red, plus further colours drawn from
    // blue, green and violet up to the colour limit. Only five such colours exist.
    void DefaultColors() {
        next_.colorsDict.emplace(0, ItemColor::YELLOW);
        next_.colorsDict.emplace(1, ItemColor::RED);
        // The limit includes yellow and red: COLOR LIMIT 4 draws two more colours under the keys 2
        // and 3, while 2 or less draws none.
        int wanted = next_.colors;
        if (wanted > 5) {
            result_.warnings.push_back(ark::log::Printable(source_) + ": COLOR LIMIT " +
                                       std::to_string(wanted) +
                                       " asks for more than the five default colours; the level "
                                       "plays in yellow, red, blue, green and violet");
            // The cap allows three draws at most, exactly as many as there are colours in left.
            wanted = 5;
        }
        std::vector<ItemColor> left{ItemColor::BLUE, ItemColor::GREEN, ItemColor::VIOLET};
        for (int i = 0; i < wanted - 2; ++i) {
            const int pick = ark::Random::Range(0, static_cast<int>(left.size()));
            next_.colorsDict.emplace(i + 2, left[static_cast<size_t>(pick)]);
            // Removing the drawn colour keeps it from being picked twice.
            left.erase(left.begin() + pick);
        }
    }

    LevelDefinition next_;
    std::string_view source_;
    std::span<const ItemKind> catalogue_;
    // Refers to the caller's result, which must outlive the reader.
    LevelReadResult& result_;
    int line_ = 0;
    int row_ = 0;
    // 0 means that this text gave no SIZE, since line numbers start at 1; Finish words its message
    // accordingly.
    int sizeLine_ = 0;
    // -1 means no ball so far and skips the size check in Finish; 0 would already be a real row.
    int lastBallRow_ = -1;
    int lastBallLine_ = 0;
};

}  // namespace

LevelReadResult ReadLevelText(std::string_view text, std::string_view source,
                              std::span<const ItemKind> catalogue, LevelDefinition& level) {
    LevelReadResult result;
    // The same level serves as the starting point here and as the output of Read, which works
    // because the reader copies it on construction.
    LevelReader reader(source, catalogue, level, result);
    if (!reader.Read(text, level)) {
        // A refused text may already have noted MODE lines; they are dropped so that the result
        // carries the error alone.
        result.warnings.clear();
        result.modeLines.clear();
    }
    return result;
}

LevelModeResult ReadLevelMode(std::string_view text, std::string_view source) {
    LevelModeResult result;
    ForEachLine(text, [&](std::string_view line, int number) {
        if (!line.starts_with("MODE ")) return true;
        const auto mode = ParseInt(RemoveAll(line, "MODE"));
        if (!mode || *mode < 0 || *mode > 2) {
            result.error = ark::log::Printable(source) + ", line " + std::to_string(number) +
                           ": MODE needs a level mode (0 Top, 1 Round, 2 RescuePets), as in "
                           "\"MODE 2\"";
            return false;
        }
        // The walk goes on to the end, so the last MODE counts, as in a full read, and a faulty
        // one further down still refuses the text.
        result.mode = static_cast<TargetType>(*mode);
        return true;
    });
    // Applies only when no error is set, so the message about a faulty MODE is not overwritten.
    if (result.error.empty() && !result.mode)
        result.error =
            ark::log::Printable(source) + ": the level gives no MODE (for example \"MODE 2\")";
    // A valid MODE may have come before the faulty one; clearing it keeps a result from holding
    // both a mode and an error.
    if (!result.error.empty()) result.mode.reset();
    return result;
}
