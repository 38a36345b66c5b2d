// The number of hardware threads this process may run on.
#pragma once
#include <cstdint>

namespace zq::platform {

// Processors in the process's affinity mask, else the online count; 0 when
// the platform reports neither.
uint64_t available_processors();

}  // namespace zq::platform
