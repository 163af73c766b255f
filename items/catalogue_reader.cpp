/*
 * Turns JSON text into item entries or economy settings and gives up at the first fault. Both
 * readers parse the text into a tree of values through a SchemaReader, then match the members by
 * name; a typed check either fills its output or records a message and returns false, which the
 * callers pass straight up. A catalogue gets further checks once its entries are all read, since a
 * shell may refer to a later entry. Settings are gathered in locals and written to the target
 * together at the end.
 */
#include "items/catalogue_reader.h"

#include "items/level_editor_base.h"
#include "platform/json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

using ark::json::Member;
using ark::json::Position;
using ark::json::Value;

// Collects the first fault, already formatted with the file, line and column.
class SchemaReader {
  public:
    // The name is only viewed, not copied, so the text behind `source` must outlive the reader.
    explicit SchemaReader(std::string_view source) : source_(source) {}

    const std::string& error() const { return error_; }

    // Returns false in every case, so a check can end with `return Fail(...)`. A later call leaves
    // the first message in place, which keeps the report on the earliest fault.
    bool Fail(Position where, std::string message) {
        if (error_.empty()) {
            error_ = std::string(source_) + ": line " + std::to_string(where.line) + ", column " +
                     std::to_string(where.column) + ": " + message;
        }
        return false;
    }

    bool Parse(std::string_view text, Value& out) {
        // A syntax error leaves no value whose position Fail could use, so the parser's own
        // description goes into the message. `out` is written on success only.
        auto result = ark::json::Parse(text);
        if (!result) {
            error_ = std::string(source_) + ": " + result.error->ToString();
            return false;
        }
        out = std::move(result.value);
        return true;
    }

    // Once this has returned true, the caller may dereference AsObject() without testing it again.
    // `what` is the subject of the sentence, whereas the `context` of the other checks is a prefix
    // such as "item 3: ".
    bool Object(const Value& v, const std::string& what) {
        if (v.AsObject()) return true;
        return Fail(v.position(),
                    what + " must be an object, found " + std::string(Describe(v.type())));
    }

    // Both bounds are inclusive and must themselves fit in 32 bits, because the cast below relies
    // on them.
    bool Int(const Member& m, const std::string& context, int64_t lo, int64_t hi, int32_t& out) {
        const auto n = m.value.AsInteger();
        if (!n) {
            return Fail(m.value.position(), context + "\"" + m.key +
                                                "\" must be a whole number, "
                                                "found " +
                                                std::string(Describe(m.value.type())));
        }
        // The comparison is made in 64 bits before narrowing. With an upper bound of 2147483647, a
        // given 3000000000 is refused here instead of wrapping to a negative number.
        if (*n < lo || *n > hi) {
            return Fail(m.value.position(), context + "\"" + m.key + "\" must lie in " +
                                                std::to_string(lo) + " to " + std::to_string(hi) +
                                                ", found " + std::to_string(*n));
        }
        out = static_cast<int32_t>(*n);
        return true;
    }

    bool Float(const Member& m, const std::string& context, float& out) {
        const auto d = m.value.AsNumber();
        if (!d) {
            return Fail(m.value.position(), context + "\"" + m.key + "\" must be a number, found " +
                                                std::string(Describe(m.value.type())));
        }
        // One range serves every caller. Zero passes, so a rule that several fields together must
        // be above zero has to be checked by the caller.
        if (*d < 0 || *d > 1e6) {
            return Fail(m.value.position(), context + "\"" + m.key + "\" must lie in 0 to 1000000");
        }
        out = static_cast<float>(*d);
        return true;
    }

    bool Bool(const Member& m, const std::string& context, bool& out) {
        const auto b = m.value.AsBool();
        if (!b) {
            return Fail(m.value.position(), context + "\"" + m.key +
                                                "\" must be true or false, "
                                                "found " +
                                                std::string(Describe(m.value.type())));
        }
        out = *b;
        return true;
    }

    bool String(const Member& m, const std::string& context, std::string& out) {
        const std::string* s = m.value.AsString();
        if (!s) {
            return Fail(m.value.position(), context + "\"" + m.key + "\" must be a string, found " +
                                                std::string(Describe(m.value.type())));
        }
        out = *s;
        return true;
    }

    template <class E>
    bool Enum(const Member& m, const std::string& context, E& out) {
        // A value that is not a string gives a null `s` and so no member, which sends it down the
        // same failure path as an unknown name. The two differ only in what the message says was
        // found: the quoted name or the JSON type.
        const std::string* s = m.value.AsString();
        const std::optional<E> e = s ? EnumFromName<E>(*s) : std::nullopt;
        if (e) {
            out = *e;
            return true;
        }
        // The accepted names are gathered from the enum's own members, so the message follows the
        // enum when a member is added. This work is done on failure only.
        std::string names;
        for (E member : EnumMembers<E>()) {
            if (!names.empty()) names += ", ";
            names += NameOf(member);
        }
        const std::string found = s ? "\"" + *s + "\"" : std::string(Describe(m.value.type()));
        return Fail(m.value.position(),
                    context + "\"" + m.key + "\" must be one of " + names + "; found " + found);
    }

    // Points at the key rather than the value, since the key is what is wrong. `fields` is shown
    // to the user as it stands and takes no part in the matching.
    bool UnknownField(const Member& m, const std::string& context, std::string_view fields) {
        return Fail(m.keyPosition, context + "unknown field \"" + m.key + "\" (the fields are " +
                                       std::string(fields) + ")");
    }

  private:
    std::string_view source_;
    std::string error_;
};

// Text for the message only. A field added to the chain of branches in ReadItem has to be added
// here as well, or the message will leave it out.
constexpr std::string_view kItemFields =
    "code, Tag, sprite, color, itemType, powerUp, attachment, applyingAttachment, "
    "onDestroyEffect, appearBallAfterDestroyNum, score";

// Fills `kind` field by field, so after a false return it may be half written and the caller must
// drop it. Fields the entry leaves out keep the values `kind` came with.
bool ReadItem(SchemaReader& r, const Value& v, int code, ItemKind& kind) {
    const std::string context = "item " + std::to_string(code) + ": ";
    if (!r.Object(v, "item " + std::to_string(code))) return false;
    // Remembered separately because kind.color holds some value even when the entry has no color
    // field, so the value alone can't show that one was given.
    bool hasColor = false;
    for (const Member& m : *v.AsObject()) {
        bool ok = true;
        if (m.key == "code") {
            int32_t given = 0;
            ok = r.Int(m, context, 0, std::numeric_limits<int32_t>::max(), given);
            // The code field is optional and never sets the code; it only confirms the position.
            // The third entry has code 2, so one that says 3 there is refused.
            if (ok && given != code) {
                ok = r.Fail(m.value.position(),
                            context + "it says code " + std::to_string(given) +
                                "; entries must stay in code order, because level files refer "
                                "to them by their position");
            }
        } else if (m.key == "Tag") {
            ok = r.String(m, context, kind.Tag);
        } else if (m.key == "sprite") {
            ok = r.String(m, context, kind.sprite);
        } else if (m.key == "color") {
            ok = r.Enum(m, context, kind.color);
            hasColor = true;
        } else if (m.key == "itemType") {
            ok = r.Enum(m, context, kind.itemType);
        } else if (m.key == "powerUp") {
            ok = r.Enum(m, context, kind.powerUp);
        } else if (m.key == "attachment") {
            ok = r.String(m, context, kind.attachment);
        } else if (m.key == "applyingAttachment") {
            ok = r.Enum(m, context, kind.applyingAttachment);
        } else if (m.key == "onDestroyEffect") {
            ok = r.String(m, context, kind.onDestroyEffect);
        } else if (m.key == "appearBallAfterDestroyNum") {
            // Only the lower bound can be checked here, as the number of entries isn't known yet;
            // CheckShells tests the upper one. Zero means that no ball follows.
            ok = r.Int(m, context, 0, std::numeric_limits<int32_t>::max(),
                       kind.appearBallAfterDestroyNum);
        } else if (m.key == "score") {
            ok = r.Int(m, context, 0, 1000000, kind.score);
        } else {
            ok = r.UnknownField(m, context, kItemFields);
        }
        // Stops before the next member, so the rules below see only entries whose fields were all
        // accepted.
        if (!ok) return false;
    }
    // Has to come before the rules on colour and power-up, which are meant for real balls and
    // could refuse an entry that holds only a Tag.
    if (code == 0) {
        // Code 0 is an empty cell: the loader never makes a ball or takes a colour from it,
        // so anything but a label here is a sign that the order has slipped.
        for (const Member& m : *v.AsObject())
            if (m.key != "Tag" && m.key != "code")
                return r.Fail(m.keyPosition, context +
                                                 "code 0 stands for an empty cell; its "
                                                 "entry may carry only a Tag");
        return true;
    }
    if (!hasColor && IsColorBallType(kind.itemType))
        return r.Fail(v.position(),
                      context + "a " + std::string(NameOf(kind.itemType)) + " ball needs a color");
    // Together with the next check this ties the two fields to each other: an accepted entry has a
    // powerUp other than NONE exactly when its type is Extra. These rules run after the member
    // loop because the fields may come in any order.
    if (kind.itemType == ItemTypes::Extra && kind.powerUp == Powerups::NONE)
        return r.Fail(v.position(), context + "an Extra ball needs a powerUp");
    if (kind.itemType != ItemTypes::Extra && kind.powerUp != Powerups::NONE)
        return r.Fail(v.position(), context + "only Extra balls carry a powerUp");
    return true;
}

// Every appearBallAfterDestroyNum must name an entry, and following them from a shell must
// come to an end: a shell that opens into itself, directly or round a loop, never breaks.
bool CheckShells(SchemaReader& r, const std::vector<ItemKind>& items,
                 const std::vector<Value>& values) {
    // `items` and `values` run in parallel: entry i of one was read from entry i of the other,
    // which is how a fault found in an item gets its place in the file.
    const int count = static_cast<int>(items.size());
    for (int i = 0; i < count; ++i) {
        const int next = items[static_cast<size_t>(i)].appearBallAfterDestroyNum;
        // This pass must finish before the walk below, which uses these numbers as indexes without
        // testing them. With 12 entries the codes are 0 to 11, so 12 is refused.
        if (next >= count) {
            return r.Fail(values[static_cast<size_t>(i)].position(),
                          "item " + std::to_string(i) + ": appearBallAfterDestroyNum " +
                              std::to_string(next) + " is not an item (codes 0 to " +
                              std::to_string(count - 1) + ")");
        }
    }
    // Each entry is walked once: a walk stops at an entry already known to end, and a loop is
    // found when the walk meets itself, so a long chain of shells costs its length, not its
    // square.
    enum class Walk : uint8_t { Unseen, OnPath, Ends };
    std::vector<Walk> state(static_cast<size_t>(count), Walk::Unseen);
    std::vector<int> path;
    for (int i = 0; i < count; ++i) {
        path.clear();
        int at = i;
        bool loops = false;
        for (;;) {
            Walk& seen = state[static_cast<size_t>(at)];
            // Reaching an entry that an earlier walk has finished proves that this path ends too,
            // so the rest needn't be followed again.
            if (seen == Walk::Ends) break;
            // Only entries of the current walk can be OnPath here, because every walk that ends
            // without a loop marks its entries Ends before the next one starts.
            if (seen == Walk::OnPath) {
                loops = true;
                break;
            }
            seen = Walk::OnPath;
            path.push_back(at);
            const ItemKind& kind = items[static_cast<size_t>(at)];
            // Only Breakable entries lead on. For other types the number must still name an entry,
            // but it isn't followed.
            if (kind.itemType != ItemTypes::Breakable || kind.appearBallAfterDestroyNum <= 0) break;
            at = kind.appearBallAfterDestroyNum;
        }
        if (loops) {
            // The loop is the end of the path from `at`; name it from its lowest code.
            std::vector<int> loop(std::find(path.begin(), path.end(), at), path.end());
            // If 3 leads to 9, 9 to 7, 7 to 8 and 8 back to 9, the path is 3, 9, 7, 8 and the walk
            // stops at 9. Cutting off the lead-in gives 9, 7, 8; rotating gives 7, 8, 9, and the
            // message shows "7 -> 8 -> 9 -> 7".
            std::rotate(loop.begin(), std::min_element(loop.begin(), loop.end()), loop.end());
            std::string text;
            for (int code : loop) text += std::to_string(code) + " -> ";
            text += std::to_string(loop.front());
            return r.Fail(values[static_cast<size_t>(loop.front())].position(),
                          "item " + std::to_string(loop.front()) +
                              ": the shell opens round a loop (" + text +
                              ") and would never break");
        }
        // Covers the whole path, including the entries before the point where it joined a finished
        // one. Without this, a later walk would take them for a loop.
        for (int code : path) state[static_cast<size_t>(code)] = Walk::Ends;
    }
    return true;
}

}  // namespace

CatalogueReadResult ReadCatalogue(std::string_view text, std::string_view source) {
    CatalogueReadResult result;
    SchemaReader r(source);
    Value root;
    // Every failure leaves through here, so a refused catalogue has an empty list and a filled
    // error, never some of its items. The explicit move is needed because `result` is captured by
    // reference and would otherwise be copied.
    const auto fail = [&] {
        result.items.clear();
        result.error = r.error();
        return std::move(result);
    };
    if (!r.Parse(text, root) || !r.Object(root, "the catalogue")) return fail();
    // Points into `root`, which therefore has to stay alive and unchanged until the last message
    // that uses a position has been made.
    const Value* list = nullptr;
    for (const Member& m : *root.AsObject()) {
        if (m.key != "items") {
            r.UnknownField(m, "", "items");
            return fail();
        }
        list = &m.value;
    }
    if (!list) {
        r.Fail(root.position(), "the catalogue needs an \"items\" list");
        return fail();
    }
    const auto* values = list->AsArray();
    if (!values) {
        r.Fail(list->position(),
               "\"items\" must be an array, found " + std::string(Describe(list->type())));
        return fail();
    }
    if (values->empty()) {
        r.Fail(list->position(), "the catalogue is empty; code 0, the empty cell, is needed");
        return fail();
    }
    result.items.reserve(values->size());
    for (const Value& v : *values) {
        // The item is added before it is read, so size() - 1 is its code: the first entry gets 0.
        result.items.emplace_back();
        if (!ReadItem(r, v, static_cast<int>(result.items.size() - 1), result.items.back()))
            return fail();
    }
    // Waits until the list is complete, because a shell may open into an entry further down.
    if (!CheckShells(r, result.items, *values)) return fail();
    // An entry of the right colour but another type doesn't count. The message points at the list
    // as a whole, since no single entry is at fault.
    for (ItemColor color : kBallColors) {
        const bool found = std::any_of(result.items.begin(), result.items.end(), [&](auto& k) {
            return k.color == color && k.itemType == ItemTypes::Simple;
        });
        if (!found) {
            r.Fail(list->position(), "the catalogue has no Simple ball of colour " +
                                         std::string(NameOf(color)) +
                                         "; every colour needs one to make balls of it");
            return fail();
        }
    }
    return result;
}

std::string ReadSettings(std::string_view text, std::string_view source, LevelEditorData& into) {
    SchemaReader r(source);
    Value root;
    if (!r.Parse(text, root) || !r.Object(root, "the settings")) return r.error();

    // Read into a copy first so that a refused file changes nothing.
    std::vector<AdItem> ads = into.adsEvents;
    bool showPopupScores = into.showPopupScores;
    bool showLandingMarker = into.showLandingMarker;
    int32_t cap = into.CapOfLife, cost = into.CostIfRefill, gems = into.FirstGems;
    int32_t failedCost = into.FailedCost, extraMoves = into.ExtraFailedMoves;
    float hours = into.TotalTimeForRestLifeHours, minutes = into.TotalTimeForRestLifeMin;
    float seconds = into.TotalTimeForRestLifeSec;
    constexpr int64_t kMax = 1000000;

    for (const Member& m : *root.AsObject()) {
        bool ok = true;
        if (m.key == "showPopupScores")
            ok = r.Bool(m, "", showPopupScores);
        else if (m.key == "showLandingMarker")
            ok = r.Bool(m, "", showLandingMarker);
        else if (m.key == "CapOfLife")
            ok = r.Int(m, "", 1, 1000, cap);
        else if (m.key == "TotalTimeForRestLifeHours")
            ok = r.Float(m, "", hours);
        else if (m.key == "TotalTimeForRestLifeMin")
            ok = r.Float(m, "", minutes);
        else if (m.key == "TotalTimeForRestLifeSec")
            ok = r.Float(m, "", seconds);
        else if (m.key == "CostIfRefill")
            ok = r.Int(m, "", 0, kMax, cost);
        else if (m.key == "FirstGems")
            ok = r.Int(m, "", 0, kMax, gems);
        else if (m.key == "FailedCost")
            ok = r.Int(m, "", 0, kMax, failedCost);
        else if (m.key == "ExtraFailedMoves")
            ok = r.Int(m, "", 0, 1000, extraMoves);
        else if (m.key == "adsEvents") {
            const auto* list = m.value.AsArray();
            if (!list) {
                r.Fail(m.value.position(), "\"adsEvents\" must be an array, found " +
                                               std::string(Describe(m.value.type())));
                return r.error();
            }
            // A given list replaces the present one instead of adding to it, so an empty array
            // removes all entries, while leaving the field out keeps them.
            ads.clear();
            for (const Value& v : *list) {
                // An item is pushed only after its fields have passed, so size() is the index of
                // the one being read: the first is adsEvents[0].
                const std::string context = "adsEvents[" + std::to_string(ads.size()) + "]: ";
                if (!r.Object(v, "adsEvents[" + std::to_string(ads.size()) + "]")) return r.error();
                AdItem item;
                for (const Member& f : *v.AsObject()) {
                    bool fine = true;
                    if (f.key == "gameEvent")
                        fine = r.Int(f, context, 0, 17, item.gameEvent);
                    else if (f.key == "adType")
                        fine = r.Int(f, context, 0, 1, item.adType);
                    else if (f.key == "callsTreshold") {
                        fine = r.Int(f, context, 0, kMax, item.callsTreshold);
                    } else if (f.key == "calls") {
                        fine = r.Int(f, context, 0, kMax, item.calls);
                    } else {
                        fine =
                            r.UnknownField(f, context, "gameEvent, adType, callsTreshold, calls");
                    }
                    if (!fine) return r.error();
                }
                ads.push_back(item);
            }
        } else {
            ok = r.UnknownField(m, "",
                                "showPopupScores, showLandingMarker, CapOfLife, "
                                "TotalTimeForRestLifeHours, "
                                "TotalTimeForRestLifeMin, TotalTimeForRestLifeSec, CostIfRefill, "
                                "FirstGems, FailedCost, ExtraFailedMoves, adsEvents");
        }
        if (!ok) return r.error();
    }
    // A refill period of zero would hand out lives endlessly.
    if (hours * 3600.f + minutes * 60.f + seconds <= 0.f) {
        r.Fail(root.position(),
               "the life refill period (hours, minutes and seconds together) "
               "must be longer than zero");
        return r.error();
    }

    // No check follows from here on, so either every setting is taken over or, after an earlier
    // return, none is.
    into.adsEvents = std::move(ads);
    into.showPopupScores = showPopupScores;
    into.showLandingMarker = showLandingMarker;
    into.CapOfLife = cap;
    into.TotalTimeForRestLifeHours = hours;
    into.TotalTimeForRestLifeMin = minutes;
    into.TotalTimeForRestLifeSec = seconds;
    into.CostIfRefill = cost;
    into.FirstGems = gems;
    into.FailedCost = failedCost;
    into.ExtraFailedMoves = extraMoves;
    return {};
}
