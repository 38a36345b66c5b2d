// The record of one task file and its JSON text. Written compact with the
// members in declaration order; read strictly: members in any order,
// unknown members skipped, a member given twice refused, every integer an
// exact unsigned 64-bit value, and the array forms accepted.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zq::ml::cache {

struct PartialState {
  std::vector<double> weights;
  uint64_t iteration = 0;
  std::unordered_map<std::string, std::vector<double>> combo_fold_scores;
  std::vector<double> fold_scores;
  uint64_t completed_folds = 0;
  std::vector<uint64_t> halving_candidates;
  uint64_t halving_resource = 0;
  uint64_t halving_iteration = 0;

  bool operator==(const PartialState&) const = default;
};

enum class TaskState { Running, Completed, Failed };

struct TaskStatus {
  TaskState state = TaskState::Running;
  float progress = 0.0f;  // Running only
  std::string error;      // Failed only

  bool operator==(const TaskStatus&) const = default;
};

struct TaskEntry {
  uint64_t task_id = 0;
  std::string task_type;
  TaskStatus status;
  PartialState partial;
  uint64_t created_ms = 0;
  uint64_t updated_ms = 0;
  uint64_t fingerprint = 0;
  uint64_t session = 0;

  bool operator==(const TaskEntry&) const = default;
};

// Values that JSON cannot hold (NaN, infinities) are written null and read
// back as NaN in the float lists; the record stays readable as a whole.
std::string task_entry_to_json(const TaskEntry& e);
std::optional<TaskEntry> task_entry_from_json(std::string_view text);

}  // namespace zq::ml::cache
