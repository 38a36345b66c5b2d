// The Python face of the ML JSON commands: `input` (a str) to the command,
// its answer back as a str. Input a model command cannot read is answered
// {"error": ...}; a learner's refusal of its input becomes ValueError; any
// other failure the internal-failure exception.
#pragma once

#include <string>
#include <string_view>

#include "bindings/commands/charts/ml_json/frame.hpp"
#include "bindings/python/call.hpp"
#include "bindings/python/convert.hpp"
#include "bindings/python/errors.hpp"
#include "ml/linalg/matrix.hpp"

namespace zq::charts {

template <std::string (*Command)(std::string_view)>
PyObject* ml_command(py::Call& call) {
  const std::string_view text = call.text("input");
  try {
    return py::new_text(Command(text));
  } catch (const ml_json::CommandInputError& e) {
    return py::new_text(ml_json::error_answer_text(e.what()));
  } catch (const ml::InputError& e) {
    py::raise_value_error(e.what());
  }
}

PyObject* auto_classify_body(py::Call& call);

}  // namespace zq::charts
