#include "bindings/commands/charts/ml_json/frame.hpp"

#include <algorithm>
#include <climits>

#include "core/text/number_text.hpp"

namespace zq::charts::ml_json {

using json::Reader;
using json::Type;

std::vector<double> JsonRows::laid_out(size_t width) const {
  std::vector<double> out(rows() * width, 0.0);
  size_t at = 0;
  for (size_t i = 0; i < rows(); ++i) {
    const size_t take = std::min(lengths[i], width);
    std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(at), take, out.begin() + static_cast<std::ptrdiff_t>(i * width));
    at += lengths[i];
  }
  return out;
}

JsonRows json_rows_of(const std::optional<std::vector<std::vector<double>>>& rows) {
  JsonRows out;
  if (!rows) return out;
  for (const auto& r : *rows) {
    out.values.insert(out.values.end(), r.begin(), r.end());
    out.lengths.push_back(r.size());
  }
  return out;
}

namespace {

void skip_rest_of_array(Reader& r) {
  while (r.next_element()) r.skip_value();
}

}  // namespace

bool read_json_rows(Reader& r, JsonRows& out) {
  out = {};
  if (r.peek() != Type::Array) {
    r.skip_value();
    return false;
  }
  r.begin_array();
  enum class Form { Unknown, Rows, Column } form = Form::Unknown;
  while (r.next_element()) {
    const Type t = r.peek();
    if (t == Type::Array && form != Form::Column) {
      form = Form::Rows;
      const size_t before = out.values.size();
      if (!r.read_number_array([&](double v) { out.values.push_back(v); })) {
        r.skip_value();
        skip_rest_of_array(r);  // the row
        skip_rest_of_array(r);  // the matrix
        out = {};
        return false;
      }
      out.lengths.push_back(out.values.size() - before);
    } else if (t == Type::Number && form != Form::Rows) {
      form = Form::Column;
      out.values.push_back(r.read_number().as_double());
      out.lengths.push_back(1);
    } else {
      r.skip_value();
      skip_rest_of_array(r);
      out = {};
      return false;
    }
  }
  return true;
}

namespace {

struct YRead {
  std::vector<double> values;
  std::vector<int32_t> labels;
};

// One list read for both uses: every number as a target, and the labels when
// every element is an integer literal within 32 bits.
YRead read_y(Reader& r) {
  YRead y;
  if (r.peek() != Type::Array) {
    r.skip_value();
    return y;
  }
  bool numbers = true, labels = true;
  r.begin_array();
  while (r.next_element()) {
    if (!numbers || r.peek() != Type::Number) {
      numbers = labels = false;
      r.skip_value();
      continue;
    }
    const json::Number n = r.read_number();
    y.values.push_back(n.as_double());
    if (!labels) continue;
    if (n.kind == json::Number::Kind::UInt && n.u <= static_cast<uint64_t>(INT32_MAX))
      y.labels.push_back(static_cast<int32_t>(n.u));
    else if (n.kind == json::Number::Kind::Int && n.i >= INT32_MIN)
      y.labels.push_back(static_cast<int32_t>(n.i));
    else
      labels = false;
  }
  if (!numbers) y.values.clear();
  if (!labels) y.labels.clear();
  return y;
}

}  // namespace

MlCommandInput::MlCommandInput(std::string_view text, std::span<const std::string_view> params) {
  std::optional<JsonRows> x_train, x, x_test, test_x;
  std::optional<YRead> y_train, y;
  try {
    Reader r(text, kCommandDepth);
    if (r.peek() != Type::Object) {
      r.skip_value();
      r.finish();
      return;
    }
    std::string scratch;
    std::string_view key;
    r.begin_object();
    while (r.next_member(key, scratch)) {
      auto rows_into = [&r](std::optional<JsonRows>& slot) {
        slot.emplace();
        read_json_rows(r, *slot);
      };
      if (key == "x_train") rows_into(x_train);
      else if (key == "x") rows_into(x);
      else if (key == "x_test") rows_into(x_test);
      else if (key == "test_x") rows_into(test_x);
      else if (key == "y_train") y_train = read_y(r);
      else if (key == "y") y = read_y(r);
      else if (std::find(params.begin(), params.end(), key) != params.end()) {
        std::string name(key);
        json::Value v = json::read_value(r);
        auto it = std::find_if(params_.begin(), params_.end(), [&](const auto& p) { return p.first == name; });
        if (it != params_.end()) it->second = std::move(v);
        else params_.emplace_back(std::move(name), std::move(v));
      } else {
        r.skip_value();
      }
    }
    r.finish();
  } catch (const json::Error&) {
    params_.clear();
    return;
  }
  const JsonRows* training = x_train ? &*x_train : x ? &*x : nullptr;
  const JsonRows* testing = x_test ? &*x_test : test_x ? &*test_x : nullptr;
  if (training) {
    n_train = training->rows();
    n_cols = training->first_width();
    train = training->laid_out(n_cols);
  }
  if (testing) {
    n_test = testing->rows();
    test = testing->laid_out(n_cols);
  }
  if (YRead* chosen = y_train ? &*y_train : y ? &*y : nullptr) {
    y_values = std::move(chosen->values);
    y_labels = std::move(chosen->labels);
  }
}

const json::Value* MlCommandInput::param(std::string_view key) const {
  for (const auto& p : params_)
    if (p.first == key) return &p.second;
  return nullptr;
}

double MlCommandInput::number(std::string_view key, double def) const {
  const json::Value* v = param(key);
  if (!v) return def;
  switch (v->kind()) {
    case json::Value::Kind::Int:
    case json::Value::Kind::UInt:
    case json::Value::Kind::Float: return v->as_double();
    default: return def;
  }
}

uint64_t MlCommandInput::count(std::string_view key, uint64_t def) const {
  const json::Value* v = param(key);
  return v && v->kind() == json::Value::Kind::UInt ? v->as_uint() : def;
}

bool MlCommandInput::flag(std::string_view key, bool def) const {
  const json::Value* v = param(key);
  return v && v->kind() == json::Value::Kind::Bool ? v->as_bool() : def;
}

std::optional<std::string_view> MlCommandInput::word(std::string_view key) const {
  const json::Value* v = param(key);
  if (v && v->kind() == json::Value::Kind::String) return std::string_view(v->as_string());
  return std::nullopt;
}

void append_number_array(std::string& out, std::span<const double> values) {
  out.reserve(out.size() + 2 + values.size() * 24);
  out += '[';
  char buf[text::kJsonNumberRoom];
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    out.append(buf, text::write_json_number_signed_exponent(buf, values[i]));
  }
  out += ']';
}

void append_int_array(std::string& out, std::span<const int32_t> values) {
  out += '[';
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    text::append_int(out, values[i]);
  }
  out += ']';
}

std::string MlAnswer::text() const {
  std::string out = "{";
  auto key = [&out](const char* k) {
    if (out.size() > 1) out += ',';
    out += '"';
    out += k;
    out += "\":";
  };
  if (classes) key("classes"), append_int_array(out, *classes);
  if (coef) key("coef"), append_number_array(out, *coef);
  if (feature_importances) key("feature_importances"), append_number_array(out, *feature_importances);
  if (intercept) key("intercept"), text::append_json_number_signed_exponent(out, *intercept);
  if (predictions) key("predictions"), append_number_array(out, *predictions);
  if (label_predictions) key("predictions"), append_int_array(out, *label_predictions);
  out += '}';
  return out;
}

}  // namespace zq::charts::ml_json
