#pragma once
// A clean engine and crash-report service per test, with every log line captured.
#include "platform/crash_reports.h"
#include "platform/log.h"
#include "platform/time.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vennic_test {

struct LoggedLine {
    ark::log::Level level;
    std::string text;
};

class UtilsFixture : public ark::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ark::CrashReports::Reset();
        ark::log::SetSink([this](ark::log::Level level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    void TearDown() override {
        ark::log::SetSink({});
        ark::CrashReports::Reset();
        EngineFixture::TearDown();
    }

    /// Runs frames until the real-time clock reads `seconds`. Quarter-second frames keep the
    /// sum exact in binary, so the clock lands on the value and not a hair beside it.
    void AdvanceClockTo(float seconds) {
        while (ark::Time::realtimeSinceStartup() + 0.125f < seconds) engine().Step(0.25f);
        ASSERT_EQ(ark::Time::realtimeSinceStartup(), seconds);
    }

    std::vector<LoggedLine> lines;
};

}  // namespace vennic_test
