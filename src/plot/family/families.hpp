// Every chart family's descriptor, one line each: the catalogue's families
// first, in the catalogue's order, then those outside it.
#pragma once
#include <span>

#include "plot/family/descriptor.hpp"

namespace zq::plot {

std::span<const FamilyDescriptor* const> chart_families();

}  // namespace zq::plot
