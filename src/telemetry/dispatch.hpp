// The one background sender of usage records: a bounded queue drained by one
// detached thread. Queuing never blocks on the network and never fails; a full
// queue drops its oldest record.
#pragma once
#include <chrono>
#include <cstddef>
#include <string>

namespace zq::telemetry {

struct DispatchJob {
  std::string endpoint;
  std::string token;
  std::string body;  // the finished dispatch body
};

inline constexpr size_t kDispatchQueueCapacity = 256;

void enqueue_dispatch(DispatchJob job);

// Waits until every queued record has been handled (for tests and orderly
// shutdown); false when `limit` passed first.
bool wait_dispatch_idle(std::chrono::milliseconds limit);

// Sends one dispatch body; true exactly when the endpoint answered 204.
bool telemetry_dispatch_event(const DispatchJob& job);

}  // namespace zq::telemetry
