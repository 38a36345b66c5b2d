/*
 * Maps backend names to codes, lists the devices found and picks one of them, and keeps one
 * process-wide backend setting behind a mutex. Each probe looks at the environment and file system
 * afresh; nothing is cached. backend_choose works only from the code it is given and does not
 * consult the setting, so a caller wanting the stored one passes backend_get() itself.
 */
#include "ml/gpu/backend.hpp"

#include "ml/cache/files.hpp"

#include <mutex>

namespace zq::ml::gpu {

namespace fs = std::filesystem;

std::string_view backend_name(ComputeBackend b) {
  switch (b) {
    case ComputeBackend::Cpu: return "cpu";
    case ComputeBackend::Cuda: return "cuda";
    case ComputeBackend::Metal: return "metal";
    case ComputeBackend::Rocm: return "rocm";
    case ComputeBackend::Auto: return "auto";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "cpu";
}

// Case is folded for ASCII letters only. Unknown or empty names become Cpu without an error, so a
// misspelling looks the same as asking for the CPU.
ComputeBackend backend_parse(std::string_view name) {
  std::string low(name);
  for (char& c : low)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (low == "gpu" || low == "cuda" || low == "nvidia") return ComputeBackend::Cuda;
  if (low == "mps" || low == "metal" || low == "apple") return ComputeBackend::Metal;
  if (low == "amd" || low == "rocm") return ComputeBackend::Rocm;
  if (low == "auto") return ComputeBackend::Auto;
  return ComputeBackend::Cpu;
}

std::string cpu_device_name() {
  auto v = cache::env_text("PROCESSOR_IDENTIFIER");
  return v ? *v : std::string("cpu");
}

namespace {

bool exists_under(const fs::path& root, const char* fixed) {
  // relative_path drops the leading slash; joining an absolute path would discard `root`. With
  // root /tmp/t the check is on /tmp/t/opt/rocm. The error_code overload makes a failed lookup
  // count as absent instead of throwing.
  std::error_code ec;
  return fs::exists(root / fs::path(fixed).relative_path(), ec);
}

ComputeDevice cpu_device(uint64_t pool_threads) {
  // The memory figure is derived from the thread count, not measured: 8 threads give 16384, and 0
  // counts as 1.
  return {cpu_device_name(), 2048 * (pool_threads == 0 ? 1 : pool_threads), true, ComputeBackend::Cpu};
}

std::mutex& backend_lock() {
  static std::mutex m;
  return m;
}
ComputeBackend& backend_cell() {
  static ComputeBackend b = ComputeBackend::Cpu;
  return b;
}

}  // namespace

std::vector<ComputeDevice> probe_devices(uint64_t pool_threads, const fs::path& root) {
  std::vector<ComputeDevice> out;
  out.push_back(cpu_device(pool_threads));
  // The environment variables are read whatever `root` is, so a temporary root alone does not rule
  // out a CUDA entry.
  if (cache::env_text("CUDA_PATH") || cache::env_text("CUDA_HOME") || exists_under(root, "/usr/local/cuda"))
    out.push_back({"cuda-detected", 0, false, ComputeBackend::Cuda});
  if (exists_under(root, "/opt/rocm")) out.push_back({"rocm", 0, false, ComputeBackend::Rocm});
  return out;
}

ComputeDevice backend_choose(ComputeBackend code, uint64_t pool_threads, const fs::path& root) {
  std::vector<ComputeDevice> devices = probe_devices(pool_threads, root);
  if (code == ComputeBackend::Auto) {
    // Searched from the back because the CPU is listed first: an available accelerator would win
    // over it.
    for (auto it = devices.rbegin(); it != devices.rend(); ++it)
      if (it->available) return *it;
    return devices.front();
  }
  for (const auto& d : devices)
    if (d.backend == code && d.available) return d;
  // A backend that is undetected or unavailable falls back to the CPU instead of failing.
  return cpu_device(pool_threads);
}

void backend_set(ComputeBackend b) {
  std::lock_guard lock(backend_lock());
  backend_cell() = b;
}

ComputeBackend backend_get() {
  std::lock_guard lock(backend_lock());
  return backend_cell();
}

}  // namespace zq::ml::gpu
