/*
 * Turns a task record into JSON text and back. Writing appends the members one after another to a
 * single string. Reading walks the text with a streaming reader: a key table gives each member an
 * index, and a switch on that index stores the value in the matching field. Whatever the reading
 * code does not accept is raised as json::Error, and the outermost read function turns that into
 * an empty result, so a caller gets a whole record or none.
 */
#include "ml/cache/task_record.hpp"

#include "core/text/json/value.hpp"
#include "core/text/json/writer.hpp"
#include "ml/cache/json_rules.hpp"

#include <span>

namespace zq::ml::cache {

namespace {

using json::Reader;
using json::Type;
namespace jr = json_rules;

// A key's position here is the case number in read_entry_field, so the two must change together.
// Swapping "created_ms" and "updated_ms" here alone would exchange the two times on reading
// without any error.
constexpr std::string_view kEntryKeys[] = {"task_id",    "task_type",  "status",      "partial",
                                           "created_ms", "updated_ms", "fingerprint", "session"};
// Tied in the same way to the switch in read_partial_field: index 2, for example, has to remain
// the combo map.
constexpr std::string_view kPartialKeys[] = {"weights",         "iteration",          "combo_fold_scores",
                                             "fold_scores",     "completed_folds",    "halving_candidates",
                                             "halving_resource", "halving_iteration"};

// Being noreturn lets state_named end in a call to it without a return value. The exception type
// matters, because task_entry_from_json catches json::Error and nothing else.
[[noreturn]] void refuse() { throw json::Error("not a task record"); }

void write_floats(std::string& out, const std::vector<double>& v) {
  jr::append_array(out, v, [](std::string& o, double x) { json::append_number(o, x); });
}

// ---- reading ------------------------------------------------------------

std::vector<uint64_t> read_u64_list(Reader& r) {
  // The type is checked before the array is opened, so a null or a single number in place of the
  // list refuses the whole record.
  if (r.peek() != Type::Array) refuse();
  std::vector<uint64_t> out;
  r.begin_array();
  while (r.next_element()) out.push_back(jr::read_exact_u64(r));
  return out;
}

std::unordered_map<std::string, std::vector<double>> read_combo_map(Reader& r) {
  if (r.peek() != Type::Object) refuse();
  std::unordered_map<std::string, std::vector<double>> out;
  std::string scratch;
  std::string_view key;
  r.begin_object();
  while (r.next_member(key, scratch)) {
    // The map owns its keys while the reader hands out only a view, so the key is copied before
    // the reader moves on to the list.
    std::string k(key);
    out.insert_or_assign(std::move(k), jr::read_float_list(r));  // a repeated key: the later list wins
  }
  return out;
}

void read_partial_field(size_t idx, Reader& r, PartialState& p) {
  switch (idx) {
    case 0: p.weights = jr::read_float_list(r); break;
    case 1: p.iteration = jr::read_exact_u64(r); break;
    case 2: p.combo_fold_scores = read_combo_map(r); break;
    case 3: p.fold_scores = jr::read_float_list(r); break;
    case 4: p.completed_folds = jr::read_exact_u64(r); break;
    case 5: p.halving_candidates = read_u64_list(r); break;
    case 6: p.halving_resource = jr::read_exact_u64(r); break;
    case 7: p.halving_iteration = jr::read_exact_u64(r); break;
  }
}

PartialState read_partial(Reader& r) {
  // Members that are not delivered keep the defaults of PartialState, that is empty lists and
  // zeros.
  PartialState p;
  jr::read_fields(r, kPartialKeys, 0, [&](size_t idx, Reader& rr) { read_partial_field(idx, rr, p); }, refuse);
  return p;
}

// The match is exact and case-sensitive: "running" refuses the record just as an unknown word
// does.
TaskState state_named(const json::Value& v) {
  if (v.kind() != json::Value::Kind::String) refuse();
  const std::string& s = v.as_string();
  if (s == "Running") return TaskState::Running;
  if (s == "Completed") return TaskState::Completed;
  if (s == "Failed") return TaskState::Failed;
  refuse();
}

// A progress given as a whole number, such as 1, is as acceptable as a fractional one, so the
// integer kinds count too.
bool is_number(const json::Value& v) {
  using K = json::Value::Kind;
  return v.kind() == K::Int || v.kind() == K::UInt || v.kind() == K::Float;
}

// The status object is small and its "status" member may come last, so it is
// read whole first.
TaskStatus read_status(Reader& r) {
  const Type t = r.peek();
  if (t != Type::Object && t != Type::Array) refuse();
  const json::Value v = json::read_value(r);
  TaskStatus s;
  // The array form is positional: the state name comes first, then its payload. ["Completed"] has
  // one item, while "Running" and "Failed" need exactly two, so ["Completed", 1] and ["Running"]
  // are both refused.
  if (t == Type::Array) {
    const auto& items = v.items();
    if (items.empty()) refuse();
    s.state = state_named(items[0]);
    const size_t want = s.state == TaskState::Completed ? 1 : 2;
    if (items.size() != want) refuse();
    if (s.state == TaskState::Running) {
      if (!is_number(items[1])) refuse();
      s.progress = jr::to_f32(items[1].as_double());
    } else if (s.state == TaskState::Failed) {
      if (items[1].kind() != json::Value::Kind::String) refuse();
      s.error = items[1].as_string();
    }
    return s;
  }
  // These point into v, which stays alive until the function returns; null means the member has
  // not been seen.
  const json::Value* name = nullptr;
  const json::Value* progress = nullptr;
  const json::Value* error = nullptr;
  for (const auto& [key, value] : v.members()) {
    // Picks the pointer that belongs to the key. Unknown keys have none and are skipped, while a
    // pointer already set means the key came twice, which refuses the record even if the state
    // would not use that member.
    const json::Value** slot = key == "status" ? &name : key == "progress" ? &progress : key == "error" ? &error : nullptr;
    if (slot == nullptr) continue;
    if (*slot != nullptr) refuse();
    *slot = &value;
  }
  if (name == nullptr) refuse();
  s.state = state_named(*name);
  // Only the payload of the named state is required and checked. A "progress" beside "Completed"
  // is ignored, and s.progress stays 0.
  if (s.state == TaskState::Running) {
    if (progress == nullptr || !is_number(*progress)) refuse();
    s.progress = jr::to_f32(progress->as_double());
  } else if (s.state == TaskState::Failed) {
    if (error == nullptr || error->kind() != json::Value::Kind::String) refuse();
    s.error = error->as_string();
  }
  return s;
}

void read_entry_field(size_t idx, Reader& r, TaskEntry& e) {
  switch (idx) {
    case 0: e.task_id = jr::read_exact_u64(r); break;
    case 1: e.task_type = jr::read_text(r); break;
    case 2: e.status = read_status(r); break;
    case 3: e.partial = read_partial(r); break;
    case 4: e.created_ms = jr::read_exact_u64(r); break;
    case 5: e.updated_ms = jr::read_exact_u64(r); break;
    case 6: e.fingerprint = jr::read_exact_u64(r); break;
    case 7: e.session = jr::read_exact_u64(r); break;
  }
}

}  // namespace

std::string task_entry_to_json(const TaskEntry& e) {
  std::string out;
  out += "{\"task_id\":";
  json::append_uint(out, e.task_id);
  out += ",\"task_type\":";
  json::append_string(out, e.task_type);
  // Opens two levels: the outer member and an object that has a "status" member of its own. A
  // completed task gives "status":{"status":"Completed"}; the closing brace comes with the text
  // that starts "partial".
  out += ",\"status\":{\"status\":";
  switch (e.status.state) {
    case TaskState::Running:
      out += "\"Running\",\"progress\":";
      json_rules::append_f32(out, e.status.progress);
      break;
    case TaskState::Completed: out += "\"Completed\""; break;
    case TaskState::Failed:
      out += "\"Failed\",\"error\":";
      json::append_string(out, e.status.error);
      break;
  }
  const PartialState& p = e.partial;
  out += "},\"partial\":{\"weights\":";
  write_floats(out, p.weights);
  out += ",\"iteration\":";
  json::append_uint(out, p.iteration);
  out += ",\"combo_fold_scores\":";
  jr::append_members(out, p.combo_fold_scores, write_floats);
  out += ",\"fold_scores\":";
  write_floats(out, p.fold_scores);
  out += ",\"completed_folds\":";
  json::append_uint(out, p.completed_folds);
  out += ",\"halving_candidates\":";
  // Candidates are written as integers and not through write_floats, since a double cannot hold
  // every value above 2^53 and read_u64_list expects exact ones.
  jr::append_array(out, p.halving_candidates, [](std::string& o, uint64_t v) { json::append_uint(o, v); });
  out += ",\"halving_resource\":";
  json::append_uint(out, p.halving_resource);
  out += ",\"halving_iteration\":";
  json::append_uint(out, p.halving_iteration);
  out += "},\"created_ms\":";
  json::append_uint(out, e.created_ms);
  out += ",\"updated_ms\":";
  json::append_uint(out, e.updated_ms);
  out += ",\"fingerprint\":";
  json::append_uint(out, e.fingerprint);
  out += ",\"session\":";
  json::append_uint(out, e.session);
  out += '}';
  return out;
}

std::optional<TaskEntry> task_entry_from_json(std::string_view text) {
  try {
    Reader r(text);
    TaskEntry e;
    // The callback fills e member by member, so e may be half filled when something throws. It is
    // local and is dropped in that case.
    jr::read_fields(r, kEntryKeys, 6, [&](size_t idx, Reader& rr) { read_entry_field(idx, rr, e); }, refuse);
    // Called inside the try, so an error raised at the end of the text also gives nullopt.
    r.finish();
    return e;
  } catch (const json::Error&) {
    return std::nullopt;
  }
}

}  // namespace zq::ml::cache
