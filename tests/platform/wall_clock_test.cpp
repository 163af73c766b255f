// The wall clock: one text form of a date that reads back to the same moment, and a pinned
// clock that runs with the engine's clock and takes an offset.
#include "platform/wall_clock.h"

#include "support/engine_fixture.h"

namespace ark::test {
namespace {

TEST(DateTime, TextAndSecondsReadBackToTheSameMoment) {
    struct Case {
        const char* text;
        int64_t seconds;  // the same moment counted from 1970-01-01 00:00:00
    };
    for (const Case& c :
         {Case{"1970-01-01 00:00:00", 0}, Case{"2026-12-24 21:30:05", 1798147805},
          Case{"2024-02-29 23:59:59", 1709251199}, Case{"0001-01-01 00:00:00", -62135596800},
          Case{"9999-12-31 23:59:59", 253402300799}}) {
        SCOPED_TRACE(c.text);
        const std::optional<DateTime> parsed = DateTime::Parse(c.text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->ToSeconds(), c.seconds);
        EXPECT_EQ(DateTime::FromSeconds(c.seconds), *parsed);
        EXPECT_EQ(parsed->ToText(), c.text);
    }
}

TEST(DateTime, OtherFormsAndImpossibleDatesAreRefused) {
    for (const char* text : {"", "2026-12-24 21:30", "24/12/2026 21:30:05", "12/24/2026 9:30:05 PM",
                             "2026-12-24T21:30:05", " 2026-12-24 21:30:05", "2026-02-29 10:00:00",
                             "2026-04-31 10:00:00", "2026-13-01 10:00:00", "2026-12-24 24:00:00",
                             "2026-12-24 21:60:00", "0000-01-01 00:00:00", "2026-12-24 21:30:0x"}) {
        EXPECT_FALSE(DateTime::Parse(text)) << text;
    }
}

class WallClockTest : public EngineFixture {
  protected:
    void TearDown() override {
        WallClock::UseDeviceClock();
        EngineFixture::TearDown();
    }
};

TEST_F(WallClockTest, APinnedClockRunsWithTheFramesAndTakesAnOffset) {
    const DateTime start = *DateTime::Parse("2026-12-24 23:59:59");
    WallClock::Pin(start);
    EXPECT_EQ(WallClock::Now(), start);
    Frames(60);  // one second on the fixed clock
    EXPECT_EQ(WallClock::Now().ToText(), "2026-12-25 00:00:00");
    WallClock::SetOffset(-3600.5);
    EXPECT_EQ(WallClock::Now().ToText(), "2026-12-24 22:59:59");

    // A reset engine starts its clock again from zero; the wall clock does not run back.
    WallClock::SetOffset(0);
    engine().Reset();
    EXPECT_EQ(WallClock::Now().ToText(), "2026-12-25 00:00:00");
    Frames(120);
    EXPECT_EQ(WallClock::Now().ToText(), "2026-12-25 00:00:02");
}

}  // namespace
}  // namespace ark::test

namespace ark::test {
namespace {

TEST_F(WallClockTest, AClockSetFarOutReadsAsTheEdgeOfTheCalendar) {
    // What the clock writes ("DateOfExit") must read back, or the time away is forgotten; the
    // very first second is the empty date, so the early edge is one later.
    struct Case {
        double offset;
        const char* text;
    };
    for (const Case& c : {Case{-1e300, "0001-01-01 00:00:01"}, Case{-1e15, "0001-01-01 00:00:01"},
                          Case{-7e10, "0001-01-01 00:00:01"}, Case{3e11, "9999-12-31 23:59:59"},
                          Case{1e300, "9999-12-31 23:59:59"}}) {
        SCOPED_TRACE(c.offset);
        WallClock::Pin(*DateTime::Parse("2026-12-24 10:00:00"));
        WallClock::SetOffset(c.offset);
        const std::string text = WallClock::Now().ToText();
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(DateTime::Parse(text));
    }
}

}  // namespace
}  // namespace ark::test
