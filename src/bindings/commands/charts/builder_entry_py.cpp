/*
 * Converts a Python call's arguments into one record, through the same reader for working and
 * unbuilt builders, so both treat bad arguments alike.
 */
#include "bindings/commands/charts/builder_entry_py.hpp"

#include <string>

namespace zq::charts {

BuilderArgs read_builder_args(py::Call& call) {
  BuilderArgs args;
  args.name = call.function_name();
  args.title = call.text("title");
  args.labels = call.object("labels");
  args.values = call.object("values");
  args.theme = call.opt_text("theme");
  args.kwargs = call.kwargs();
  return args;
}

PyObject* unbuilt_builder(py::Call& call) {
  BuilderArgs args = read_builder_args(call);
  // A string_view promises no terminating null, so the name is copied to get a C string.
  py::raise_not_implemented(std::string(args.name).c_str());
}

}  // namespace zq::charts
