// The daily reminder: scheduled for 10:00 the day after each start and then daily, one at a
// time however often the game starts, kept in the data folder, shown while the game runs, and
// handed to a user timer for a closed game.
#include "platform/engine.h"
#include "platform/game_object.h"
#include "services/local_notification_manager.h"
#include "services_fixture.h"
#include "tests/platform/scratch_dir.h"

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>

namespace ark::test {
namespace {

TEST(ReminderTime, TenOClockTheNextDay) {
    struct Case {
        const char* start;
        const char* first;
    };
    // The hour of the start does not matter: 09:00, 10:00 sharp and 23:59:59 on one day all give
    // 10:00 on the next. The last two cases carry the date over the end of a year and onto a leap
    // day.
    for (const Case c : {Case{"2026-03-05 09:00:00", "2026-03-06 10:00:00"},
                         Case{"2026-03-05 10:00:00", "2026-03-06 10:00:00"},
                         Case{"2026-03-05 23:59:59", "2026-03-06 10:00:00"},
                         Case{"2026-12-31 08:00:00", "2027-01-01 10:00:00"},
                         Case{"2028-02-28 12:00:00", "2028-02-29 10:00:00"}}) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(LocalNotificationManager::ReminderTime(*DateTime::Parse(c.start)).ToText(),
                  c.first);
    }
}

/// The real schedule in a scratch folder, with the desktop and the timer recorded.
class DailyReminder : public ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The path is set before Install, which copies it into the service's setup, and stays the
        // same for all later installs in the test.
        file = dir.path() / LocalNotifications::kFile;
        Install();
    }
    /// A fresh service on the same file, as a new start of the game makes.
    void Install() {
        LocalNotifications::Setup setup;
        setup.file = file;
        // Every attempt is noted, even one the desktop then refuses, so `shown` counts tries and
        // not successes.
        setup.deliver = [this](const LocalNotification& n, std::string& error) {
            shown.push_back(n);
            error = "no notification server";
            return desktopAnswers;
        };
        // Nothing is really executed. The return value stands for the command's exit status, where
        // 0 means success.
        setup.run = [this](const std::vector<std::string>& argv) {
            commands.push_back(argv);
            return timerAnswers ? 0 : 1;
        };
        setup.reminderCommand = {"bubble-ark", "--show-due-reminders"};
        auto service = std::make_unique<LocalNotifications>(std::move(setup));
        // The pointer changes with each Install, so references taken from `local` earlier must not
        // be used after one.
        local = service.get();
        NotificationService::Use(std::move(service));
    }
    /// One start of the game: the manager schedules the reminder as it wakes.
    LocalNotificationManager* StartGame() {
        // The old objects go before their service is replaced. The file stays, so the new service
        // begins with the schedule the last start left; `shown` and `commands` are not cleared and
        // keep growing over several starts.
        engine().Reset();
        Install();
        auto* m = GameObject::Create("LocalNotificationManager")
                      ->AddComponent<LocalNotificationManager>();
        Frames(1);
        return m;
    }
    /// The wall clock reads `when` and a frame shows what is due.
    void At(const char* when) {
        SetNow(when);
        Frames(1);
    }
    std::string FileText() const {
        std::ifstream in(file);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> TimerStarts() const {
        std::vector<std::string> calendar;
        // Only systemd-run arms a timer; the systemctl calls that stop one are passed over. The
        // prefix "--on-calendar=" is 14 characters long, so what is collected is the bare date and
        // time, in the order the timers were armed.
        for (const auto& argv : commands)
            if (argv[0] == "systemd-run")
                for (const std::string& a : argv)
                    if (a.rfind("--on-calendar=", 0) == 0) calendar.push_back(a.substr(14));
        return calendar;
    }

    ark_test::ScratchDir dir{"reminder"};
    std::filesystem::path file;
    LocalNotifications* local = nullptr;
    std::vector<LocalNotification> shown;
    std::vector<std::vector<std::string>> commands;
    bool desktopAnswers = true;
    bool timerAnswers = true;
};

TEST_F(DailyReminder, StartedAtNineOnFifthOfMarchItFiresAtTenOnTheSixthAndThenDaily) {
    StartGame();
    ASSERT_EQ(local->scheduled().size(), 1u);
    const LocalNotification& n = local->scheduled()[0];
    EXPECT_EQ(n.title, "Grab Your Daily Reward!");
    EXPECT_EQ(n.text, "");
    EXPECT_EQ(n.fireTime.ToText(), "2026-03-06 10:00:00");
    // One day: 24 x 60 x 60 seconds.
    EXPECT_EQ(n.repeatSeconds, 86400);
    EXPECT_EQ(n.channel, "Bubble_Ark_Daily_Reminder");
    EXPECT_EQ(n.intentData, R"({"title": "Notification 1", "data": "200"})");
    const NotificationChannel& channel = local->channels().at("Bubble_Ark_Daily_Reminder");
    EXPECT_EQ(channel, (NotificationChannel{"Bubble_Ark_Daily_Reminder",
                                            "Name_ Bubble_Ark_Daily_Reminder", "Daily Reward", 3}));

    At("2026-03-05 10:00:00");
    At("2026-03-06 09:59:59");
    EXPECT_TRUE(shown.empty()) << "not at 10:00 on the day of the start";
    At("2026-03-06 10:00:00");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].channel, "Bubble_Ark_Daily_Reminder");
    EXPECT_TRUE(
        Logged("Notification received : 1\n\n Notification received: \n .Title: Grab Your "
               "Daily Reward!\n .Body: \n .Channel: Bubble_Ark_Daily_Reminder"));
    // Later the same day nothing more is shown, because the first showing already moved the fire
    // time on to 7 March.
    At("2026-03-06 18:00:00");
    EXPECT_EQ(shown.size(), 1u);
    At("2026-03-07 10:00:00");
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(local->scheduled()[0].fireTime.ToText(), "2026-03-08 10:00:00");
    // The closed game's timer follows the next showing, in a unit named after the product.
    EXPECT_EQ(TimerStarts().back(), "2026-03-08 10:00:00");
    // The unit name carries the fire time in compact form: 2026-03-08 10:00:00 becomes
    // 20260308T100000.
    EXPECT_EQ(commands.back()[4], "--unit=bubble-ark-reminder-20260308T100000");
    EXPECT_EQ(commands.back().back(), "--show-due-reminders");
}

TEST_F(DailyReminder, TwoStartsOnOneDayLeaveOneReminder) {
    StartGame();
    SetNow("2026-03-05 21:00:00");
    StartGame();
    ASSERT_EQ(local->scheduled().size(), 1u);
    EXPECT_EQ(local->scheduled()[0].fireTime.ToText(), "2026-03-06 10:00:00");
    // The file holds the one reminder too, and every timer armed was first cancelled.
    EXPECT_EQ(FileText().find("Grab Your Daily Reward!"),
              FileText().rfind("Grab Your Daily Reward!"));
    int stops = 0;
    for (const auto& argv : commands) {
        if (argv[0] == "systemctl") ++stops;
        if (argv[0] == "systemd-run") {
            // Even the very first timer comes after a stop, although there was nothing of this
            // test's to stop yet.
            EXPECT_GT(stops, 0);
        }
    }
    // Starts at different hours of one day ask for the same moment, so the second timer replaces
    // the first with an equal one.
    EXPECT_EQ(TimerStarts(),
              (std::vector<std::string>{"2026-03-06 10:00:00", "2026-03-06 10:00:00"}));
}

TEST_F(DailyReminder, TheScheduleSurvivesARestart) {
    StartGame();
    // Nothing is due at this hour, so this call must leave the reminder as it is.
    local->ShowDue(*DateTime::Parse("2026-03-05 09:00:00"));
    // No manager runs after this, so whatever the new service holds was read from the file, the
    // intent data and the channel included.
    Install();  // the game closed and opened again, before the manager ran
    ASSERT_EQ(local->scheduled().size(), 1u);
    EXPECT_EQ(local->scheduled()[0].fireTime.ToText(), "2026-03-06 10:00:00");
    EXPECT_EQ(local->scheduled()[0].intentData, R"({"title": "Notification 1", "data": "200"})");
    EXPECT_EQ(local->channels().size(), 1u);
}

TEST_F(DailyReminder, AfterDaysAwayItShowsOnceAndMovesOn) {
    StartGame();
    // The showings of 6, 7, 8 and 9 March at 10:00 have all passed by now. They are made up for by
    // one, and the next is the first 10:00 still ahead, on 10 March.
    local->ShowDue(*DateTime::Parse("2026-03-09 12:00:00"));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(local->scheduled()[0].fireTime.ToText(), "2026-03-10 10:00:00");
}

TEST_F(DailyReminder, SwitchedOffItSchedulesNothingAndCancelsWhatWasThere) {
    StartGame();
    ServiceSettings::SetRemindersOn(false);
    // The second start finds the old reminder in the file. The manager must remove it, and not
    // merely skip scheduling a new one.
    StartGame();
    EXPECT_TRUE(local->scheduled().empty());
    EXPECT_EQ(FileText().find("Grab Your"), std::string::npos);
    EXPECT_EQ(commands.back()[0], "systemctl") << "the armed timer is stopped";
    At("2026-03-06 10:00:00");
    EXPECT_TRUE(shown.empty());
}

TEST_F(DailyReminder, WithoutDesktopOrTimerItLogsOneLineEachAndCarriesOn) {
    desktopAnswers = false;
    timerAnswers = false;
    StartGame();
    At("2026-03-06 10:00:00");
    At("2026-03-07 10:00:00");
    // A refused showing counts as done: the reminder still moves on by a day and is tried again on
    // the next. Both refusals together give one log line.
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(CountLines(log::Level::Info, "no desktop notification service"), 1);
    EXPECT_EQ(CountLines(log::Level::Info, "no user timer service"), 1);
    EXPECT_TRUE(Logged("Notification received : 1"));
}

TEST_F(DailyReminder, ArmedInTheBackgroundTheGameNeverWaitsAndTheLastTimerAskedIsArmed) {
    // The timer commands hang until let go: scheduling must not wait for them, and the
    // service's end must, with the last schedule's timer armed and a failure told once.
    std::mutex mutex;
    std::condition_variable letGo;
    bool released = false;
    std::vector<std::vector<std::string>> ran;
    LocalNotifications::Setup setup;
    setup.file = file;
    // The commands now run off the calling thread, so `ran` and `released` are shared and guarded
    // by the mutex.
    setup.runInBackground = true;
    setup.reminderCommand = {"bubble-ark", "--show-due-reminders"};
    setup.run = [&](const std::vector<std::string>& argv) {
        std::unique_lock lock(mutex);
        letGo.wait(lock, [&] { return released; });
        ran.push_back(argv);
        // Only arming fails; stopping a timer succeeds.
        return argv[0] == "systemd-run" ? 1 : 0;
    };
    auto service = std::make_unique<LocalNotifications>(std::move(setup));
    LocalNotification first, second;
    first.fireTime = *DateTime::Parse("2026-03-06 10:00:00");
    // Earlier than the first one, so the timer has to move from 10:00 to 09:00.
    second.fireTime = *DateTime::Parse("2026-03-06 09:00:00");
    service->Schedule(first);
    service->Schedule(second);  // returns although the first batch hangs
    {
        // Changed under the lock, so the waiting thread cannot miss it between testing the
        // condition and going to sleep.
        std::lock_guard lock(mutex);
        released = true;
    }
    letGo.notify_all();
    // The destructor waits for the commands, so it must come after the release or it would hang.
    // Once it is done no other thread touches `ran`, and the checks below read it without the
    // lock.
    service.reset();
    // How many commands ran depends on timing, so only the final pair is fixed: a stop, then the
    // start for 09:00.
    ASSERT_GE(ran.size(), 2u);
    EXPECT_EQ(ran[ran.size() - 2][0], "systemctl");
    EXPECT_EQ(ran.back()[0], "systemd-run");
    EXPECT_NE(std::find(ran.back().begin(), ran.back().end(), "--on-calendar=2026-03-06 09:00:00"),
              ran.back().end());
    EXPECT_EQ(CountLines(log::Level::Info, "no user timer service"), 1);
}

TEST_F(DailyReminder, AnUnreadableScheduleIsSetAsideAndTheReminderScheduledAfresh) {
    // The JSON breaks off in the middle. The stream is a temporary that closes at the end of this
    // statement, so the text is on disk before the game starts.
    std::ofstream(file) << "{\"notifications\": [ {\"id\": 1,";
    StartGame();
    EXPECT_EQ(CountLines(log::Level::Warning, "the schedule starts empty"), 1);
    // The broken file is kept under another name and not simply overwritten by the new schedule.
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".unreadable"));
    ASSERT_EQ(local->scheduled().size(), 1u);
}

TEST_F(DailyReminder, TheDebugNotificationAndCancellingById) {
    LocalNotificationManager* manager = StartGame();
    manager->SendDummyNotification();
    ASSERT_EQ(local->scheduled().size(), 2u);
    // A copy and not a reference, since the next frame delivers this entry and may change the list
    // it stands in.
    const LocalNotification dummy = local->scheduled()[1];
    EXPECT_EQ(dummy.channel, "Bubble_Ark_Debug");
    EXPECT_EQ(local->channels().at("Bubble_Ark_Debug").name, "Default Bubble_Ark_Debug");
    EXPECT_EQ(dummy.smallIcon, "icon_0");
    EXPECT_EQ(dummy.largeIcon, "icon_1");
    // The clock has not moved: the debug notification is due at once, while the reminder waits for
    // the next day.
    Frames(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Title");
    EXPECT_EQ(shown[0].text, "Msg here");
    // The service still knows a delivered notification by its identifier.
    EXPECT_EQ(local->Status(dummy.id), NotificationStatus::Delivered);

    const int reminder = local->scheduled()[0].id;
    // The argument is compared with the notification's identifier, whatever the method's name
    // says: 0 matches nothing and leaves the reminder scheduled, while its own identifier removes
    // it, after which its status is Unknown.
    manager->Cancel_LocalNotification_By_ChannelId(0);
    EXPECT_EQ(local->Status(reminder), NotificationStatus::Scheduled);
    manager->Cancel_LocalNotification_By_ChannelId(reminder);
    EXPECT_EQ(local->Status(reminder), NotificationStatus::Unknown);
}

}  // namespace
}  // namespace ark::test
