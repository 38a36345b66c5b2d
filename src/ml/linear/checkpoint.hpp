// The checkpoint store as the iterative solvers see it: load the weights saved
// under an id, save new ones, clear the in-memory entry. The task store
// provides the real one; tests pass their own.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zq::ml {

struct SavedWeights {
  std::vector<double> weights;
  std::uint64_t iteration = 0;
};

class CheckpointPort {
 public:
  virtual ~CheckpointPort() = default;
  virtual std::optional<SavedWeights> load(std::uint64_t id) = 0;
  virtual void save(std::uint64_t id, std::span<const double> weights, std::uint64_t iteration) = 0;
  virtual void clear(std::uint64_t id) = 0;
};

// A solver's checkpoint: none (port null) or an id in a store.
struct Checkpoint {
  CheckpointPort* port = nullptr;
  std::uint64_t id = 0;

  explicit operator bool() const { return port != nullptr; }
  std::optional<SavedWeights> load() const { return port ? port->load(id) : std::nullopt; }
  void save(std::span<const double> weights, std::uint64_t iteration) const {
    if (port) port->save(id, weights, iteration);
  }
  void clear() const {
    if (port) port->clear(id);
  }
};

}  // namespace zq::ml
