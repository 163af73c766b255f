/*
 * Reads and writes the per-day entries in the preference store. A level entry holds only a
 * candidate number and a digest, so reading one generates the text again and compares digests
 * before trusting the number. Reader and writer must be given the same generator, or the digests
 * differ and the entry is dropped.
 */
#include "daily/daily_cache.h"

#include "platform/log.h"
#include "platform/player_prefs.h"

#include <charconv>
#include <cstdio>

namespace daily {
namespace {

constexpr std::string_view kNoLevel = "none";

std::string Key(const Day& day, const char* what) {
    return "Daily." + day.ToText() + "." + what;
}

std::string DigestText(uint64_t digest) {
    char text[20];
    // Zero padding keeps the digest at exactly 16 lowercase digits, which the length check in
    // ReadCache relies on.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

}  // namespace

std::string LevelKey(const Day& day) {
    return Key(day, "Level");
}
std::string StarsKey(const Day& day) {
    return Key(day, "Stars");
}
std::string ScoreKey(const Day& day) {
    return Key(day, "Score");
}

Cached ReadCache(const Day& day, const Generator& generate) {
    Cached cached;
    const std::string key = LevelKey(day);
    if (!ark::PlayerPrefs::HasKey(key)) return cached;
    // The fallback has no space in it, so it fails the form check below.
    const std::string value = ark::PlayerPrefs::GetString(key, "\x01");
    // "<candidate> <16 hex digits>" or "none <16 hex digits>", exactly.
    const size_t space = value.find(' ');
    int candidate = -1;
    // For "3" and a digest the space is at 1 and the size is 18; for "none" they are 4 and 21.
    bool ok = space != std::string::npos && space > 0 && value.size() == space + 17;
    if (ok && value.compare(0, space, kNoLevel) == 0) {
        // The first candidate's digest: a later generator makes other candidates, tried anew.
        if (value.compare(space + 1, std::string::npos, DigestText(Digest(generate(day, 0)))) ==
            0) {
            cached.state = Cached::State::NoLevel;
            return cached;
        }
        ok = false;
    } else if (ok) {
        const auto [end, ec] = std::from_chars(value.data(), value.data() + space, candidate);
        // The number must fill everything before the space, so "3x" is refused, as is a candidate
        // outside the day's range.
        ok = ec == std::errc{} && end == value.data() + space && candidate >= 0 &&
             candidate < kCandidatesPerDay;
    }
    if (ok) {
        std::string text = generate(day, candidate);
        if (value.compare(space + 1, std::string::npos, DigestText(Digest(text))) == 0) {
            cached.state = Cached::State::Proven;
            cached.candidate = candidate;
            cached.text = std::move(text);
            return cached;
        }
    }
    ark::log::Warning("the kept daily level of " + day.ToText() +
                      " does not match its day; it is proven again");
    // With the key gone, the next read returns Unknown at once, without generating or warning.
    ark::PlayerPrefs::DeleteKey(key);
    return cached;
}

void WriteCache(const Day& day, const Found& found, const Generator& generate) {
    ark::PlayerPrefs::SetString(
        LevelKey(day),
        found.candidate < 0
            ? std::string(kNoLevel) + " " + DigestText(Digest(generate(day, 0)))
            : std::to_string(found.candidate) + " " + DigestText(Digest(found.text)));
}

int BestStars(const Day& day) {
    return ark::PlayerPrefs::GetInt(StarsKey(day), 0);
}

int BestScore(const Day& day) {
    return ark::PlayerPrefs::GetInt(ScoreKey(day), 0);
}

// Stars and score rise separately: 3 stars with 900 points, then 2 stars with 1200, leaves 3 and
// 1200.
void KeepWin(const Day& day, int stars, int score) {
    if (BestStars(day) < stars) ark::PlayerPrefs::SetInt(StarsKey(day), stars);
    if (BestScore(day) < score) ark::PlayerPrefs::SetInt(ScoreKey(day), score);
}

}  // namespace daily
