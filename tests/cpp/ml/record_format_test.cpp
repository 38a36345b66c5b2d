/*
 * Pins the JSON form of two stored formats, task entries and the registry index: the exact text
 * the writers produce and the texts the readers take or refuse. A reader returns an empty optional
 * for text it refuses. Two tables of ReadCase rows drive the accept-or-refuse rules through
 * parameterized tests, while the plain tests look at the values that come back. The builders with
 * and index_of wrap a fragment into a whole document, so a row shows mainly the part it is about.
 * Since written text is compared as strings, a change in member order, spacing or number style
 * fails here even if the values survive a round trip.
 */
#include "ml/cache/task_record.hpp"
#include "ml/registry/record_format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zq::ml;
using cache::task_entry_from_json;
using cache::task_entry_to_json;
using cache::TaskEntry;
using cache::TaskState;

namespace {

// Empty lists and zero counters are written out, not left out, and a float keeps its decimal point
// (0.0) where an integer has none.
const char* kNewTask =
    R"({"task_id":17655123456780003,"task_type":"fit","status":{"status":"Running","progress":0.0},)"
    R"("partial":{"weights":[],"iteration":0,"combo_fold_scores":{},"fold_scores":[],"completed_folds":0,)"
    R"("halving_candidates":[],"halving_resource":0,"halving_iteration":0},"created_ms":1765512345678,)"
    R"("updated_ms":1765512349012,"fingerprint":0,"session":17655123400000001})";

// Supplies the other required members, so the argument must bring the status and may add more
// members after it. It follows a comma already, so it must not start with one. The fingerprint and
// session are absent, which the reader allows.
std::string with(std::string_view status_or_tail) {
  return std::string(R"({"task_id":5,"task_type":"t","created_ms":1,"updated_ms":2,"partial":{},)") +
         std::string(status_or_tail) + "}";
}

}  // namespace

TEST(TaskRecord, NewTaskTextRoundTrip) {
  TaskEntry e;
  // Odd and above 2^53, so a double cannot hold it: a reader that went through floating point
  // would bring back a neighbouring even number.
  e.task_id = 17655123456780003ULL;
  e.task_type = "fit";
  e.created_ms = 1765512345678ULL;
  e.updated_ms = 1765512349012ULL;
  e.session = 17655123400000001ULL;
  EXPECT_EQ(task_entry_to_json(e), kNewTask);
  // An empty optional never equals an entry, so this also fails if the text is refused.
  EXPECT_EQ(task_entry_from_json(kNewTask), e);
}

TEST(TaskRecord, ExactValuesAndTexts) {
  TaskEntry e;
  e.task_id = std::numeric_limits<uint64_t>::max();
  e.fingerprint = std::numeric_limits<uint64_t>::max();
  // The space after \x01 matters in the source: a hex escape swallows the hex digits that follow
  // it. In the output only the quote, backslash, newline and control byte are escaped; é and the
  // slash pass through as they are.
  e.task_type = "a\"b\\c\nd\x01 é/";
  e.status = {TaskState::Running, 1.0f / 3.0f, {}};
  e.partial.weights = {0.1, 1.0, -2.5};
  e.partial.combo_fold_scores["2"] = {0.9, 0.85};
  e.partial.halving_candidates = {std::numeric_limits<uint64_t>::max(), 0};
  const std::string text = task_entry_to_json(e);
  EXPECT_NE(text.find(R"("task_id":18446744073709551615,)"), std::string::npos);
  EXPECT_NE(text.find(R"("fingerprint":18446744073709551615,)"), std::string::npos);
  EXPECT_NE(text.find(R"("task_type":"a\"b\\c\nd\u0001 é/")"), std::string::npos);
  // The shortest digits that give the same float back. Widening to double before printing would
  // write 0.3333333432674408 instead.
  EXPECT_NE(text.find(R"("progress":0.33333334})"), std::string::npos);
  EXPECT_NE(text.find(R"("weights":[0.1,1.0,-2.5])"), std::string::npos);
  EXPECT_EQ(task_entry_from_json(text), e);

  // Each state writes just its own members: Failed has an error and no progress, Completed has
  // neither. The progress stays 0 here because another value would not be written and so could not
  // come back.
  e.status = {TaskState::Failed, 0.0f, "boom \"x\""};
  EXPECT_NE(task_entry_to_json(e).find(R"("status":{"status":"Failed","error":"boom \"x\""})"), std::string::npos);
  EXPECT_EQ(task_entry_from_json(task_entry_to_json(e)), e);
  e.status = {TaskState::Completed, 0.0f, {}};
  EXPECT_NE(task_entry_to_json(e).find(R"("status":{"status":"Completed"})"), std::string::npos);
}

TEST(TaskRecord, NonFiniteFloatsKeepTheRecordReadable) {
  TaskEntry e;
  e.partial.fold_scores = {std::numeric_limits<double>::quiet_NaN(), 0.5};
  auto back = task_entry_from_json(task_entry_to_json(e));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->partial.fold_scores.size(), 2u);
  // NaN is not equal to itself, so comparing whole entries would fail even on a correct read; the
  // element is tested alone, and its neighbour shows that no place was lost.
  EXPECT_TRUE(std::isnan(back->partial.fold_scores[0]));
  EXPECT_EQ(back->partial.fold_scores[1], 0.5);
}

// One row of a rule table, used for both formats: reads says whether the reader must return a
// value for text. The text is an owned string because many rows are joined from temporaries.
struct ReadCase {
  const char* label;
  std::string text;
  bool reads;
};

// Checks only whether a text is taken; the values that result are checked in ReadValues.
class TaskReadRules : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TaskReadRules, Table) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(task_entry_from_json(c.text).has_value(), c.reads) << c.text;
}

// A std::string, not a char pointer, so that + can join it to the literals in the table.
const std::string kRun = R"("status":{"status":"Running","progress":0.5})";

// Unknown members are skipped, but a known member given twice is refused; a repeated key inside
// the combo_fold_scores map is fine. Ids must be plain non-negative integers: 5.0, 1e3 and 2^64
// all fail, while progress may be written as the integer 1. Arrays stand for objects by position.
// An entry array needs its first six items and has eight places, so five and nine fail; a partial
// may stop early, after two items for example, but nine are too many. Only whitespace may surround
// the object, so a byte-order mark is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskReadRules,
    ::testing::Values(
        ReadCase{"plain", with(kRun), true},
        ReadCase{"status member last", with(R"("status":{"progress":0.5,"status":"Running"})"), true},
        ReadCase{"lower-case state", with(R"("status":{"status":"running","progress":0.5})"), false},
        ReadCase{"no state member", with(R"("status":{"progress":0.5})"), false},
        ReadCase{"state twice", with(R"("status":{"status":"Running","status":"Running","progress":0.5})"), false},
        ReadCase{"progress twice", with(R"("status":{"status":"Running","progress":0.5,"progress":0.5})"), false},
        ReadCase{"integral progress", with(R"("status":{"status":"Running","progress":1})"), true},
        ReadCase{"null progress", with(R"("status":{"status":"Running","progress":null})"), false},
        ReadCase{"completed with extras", with(R"("status":{"status":"Completed","progress":0.5})"), true},
        ReadCase{"failed without error", with(R"("status":{"status":"Failed"})"), false},
        ReadCase{"status arrays", with(R"("status":["Running",0.5])"), true},
        ReadCase{"status array completed", with(R"("status":["Completed"])"), true},
        ReadCase{"status array failed", with(R"("status":["Failed","x"])"), true},
        ReadCase{"status array too long", with(R"("status":["Completed",1])"), false},
        ReadCase{"task_id twice", with(kRun + R"(,"task_id":5)"), false},
        ReadCase{"unknown member skipped", with(kRun + R"(,"extra":[1,{"a":null}])"), true},
        ReadCase{"id as float", R"({"task_id":5.0,"task_type":"t","created_ms":1,"updated_ms":2,"partial":{},)" + kRun + "}", false},
        ReadCase{"id as text", R"({"task_id":"5","task_type":"t","created_ms":1,"updated_ms":2,"partial":{},)" + kRun + "}", false},
        ReadCase{"negative id", R"({"task_id":-5,"task_type":"t","created_ms":1,"updated_ms":2,"partial":{},)" + kRun + "}", false},
        ReadCase{"id with exponent", R"({"task_id":1e3,"task_type":"t","created_ms":1,"updated_ms":2,"partial":{},)" + kRun + "}", false},
        ReadCase{"id beyond 64 bits", R"({"task_id":18446744073709551616,"task_type":"t","created_ms":1,"updated_ms":2,"partial":{},)" + kRun + "}", false},
        ReadCase{"no partial", R"({"task_id":5,"task_type":"t","created_ms":1,"updated_ms":2,)" + kRun + "}", false},
        ReadCase{"null partial", R"({"task_id":5,"task_type":"t","created_ms":1,"updated_ms":2,"partial":null,)" + kRun + "}", false},
        ReadCase{"weights twice", R"({"task_id":5,"task_type":"t","created_ms":1,"updated_ms":2,"partial":{"weights":[],"weights":[]},)" + kRun + "}", false},
        ReadCase{"text weight", R"({"task_id":5,"task_type":"t","created_ms":1,"updated_ms":2,"partial":{"weights":["1"]},)" + kRun + "}", false},
        ReadCase{"combo key twice", R"({"task_id":5,"task_type":"t","created_ms":1,"updated_ms":2,"partial":{"combo_fold_scores":{"0":[1],"0":[2]}},)" + kRun + "}", true},
        ReadCase{"partial array", R"({"task_id":5,"task_type":"t","created_ms":1,"updated_ms":2,"partial":[[1.5],7],)" + kRun + "}", true},
        ReadCase{"partial array of nine", R"({"task_id":5,"task_type":"t","created_ms":1,"updated_ms":2,"partial":[[],0,{},[],0,[],0,0,0],)" + kRun + "}", false},
        ReadCase{"entry array of six", R"([5,"t",["Completed"],{},1,2])", true},
        ReadCase{"entry array of five", R"([5,"t",["Completed"],{},1])", false},
        ReadCase{"entry array of nine", R"([5,"t",["Completed"],{},1,2,3,4,5])", false},
        ReadCase{"whitespace around", " \n\t" + with(kRun) + "\r\n ", true},
        ReadCase{"second object after", with(kRun) + "{}", false},
        ReadCase{"comma after", with(kRun) + ",", false},
        ReadCase{"byte-order mark", "\xEF\xBB\xBF" + with(kRun), false},
        ReadCase{"empty", "", false},
        ReadCase{"cut short", with(kRun).substr(0, 30), false}));

TEST(TaskRecord, ReadValues) {
  auto e = task_entry_from_json(with(R"("status":{"status":"Running","progress":1})"));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->status.progress, 1.0f);
  // Members missing from the text read as zero.
  EXPECT_EQ(e->fingerprint, 0u);
  EXPECT_EQ(e->session, 0u);
  auto big = task_entry_from_json(with(R"("status":{"status":"Running","progress":1e300})"));
  ASSERT_TRUE(big);
  // 1e300 fits a double but not a float, whose largest value is about 3.4e38. It becomes infinity
  // and the record is still read.
  EXPECT_TRUE(std::isinf(big->status.progress));
  auto combo = task_entry_from_json(
      R"({"task_id":5,"task_type":"t","created_ms":1,"updated_ms":2,"partial":{"combo_fold_scores":{"0":[1],"0":[2]}},)" + kRun + "}");
  ASSERT_TRUE(combo);
  // The second list replaces the first: the result is 2 alone, not 1 and 2 joined.
  EXPECT_EQ(combo->partial.combo_fold_scores.at("0"), std::vector<double>{2});
  // By position: id, type, status, partial, created and updated times. Inside the status the
  // second item is the error, and inside the partial the weights come first and the iteration
  // second.
  auto arr = task_entry_from_json(R"([5,"t",["Failed","x"],[[1.5],7],1,2])");
  ASSERT_TRUE(arr);
  EXPECT_EQ(arr->status.error, "x");
  EXPECT_EQ(arr->partial.weights, std::vector<double>{1.5});
  EXPECT_EQ(arr->partial.iteration, 7u);
  // Skipped members are gone after the next write.
  auto extra = task_entry_from_json(with(R"("status":{"status":"Completed","progress":0.5},"x":1)"));
  ASSERT_TRUE(extra);
  const std::string again = task_entry_to_json(*extra);
  EXPECT_EQ(again.find("\"x\""), std::string::npos);
  // The progress of 0.5 was accepted on reading, but a Completed state writes none.
  EXPECT_NE(again.find(R"("status":{"status":"Completed"})"), std::string::npos);
}

// ---- registry index ----------------------------------------------------

namespace {
// Must match the writer's own text byte for byte, such as 1.0 rather than 1, because WriteAndRead
// expects the same string back.
const char* kRecord =
    R"({"name":"m","version":1,"kind":"k","created_ms":5,"metrics":{"acc":1.0},"params":{"a":"1"},"payload":"p","tags":["x"]})";
// Puts the records under the one name m. The argument may hold several, separated by commas, as
// the "missing tags" row does.
std::string index_of(std::string records) { return R"({"entries":{"m":[)" + records + "]}}"; }
}  // namespace

TEST(RegistryFormat, WriteAndRead) {
  registry::RegistryIndex empty;
  EXPECT_EQ(registry::registry_index_to_json(empty), R"({"entries":{}})");
  EXPECT_EQ(registry::registry_index_from_json(R"({"entries":{}})"), empty);

  auto idx = registry::registry_index_from_json(index_of(kRecord));
  ASSERT_TRUE(idx);
  EXPECT_EQ(registry::registry_index_to_json(*idx), index_of(kRecord));
  const registry::ModelRecord& r = idx->entries.at("m").at(0);
  EXPECT_EQ(r.metrics.at("acc"), 1.0);
  EXPECT_EQ(r.tags, std::vector<std::string>{"x"});

  registry::RegistryIndex big;
  registry::ModelRecord m;
  // The quote has to be escaped in two places, as a value here and as a map key below.
  m.name = "n\"";
  // The top of each field's range: 32 bits for the version, 64 for the time.
  m.version = UINT32_MAX;
  m.created_ms = UINT64_MAX;
  m.metrics["r2"] = 0.1;
  big.entries["n\""].push_back(m);
  big.entries["gone"];  // a name whose versions were all deleted
  auto back = registry::registry_index_from_json(registry::registry_index_to_json(big));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, big);
}

// A type of its own, because a table runs against every TEST_P of its suite and these texts are
// for the registry reader only.
class RegistryReadRules : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RegistryReadRules, Table) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(registry::registry_index_from_json(c.text).has_value(), c.reads) << c.text;
}

// Stricter than the task entry in one way: leaving out the tags fails the read, and so does an
// array of seven items instead of eight. One bad record refuses the whole index, even after a good
// one. The version must be an integer below 2^32 = 4294967296, and params must be strings. A ninth
// member is skipped. The index itself may be an array of exactly one item, its entries map.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryReadRules,
    ::testing::Values(
        ReadCase{"record", index_of(kRecord), true},
        ReadCase{"missing tags",
                 index_of(std::string(kRecord) + R"(,{"name":"m","version":2,"kind":"k","created_ms":5,"metrics":{},"params":{},"payload":"p"})"),
                 false},
        ReadCase{"version 1.0", index_of(R"({"name":"m","version":1.0,"kind":"k","created_ms":5,"metrics":{},"params":{},"payload":"p","tags":[]})"), false},
        ReadCase{"version beyond 32 bits", index_of(R"({"name":"m","version":4294967296,"kind":"k","created_ms":5,"metrics":{},"params":{},"payload":"p","tags":[]})"), false},
        ReadCase{"ninth member", index_of(R"({"name":"m","version":1,"kind":"k","created_ms":5,"metrics":{},"params":{},"payload":"p","tags":[],"more":{}})"), true},
        ReadCase{"member twice", index_of(R"({"name":"m","name":"m","version":1,"kind":"k","created_ms":5,"metrics":{},"params":{},"payload":"p","tags":[]})"), false},
        ReadCase{"float param", index_of(R"({"name":"m","version":1,"kind":"k","created_ms":5,"metrics":{},"params":{"a":1.5},"payload":"p","tags":[]})"), false},
        ReadCase{"null metric", index_of(R"({"name":"m","version":1,"kind":"k","created_ms":5,"metrics":{"a":null},"params":{},"payload":"p","tags":[]})"), false},
        ReadCase{"record array", index_of(R"(["m",1,"k",5,{"a":2},{},"p",[]])"), true},
        ReadCase{"record array of seven", index_of(R"(["m",1,"k",5,{"a":2},{},"p"])"), false},
        ReadCase{"top array", R"([{"m":[]}])", true},
        ReadCase{"top array of two", R"([{"m":[]},{}])", false},
        ReadCase{"entries twice", R"({"entries":{},"entries":{}})", false},
        ReadCase{"no entries", R"({"other":{}})", false},
        ReadCase{"name twice", R"({"entries":{"m":[)" + std::string(kRecord) + R"(],"m":[]}})", true},
        ReadCase{"spaced", " { \"entries\" : { \"m\" : [ ] } } \n", true},
        ReadCase{"trailing text", R"({"entries":{}}x)", false}));

TEST(RegistryFormat, LaterNameWinsAndKeyNotChecked) {
  auto idx = registry::registry_index_from_json(R"({"entries":{"m":[)" + std::string(kRecord) + R"(],"m":[],"other":[)" +
                                                kRecord + "]}}");
  ASSERT_TRUE(idx);
  // The later, empty list replaces the one with a record, so the name stays with no versions; the
  // lists are not merged.
  EXPECT_TRUE(idx->entries.at("m").empty());
  // The record still says m although it is filed under other. Code that looks up a key therefore
  // cannot rely on the record's name being the same.
  EXPECT_EQ(idx->entries.at("other").at(0).name, "m");
}
