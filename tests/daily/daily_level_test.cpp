// The daily level: made from the date alone (the same text for the same day, others for other
// days and candidates, every one accepted by the level reader), searched candidate by candidate
// until one is proven, and kept in the store so that a damaged entry is refused and made again.
#include "daily/daily_level.h"

#include "daily/daily_cache.h"
#include "daily/daily_proof.h"
#include "items/level_editor_base.h"
#include "level/level_data.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using daily::Day;

// Turns a day's text into a Day. A text that does not parse fails the test and gives a default
// Day, so an empty optional is never dereferenced.
Day D(const char* text) {
    const auto day = Day::Parse(text);
    EXPECT_TRUE(day) << text;
    return day.value_or(Day{});
}

// The refused texts cover days and months out of range, missing leading zeros, trailing
// characters, wrong separators and year 0. The steps cover month and year ends: 2028 has a 29
// February, while 2100 has none, being divisible by 100 but not by 400.
TEST(DailyDay, ReadsOnlyRealDaysAndCountsOnOverMonthsAndYears) {
    for (const char* bad : {"2027-02-29", "2027-13-01", "2027-00-10", "2027-1-01", "27-01-01",
                            "2027-01-01x", "2027/01/01", "", "2027-01-32", "0000-01-01"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Day::Parse(bad));
    }
    const struct {
        const char* day;
        const char* next;
    } steps[] = {{"2028-02-28", "2028-02-29"}, {"2028-02-29", "2028-03-01"},
                 {"2027-02-28", "2027-03-01"}, {"2026-12-31", "2027-01-01"},
                 {"2100-02-28", "2100-03-01"}, {"2027-04-30", "2027-05-01"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.day);
        EXPECT_EQ(D(step.day).Next().ToText(), step.next);
    }
}

// Collects 40 days x 2 candidates = 80 texts, running over the end of the year. Inserting into the
// set fails on a text seen before, so each must differ from all earlier ones.
TEST(DailyLevel, TheSameDayGivesTheSameLevelAndOtherDaysAndCandidatesDiffer) {
    std::set<std::string> seen;
    Day day = D("2027-12-25");
    for (int i = 0; i < 40; ++i, day = day.Next()) {
        for (int k = 0; k < 2; ++k) {
            const std::string text = daily::GenerateLevel(day, k);
            EXPECT_EQ(text, daily::GenerateLevel(day, k)) << day.ToText();
            EXPECT_TRUE(seen.insert(text).second) << day.ToText() << " candidate " << k;
        }
    }
}

TEST(DailyLevel, KeepsItsTextAcrossBuildsAndMachines) {
    // Pinned: every player meets this text on that day, and the digests in their stores name
    // it. A change of the generator changes every day's level; change these with it on purpose.
    const struct {
        const char* day;
        int candidate;
        uint64_t digest;
    } pinned[] = {{"2027-01-01", 0, 0x31fc19f54a503f98ull},
                  {"2027-01-05", 0, 0xdec9dc1f12c01c63ull},
                  {"2028-02-29", 3, 0xa9a1cc89933bbbdcull}};
    for (const auto& p : pinned) {
        SCOPED_TRACE(std::string(p.day) + " candidate " + std::to_string(p.candidate));
        EXPECT_EQ(daily::Digest(daily::GenerateLevel(D(p.day), p.candidate)), p.digest);
    }
    // Checks the digest function on a known input. If this holds while a pinned value fails, the
    // generator has changed and not the digest.
    EXPECT_EQ(daily::Digest("abc"), 0xe71fa2190541574bull);  // FNV-1a's own value
}

/// The level reader needs the catalogue, a scene object: it goes with the engine afterwards.
class DailyReader : public ::testing::Test {
  protected:
    void TearDown() override { ark::Engine::Get().Reset(); }
};

TEST_F(DailyReader, EveryCandidateIsALevelTheReaderAccepts) {
    // Uses the catalogue if one exists and otherwise creates it; without it there is no point in
    // reading any level.
    ASSERT_TRUE(LevelEditorBase::THIS || LevelEditorBase::CreateFromResource());
    std::set<int> modes;
    Day day = D("2028-02-20");
    for (int i = 0; i < 30; ++i, day = day.Next()) {
        // Takes every third candidate (0, 3, 6 and so on), which samples the whole range while
        // keeping the number of levels read down.
        for (int k = 0; k < daily::kCandidatesPerDay; k += 3) {
            SCOPED_TRACE(day.ToText() + " candidate " + std::to_string(k));
            const LevelLoadResult loaded =
                LevelData::ProcessGameDataFromString(daily::GenerateLevel(day, k), "daily");
            ASSERT_TRUE(loaded) << loaded.error;
            // A level without a target is counted as Top, so the set of modes always receives a
            // value.
            modes.insert(static_cast<int>(LevelData::GetTarget().value_or(TargetType::Top)));
        }
    }
    EXPECT_EQ(modes, (std::set<int>{0, 1, 2})) << "every mode comes up in a month";
}

/// A prover that fails the first `failures` candidates it is shown.
struct FailingProver {
    int failures = 0;
    // Serves as the record of the texts and also as the counter that decides when candidates begin
    // to pass.
    std::vector<std::string> shown;
    daily::Proof operator()(const std::string& text) {
        shown.push_back(text);
        daily::Proof proof;
        proof.games = 4;
        // With failures = 1, the first text makes the size 1, which is not above 1, so it gets one
        // win and is not proven. The second makes it 2 and gets four wins, which passes the limit
        // of three.
        proof.wins = static_cast<int>(shown.size()) > failures ? 4 : 1;
        proof.proven = proof.wins >= 3;
        return proof;
    }
};

TEST(DailySearch, ALevelTheBotCannotWinIsNeverOffered) {
    const Day day = D("2027-03-03");
    // Runs from the first candidate passing to only the last one passing, the furthest a
    // successful search can go.
    for (int failures : {0, 1, 5, daily::kCandidatesPerDay - 1}) {
        SCOPED_TRACE(failures);
        FailingProver prover{failures, {}};
        // The lambda refers to the local prover. Handing over the object itself could leave the
        // record in a copy, and prover.shown would stay empty here.
        const daily::Found found = daily::FindLevel(
            day, daily::GenerateLevel, [&](const std::string& t) { return prover(t); });
        EXPECT_EQ(found.candidate, failures);
        EXPECT_EQ(found.text, daily::GenerateLevel(day, failures));
        EXPECT_EQ(found.tries.size(), size_t(failures + 1)) << "tried in order, none after";
        for (int k = 0; k < failures; ++k) EXPECT_NE(found.text, prover.shown[size_t(k)]);
    }
    // Fails as many candidates as a day has, so the search runs out: candidate -1, no text, but a
    // record of every try.
    FailingProver never{daily::kCandidatesPerDay, {}};
    const daily::Found none =
        daily::FindLevel(day, daily::GenerateLevel, [&](const std::string& t) { return never(t); });
    EXPECT_EQ(none.candidate, -1);
    EXPECT_TRUE(none.text.empty());
    EXPECT_EQ(none.tries.size(), size_t(daily::kCandidatesPerDay));
}

// Each test gets a store in memory, opened before and closed after it, so no entry passes from one
// test to another or to disk.
class DailyCache : public ::testing::Test {
  protected:
    void SetUp() override { ark::PlayerPrefs::OpenInMemory(); }
    void TearDown() override { ark::PlayerPrefs::Close(); }
    const Day day = D("2027-06-15");
};

TEST_F(DailyCache, KeepsTheProvenCandidateAndADayWithout) {
    EXPECT_EQ(daily::ReadCache(day).state, daily::Cached::State::Unknown);
    daily::Found found;
    found.candidate = 2;
    found.text = daily::GenerateLevel(day, 2);
    daily::WriteCache(day, found);
    const daily::Cached cached = daily::ReadCache(day);
    EXPECT_EQ(cached.state, daily::Cached::State::Proven);
    EXPECT_EQ(cached.candidate, 2);
    EXPECT_EQ(cached.text, found.text);
    // Entries belong to one day; storing this day says nothing about the next.
    EXPECT_EQ(daily::ReadCache(day.Next()).state, daily::Cached::State::Unknown);

    // An empty result replaces the proven entry and reads back as NoLevel. That differs from
    // Unknown, which means the day has yet to be searched.
    daily::WriteCache(day, daily::Found{});
    EXPECT_EQ(daily::ReadCache(day).state, daily::Cached::State::NoLevel);
}

TEST_F(DailyCache, ADamagedEntryIsRefusedAndTheDayProvenAgain) {
    // Stores a genuine entry for candidate 1 and cuts off the leading "1 ", leaving the digest
    // from which the damaged values are built.
    const std::string digest = [&] {
        daily::Found found{1, daily::GenerateLevel(day, 1), {}};
        daily::WriteCache(day, found);
        return ark::PlayerPrefs::GetString(daily::LevelKey(day)).substr(2);
    }();
    // Some values break the form (a part missing, a digit short, extra spaces), while others have
    // the right form but a candidate or digest that does not fit. Both sorts must be refused.
    const std::string damaged[] = {"",
                                   "garbage",
                                   "1",
                                   "1 " + digest.substr(1),
                                   "2 " + digest,  // another candidate's digest is not this one's
                                   "-1 " + digest,
                                   "99 " + digest,
                                   " 1 " + digest,
                                   "1 " + digest + " ",
                                   "none",
                                   "none 0000000000000000",
                                   "1 0000000000000000"};
    for (const std::string& value : damaged) {
        SCOPED_TRACE("'" + value + "'");
        // Written anew for each value, because the read that refuses an entry also deletes it.
        ark::PlayerPrefs::SetString(daily::LevelKey(day), value);
        EXPECT_EQ(daily::ReadCache(day).state, daily::Cached::State::Unknown);
        EXPECT_FALSE(ark::PlayerPrefs::HasKey(daily::LevelKey(day))) << "deleted, made again";
    }
    // A number stored under the key instead of text must also count as unknown, not as candidate
    // 1.
    ark::PlayerPrefs::SetInt(daily::LevelKey(day), 1);
    EXPECT_EQ(daily::ReadCache(day).state, daily::Cached::State::Unknown);
    // A level made by another generator than the one that proved it is not taken for it.
    ark::PlayerPrefs::SetString(daily::LevelKey(day), "1 " + digest);
    // Returns the next day's level. The stored entry is genuine, but its digest cannot match this
    // generator's text, so the entry is refused.
    const auto other = [](const Day& d, int k) { return daily::GenerateLevel(d.Next(), k); };
    EXPECT_EQ(daily::ReadCache(day, other).state, daily::Cached::State::Unknown);
}

// Stars and score are kept separately: the best stars come from the third win (3) and the best
// score from the second (5000), though no single win had both.
TEST_F(DailyCache, AWinKeepsTheDaysBestStarsAndScore) {
    daily::KeepWin(day, 2, 3000);
    daily::KeepWin(day, 1, 5000);
    daily::KeepWin(day, 3, 1000);
    EXPECT_EQ(daily::BestStars(day), 3);
    EXPECT_EQ(daily::BestScore(day), 5000);
    EXPECT_EQ(daily::BestStars(day.Next()), 0);
    // Reads the stored names directly, since a renamed key would lose the records players already
    // have.
    EXPECT_EQ(ark::PlayerPrefs::GetInt("Daily.2027-06-15.Stars"), 3);
    EXPECT_EQ(ark::PlayerPrefs::GetInt("Daily.2027-06-15.Score"), 5000);
}

}  // namespace
