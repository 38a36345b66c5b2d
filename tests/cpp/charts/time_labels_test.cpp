// One ISO 8601 form per axis of timestamps: the shortest that shows every
// one whole, the offset kept with the time of day.
#include "bindings/commands/charts/time_labels.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes a copy because the function under test rewrites the labels in place; the copy is returned
// for comparison.
std::vector<std::string> axis(std::vector<std::string> labels) {
  zq::charts::write_time_labels_in_axis_form(labels);
  return labels;
}

using Labels = std::vector<std::string>;

}  // namespace

// The whole axis decides the form. If each time is midnight, the dates suffice; a single 12:00
// gives its neighbours minutes too, and a single 30 seconds gives them seconds. Fractions lose the
// trailing zeros they share, so .500000 and .250000 become .50 and .25. Offsets go when midnights
// shrink to dates, unless two labels would then read the same, as with 2024-11-03 at -04:00 and
// -05:00.
TEST(TimeLabels, ShortestFormThatShowsEveryTimestamp) {
  const struct {
    const char* name;
    // Both lists have the same length and order, since labels are rewritten and not merged or
    // removed. Labels that are bare dates or no timestamp at all, such as "soon", come back as
    // given even when the others change.
    Labels given, written;
  } cases[] = {
      {"daily at midnight", {"2024-01-01T00:00:00", "2024-01-02T00:00:00"}, {"2024-01-01", "2024-01-02"}},
      {"numpy nanoseconds", {"2024-01-01T00:00:00.000000000", "2024-01-02T00:00:00.000000000"},
       {"2024-01-01", "2024-01-02"}},
      {"hourly", {"2024-03-31T00:00:00", "2024-03-31T01:00:00"}, {"2024-03-31T00:00", "2024-03-31T01:00"}},
      {"numpy hours", {"2024-01-01T22", "2024-01-02T00"}, {"2024-01-01T22:00", "2024-01-02T00:00"}},
      {"one midnight among hours", {"2024-01-01T00:00:00", "2024-01-01T12:00:00"},
       {"2024-01-01T00:00", "2024-01-01T12:00"}},
      {"seconds where one has them", {"2024-01-01T00:00:00", "2024-01-01T00:00:30"},
       {"2024-01-01T00:00:00", "2024-01-01T00:00:30"}},
      {"fraction as long as the longest", {"2024-01-01T00:00:00.500000", "2024-01-01T00:00:01.250000"},
       {"2024-01-01T00:00:00.50", "2024-01-01T00:00:01.25"}},
      {"a whole second beside a fraction", {"2024-01-01T00:00:00", "2024-01-01T00:00:00.000000001"},
       {"2024-01-01T00:00:00.000000000", "2024-01-01T00:00:00.000000001"}},
      {"attoseconds", {"1970-01-01T00:00:00.000000000000000001"}, {"1970-01-01T00:00:00.000000000000000001"}},
      {"across a DST change",
       {"2024-10-27T02:30:00+02:00", "2024-10-27T02:30:00+01:00"},
       {"2024-10-27T02:30+02:00", "2024-10-27T02:30+01:00"}},
      {"one offset for all", {"2024-01-01T09:00:00+00:00", "2024-01-01T10:00:00+00:00"},
       {"2024-01-01T09:00+00:00", "2024-01-01T10:00+00:00"}},
      {"zoned midnights", {"2024-10-26T00:00:00+02:00", "2024-10-28T00:00:00+01:00"}, {"2024-10-26", "2024-10-28"}},
      {"two midnights of one date", {"2024-11-03T00:00:00-04:00", "2024-11-03T00:00:00-05:00"},
       {"2024-11-03T00:00-04:00", "2024-11-03T00:00-05:00"}},
      {"offset with seconds", {"1900-01-01T00:00:00+00:09:21", "1900-01-01T01:00:00+00:09:21"},
       {"1900-01-01T00:00+00:09:21", "1900-01-01T01:00+00:09:21"}},
      {"dates stay", {"2024-01-01", "2024-02"}, {"2024-01-01", "2024-02"}},
      {"dates beside times", {"2024-01-01", "2024-01-01T06:00:00"}, {"2024-01-01", "2024-01-01T06:00"}},
      {"times of day keep their minutes", {"00:00:00", "01:30:00"}, {"00:00", "01:30"}},
      {"years past 9999 and before 1", {"33658-09-27T01:46:40", "-1000-01-01T00:00:00"},
       {"33658-09-27T01:46:40", "-1000-01-01T00:00:00"}},
      {"far years at midnight", {"10000-01-01T00:00:00", "-0044-03-15T00:00:00"}, {"10000-01-01", "-0044-03-15"}},
      {"a text that is no timestamp", {"soon", "2024-01-01T05:00:00"}, {"soon", "2024-01-01T05:00"}},
      {"nothing", {}, {}},
  };
  for (const auto& c : cases) {
    // Adds the case name to a failure message, since the compared lists alone would not tell which
    // rule broke.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(axis(c.given), c.written);
  }
}
