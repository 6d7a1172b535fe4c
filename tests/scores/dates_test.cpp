/*
 * Checks the date helpers by round trip. TimestampOf builds a count from calendar fields, and
 * DateText and TimeText print that count back as day-month-year and hours:minutes:seconds.
 * MakeTimestamp reads a "day MON year" text but takes its clock time from the platform, so that
 * test pins the platform clock first and frees it at the end.
 */
#include "scores/dates.h"

#include <gtest/gtest.h>

#include "platform/testing/harness.h"

namespace {

// One round-trip case: the fields given to TimestampOf, then the texts DateText and TimeText must
// print for the result. The year 999 case shows the year is padded to four digits.
struct DateCase {
    int64_t year, month, day, hour, minute, second;
    const char* date;
    const char* time;
};

TEST(DatesTest, TimestampsFormatBackToTheirDateAndTime) {
    const DateCase cases[] = {
        {2012, 2, 13, 14, 5, 9, "13-02-2012", "14:05:09"},
        {2011, 12, 31, 23, 59, 59, "31-12-2011", "23:59:59"},
        {2012, 1, 1, 0, 0, 0, "01-01-2012", "00:00:00"},
        {999, 7, 4, 9, 0, 1, "04-07-0999", "09:00:01"},
        // An unknown month is month 0: 31 days before January, so December of the year before.
        {2012, 0, 13, 12, 0, 0, "13-12-2011", "12:00:00"},
    };
    for (const auto& c : cases) {
        const int64_t t = TimestampOf(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(DateText(t), c.date);
        EXPECT_EQ(TimeText(t), c.time);
    }
    // Timestamps order like the moments they stand for, across a year boundary too: the last
    // second of 2011 is below midnight of 2012.
    EXPECT_LT(TimestampOf(2011, 12, 31, 23, 59, 59), TimestampOf(2012, 1, 1, 0, 0, 0));
}

TEST(DatesTest, MakeTimestampReadsTheDateTextAndTakesTheClockTime) {
    // With the clock fixed, the time part of every MakeTimestamp result below is known to be
    // 14:05:09.
    platform::harness::SetFixedDateTime({2012, 2, 13, 14, 5, 9});
    const int64_t expected = TimestampOf(2012, 2, 13, 14, 5, 9);
    // An empty text takes the date from the fixed clock as well, so it gives the same value as the
    // full "13 FEB 2012".
    EXPECT_EQ(MakeTimestamp(""), expected);
    EXPECT_EQ(MakeTimestamp("13 FEB 2012"), expected);
    EXPECT_EQ(MakeTimestamp("13 feb 2012"), expected);
    EXPECT_EQ(MakeTimestamp("13 Xyz 2012"), TimestampOf(2012, 0, 13, 14, 5, 9));
    EXPECT_EQ(DateText(MakeTimestamp("13 Xyz 2012")), "13-12-2011");
    // The expected value drops the signs of the day and the year: "-3" reads as 3 and "-201" as
    // 201.
    EXPECT_EQ(MakeTimestamp("-3 JAN -201"), TimestampOf(201, 1, 3, 14, 5, 9));
    // A lone day leaves the year at 0 and the month at 0.
    EXPECT_EQ(MakeTimestamp("1"), TimestampOf(0, 0, 1, 14, 5, 9));
    // Puts the real clock back so later tests are not pinned to this date.
    platform::harness::UseRealDateTime();
}

TEST(DatesTest, DamagedTimestampsStillFormatWithinRange) {
    // Zero, -1 and both int64 extremes must still give an eight-character time whose hours are at
    // most 23, and some date text.
    for (int64_t t : {int64_t{-1}, INT64_MIN, INT64_MAX, int64_t{0}}) {
        const std::string time = TimeText(t);
        ASSERT_EQ(time.size(), 8u) << t;
        EXPECT_LE(time.substr(0, 2), "23");
        EXPECT_FALSE(DateText(t).empty());
    }
}

}  // namespace
