// The shared file steps, under the name the ML stores use.
#pragma once
#include "core/sys/files.hpp"

namespace zq::ml::cache {
using namespace zq::files;
}  // namespace zq::ml::cache
