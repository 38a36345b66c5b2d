// Checkpoints of iterative fits, keyed by the caller's checkpoint id: an
// in-memory cache, mirrored (switch on) into the weights and iteration of the
// task file whose id equals the checkpoint id, so a later process can resume.
//
// Each checkpoint carries the fit's fingerprint (fingerprint.hpp): a load
// with a different fingerprint finds nothing, so a fit never resumes from the
// weights of another estimator, other settings or other data. A fit without
// a caller-given id does not checkpoint at all.
//
//   if (auto c = checkpoint_load(id, fp); c && c->weights.size() == w.size()) { w = c->weights; it = c->iteration; }
//   ... every few iterations: checkpoint_save(id, fp, w, it);
//   ... when the loop ends:   checkpoint_clear(id);
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zq::ml::cache {

struct Checkpoint {
  std::vector<double> weights;
  uint64_t iteration = 0;
};

// The key stored with a checkpoint for a fit fingerprint.
uint64_t checkpoint_key(uint64_t fit_fingerprint);

std::optional<Checkpoint> checkpoint_load(uint64_t id, uint64_t fit_fingerprint);
void checkpoint_save(uint64_t id, uint64_t fit_fingerprint, std::span<const double> weights, uint64_t iteration);
// Drops the cache entry; the task file stays.
void checkpoint_clear(uint64_t id);
// Cache ids first (map order), then every task id on disk not yet listed.
std::vector<uint64_t> checkpoint_list_ids();
// Drops the cache entry (task deletion).
void checkpoint_forget(uint64_t id);

}  // namespace zq::ml::cache
