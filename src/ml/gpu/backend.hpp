// Compute backends and the device probe. Every computation runs on the CPU;
// other accelerators are reported when detected but never as available, so
// every choice of backend resolves to the CPU.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zq::ml::gpu {

enum class ComputeBackend : uint8_t { Cpu = 0, Cuda = 1, Metal = 2, Rocm = 3, Auto = 4 };

std::string_view backend_name(ComputeBackend b);
ComputeBackend backend_parse(std::string_view name);

struct ComputeDevice {
  std::string name;
  uint64_t mem_mb;
  bool available;
  ComputeBackend backend;
};

// PROCESSOR_IDENTIFIER when set and valid UTF-8, else "cpu".
std::string cpu_device_name();

// `root` prefixes the fixed paths "/usr/local/cuda" and "/opt/rocm" (tests
// point it at a temporary folder); the default probes the real machine.
std::vector<ComputeDevice> probe_devices(uint64_t pool_threads, const std::filesystem::path& root = "/");
ComputeDevice backend_choose(ComputeBackend code, uint64_t pool_threads, const std::filesystem::path& root = "/");

void backend_set(ComputeBackend b);
ComputeBackend backend_get();

}  // namespace zq::ml::gpu
