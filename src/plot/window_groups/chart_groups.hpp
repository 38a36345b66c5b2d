// The four built-in chart groups ("default", "seaborn", "map",
// "statistical") and the table of group initialisers that the native
// window's entry points run on every show.
//
// Lock order: the table mutex is held while an initialiser runs; inside, the
// group and type mutexes are taken one at a time.
#pragma once
#include "plot/controller/chart_fn_types.hpp"

#include <string>
#include <string_view>

namespace zq::plot {

using GroupInitializer = void (*)();

void chart_group_register_initializer(std::string name, GroupInitializer init);
// Fills the table with the four built-in groups, once per process.
void chart_groups_register_builtins();
// Runs the named initialiser under the table mutex; an unknown name does
// nothing.
void chart_group_run_initializer(std::string_view name);

// Each registers the group's 2D types and list, then its 3D ones. Running
// one again restores the group's built-in entries.
void chart_group_init_default();
void chart_group_init_seaborn();
void chart_group_init_map();
void chart_group_init_statistical();

// The fast SVG renderer a built-in group gives `kind`, whether or not the
// group has been registered; none for other kinds.
ChartSvgFn builtin_svg_renderer(uint8_t kind);

}  // namespace zq::plot
