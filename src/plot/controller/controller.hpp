// The chart controller: process-wide settings a host sets and reads. Each
// has its own mutex, and no operation holds two. Only the current kind is
// acted on (by the native window); the rest is kept for the host.
#pragma once
#include <cstdint>
#include <string>

namespace zq::plot {

uint8_t controller_current_kind();  // 1 (scatter) until set
void controller_set_current_kind(uint8_t kind);
uint8_t controller_orientation();  // 1 until set
void controller_set_orientation(uint8_t orientation);
int32_t controller_sort();  // 0 until set
// Stored clamped to 0..2.
void controller_set_sort(int32_t mode);
bool controller_variant_selector();
void controller_set_variant_selector(bool enabled);
// Replaces any earlier name of the kind.
void controller_add_variant(uint8_t kind, std::string name);

}  // namespace zq::plot
