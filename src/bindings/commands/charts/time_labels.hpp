// Timestamps given as labels, written in the shortest ISO 8601 form that
// tells the labels of one axis apart, so that a label cut to fit keeps what
// tells it from its neighbours:
//   - the date alone when every timestamp is at midnight (2024-01-01);
//   - else the time of day to the minute (2024-03-31T01:00), with seconds
//     where one of them has any and a fraction as long as the longest
//     needs (T01:00:00.5, T01:00:00.0 beside it);
//   - a timestamp that carries its offset keeps it with its time of day
//     (2024-10-27T02:30+02:00 and 2024-10-27T02:30+01:00 across a DST
//     change); at midnight it goes with the time, unless two midnights of
//     one date differ by it alone.
// The form is decided once per axis, never per value: every label of an
// axis shows the same parts. Dates without a time stay as they are, times of
// day without a date keep at least their minutes. A text that is no ISO
// 8601 timestamp is left as it was and has no say in the form.
#pragma once
#include <span>
#include <string>

namespace zq::charts {

// `labels` holds the full ISO 8601 texts of one axis' timestamps (Python's
// isoformat, NumPy's datetime64 text of any unit): each is rewritten in the
// axis' form.
void write_time_labels_in_axis_form(std::span<std::string> labels);

}  // namespace zq::charts
