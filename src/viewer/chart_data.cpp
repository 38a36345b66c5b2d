/*
 * Bounds-checked lookups that return a reference to a shared static empty value when an element
 * has no entry.
 */
#include "viewer/chart_data.hpp"

namespace zq::viewer {

const HoverRows& ViewerChartData::hover_of(size_t i) const {
  static const HoverRows kNone;
  return i < hover.size() ? hover[i] : kNone;
}

const std::string& ViewerChartData::label_of(size_t i) const {
  static const std::string kNone;
  return i < labels.size() ? labels[i] : kNone;
}

}  // namespace zq::viewer
