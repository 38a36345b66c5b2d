// The clustering charts (DBSCAN in 2D and 3D, k-means) as the registration
// table and the in-window reference know them (cluster_descriptor.cpp): their
// builders and what each needs to draw.
#pragma once
#include "plot/family/descriptor.hpp"

namespace zq::plot {

extern const ChartBuilder kBuildDbscanChart;
extern const ChartBuilder kBuildDbscanChart3d;
extern const ChartBuilder kBuildKmeansChart;
extern const FamilyDescriptor kClusterChartsFamily;

}  // namespace zq::plot
