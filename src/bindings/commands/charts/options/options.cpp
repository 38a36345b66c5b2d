/*
 * Turns one flat JSON object into the typed options record and answers questions about its keys.
 * The header's field lists are expanded into parallel tables of readers, keys and kinds, so one
 * position means the same field in each of them. read_all scans the text once, turns a key into a
 * position through key_table and calls the reader stored there, which fills the matching field.
 * Failures travel as json::Error up to read_options, which turns them into a message beside an
 * empty record.
 */
#include "bindings/commands/charts/options/options.hpp"

#include <bitset>
#include <unordered_map>

#include "core/text/json/reader.hpp"
#include "core/text/json/typed.hpp"

namespace zq::charts {

namespace {

using json::Reader;

// `if constexpr` is needed because the branches return different types; just the one chosen for K
// is compiled.
template <OptionKind K>
typename OptionType<K>::type read_kind(Reader& r) {
  if constexpr (K == OptionKind::Text) return json::read_text(r);
  else if constexpr (K == OptionKind::Flag) return json::read_flag(r);
  else if constexpr (K == OptionKind::Number) return json::read_f64(r);
  else if constexpr (K == OptionKind::I32) return json::read_i32(r);
  else if constexpr (K == OptionKind::U32) return json::read_u32(r);
  else if constexpr (K == OptionKind::U8) return json::read_u8(r);
  else if constexpr (K == OptionKind::Count) return json::read_u64(r);
  else if constexpr (K == OptionKind::NumberList) return json::read_f64_list(r);
  else if constexpr (K == OptionKind::TextList) return json::read_text_list(r);
  else if constexpr (K == OptionKind::OptTextList) return json::read_opt_text_list(r);
  else if constexpr (K == OptionKind::U32List) return json::read_u32_list(r);
  else if constexpr (K == OptionKind::I32List) return json::read_i32_list(r);
  else if constexpr (K == OptionKind::NumberMatrix) return json::read_f64_matrix(r);
  else if constexpr (K == OptionKind::TextCube) return json::read_text_cube(r);
  else {
    // A new OptionKind without its own branch above stops the build here instead of being read as
    // annotations.
    static_assert(K == OptionKind::AnnotationList);
    if (r.peek() != json::Type::Array) json::fail_type(r, "a sequence");
    std::vector<Annotation> out;
    r.begin_array();
    while (r.next_element()) out.push_back(read_annotation(r));
    return out;
  }
}

// How one member is read: strictly, or with nulls inside number lists taken
// as missing numbers (their first place kept).
struct MemberRead {
  std::string_view key;
  bool nulls_as_missing = false;
  // Must be non-null when nulls_as_missing is set, since read_kind_in dereferences it; read_all
  // ties the two together.
  std::optional<MissingNumber>* missing = nullptr;
};

template <OptionKind K>
typename OptionType<K>::type read_kind_in(Reader& r, const MemberRead& m) {
  if constexpr (K == OptionKind::NumberList) {
    if (m.nulls_as_missing) {
      std::optional<size_t> at;
      auto v = json::read_f64_list_nulls_as_nan(r, at);
      // The first place found in the whole object stays: after a null at `values` element 3, a
      // later one in `open` changes nothing.
      if (at && !*m.missing) *m.missing = MissingNumber{std::string(m.key), *at, std::nullopt};
      return v;
    }
  } else if constexpr (K == OptionKind::NumberMatrix) {
    if (m.nulls_as_missing) {
      std::optional<std::pair<size_t, size_t>> at;
      auto v = json::read_f64_matrix_nulls_as_nan(r, at);
      if (at && !*m.missing) *m.missing = MissingNumber{std::string(m.key), at->first, at->second};
      return v;
    }
  }
  return read_kind<K>(r);
}

// Null is handled here for every kind, so read_kind needs no case for it.
template <OptionKind K>
void read_into(Reader& r, Opt<K>& field, const MemberRead& m) {
  if (r.peek_null()) {
    r.read_null();
    field.reset();
  } else {
    field = read_kind_in<K>(r, m);
  }
}

using DataReader = void (*)(Reader&, ChartDataFields&, const MemberRead&);
using StyleReader = void (*)(Reader&, ChartStyleFields&, const MemberRead&);

// Lambdas without captures convert to plain function pointers, one per field in list order, so the
// position from lookup selects the reader directly.
constexpr DataReader kDataReaders[] = {
#define ZQ_X(field, key, alias, kind) \
  [](Reader& r, ChartDataFields& d, const MemberRead& m) { read_into<OptionKind::kind>(r, d.field, m); },
    ZQ_CHART_DATA_FIELDS(ZQ_X)
#undef ZQ_X
};
constexpr StyleReader kStyleReaders[] = {
#define ZQ_X(field, kind) \
  [](Reader& r, ChartStyleFields& s, const MemberRead& m) { read_into<OptionKind::kind>(r, s.field, m); },
    ZQ_CHART_STYLE_FIELDS(ZQ_X)
#undef ZQ_X
};
constexpr std::string_view kDataKeys[] = {
#define ZQ_X(field, key, alias, kind) key,
    ZQ_CHART_DATA_FIELDS(ZQ_X)
#undef ZQ_X
};
constexpr std::string_view kDataAliases[] = {
#define ZQ_X(field, key, alias, kind) alias,
    ZQ_CHART_DATA_FIELDS(ZQ_X)
#undef ZQ_X
};
constexpr std::string_view kStyleKeys[] = {
#define ZQ_X(field, kind) #field,
    ZQ_CHART_STYLE_FIELDS(ZQ_X)
#undef ZQ_X
};
// Ties the counts written by hand in the header to the lists. The bitsets in read_all and the "no
// such field" results rely on them, so a field added to a list needs its count raised too.
static_assert(std::size(kDataKeys) == kChartDataFieldCount);
static_assert(std::size(kStyleKeys) == kChartStyleFieldCount);

// One table for both groups: index < 29 is a data field, 1000 + i style i.
constexpr unsigned kStyleBase = 1000;
// Built on first use and kept until the process ends; its keys view the literals of the constexpr
// tables. `x` and `x_values` both map to 2, `width` to 1000 and `height` to 1001. emplace keeps
// the first entry, so a name put on both lists would mean the data field.
const std::unordered_map<std::string_view, unsigned>& key_table() {
  static const auto* table = [] {
    auto* t = new std::unordered_map<std::string_view, unsigned>();
    for (unsigned i = 0; i < kChartDataFieldCount; ++i) {
      t->emplace(kDataKeys[i], i);
      if (!kDataAliases[i].empty()) t->emplace(kDataAliases[i], i);
    }
    for (unsigned i = 0; i < kChartStyleFieldCount; ++i) t->emplace(kStyleKeys[i], kStyleBase + i);
    return t;
  }();
  return *table;
}

// Larger than kStyleBase, so a test for a style field must rule it out first, while `f <
// kStyleBase` already does.
constexpr unsigned kNoField = ~0u;
unsigned lookup(std::string_view key) {
  const auto& t = key_table();
  auto it = t.find(key);
  return it == t.end() ? kNoField : it->second;
}

std::string in_option(const json::Error& e, std::string_view key) {
  // Errors that already name the field stay as they are.
  std::string msg = e.text();
  // rfind limited to position 0 is a prefix test.
  if (msg.rfind("duplicate field `", 0) == 0) return msg;
  msg += " in option `";
  msg += key;
  msg += '`';
  return msg;
}

// Throws json::Error on failure. A bad `width` followed by a bad `values` is reported as `values`,
// because the data group's error goes first whatever the order in the text.
All read_all(std::string_view text, bool nulls_as_missing, std::optional<MissingNumber>* missing) {
  Reader r(text);
  if (r.peek() != json::Type::Object) json::fail_type(r, "struct All");
  All all;
  bool title_seen = false;
  // Separate bits are needed because a null member leaves its field empty, so the field itself
  // could not show that its key had already come.
  std::bitset<kChartDataFieldCount> data_seen;
  std::bitset<kChartStyleFieldCount> style_seen;
  // The title is read while the object is scanned; the data group and then
  // the style group take their members afterwards. Reading in one pass, the
  // first failure of each group is kept and reported after the scan, in the
  // order the groups are read, so the outcome is the same.
  std::optional<std::string> data_error, style_error;
  std::string scratch;
  std::string_view key;
  r.begin_object();
  while (r.next_member(key, scratch)) {
    if (key == "title") {
      // Title failures are thrown at once, so they come ahead of any data or style error kept so
      // far.
      if (title_seen) throw json::Error(json::duplicate_field("title"));
      title_seen = true;
      // A null title is refused here as well, unlike a null in the optional fields. The throw is
      // caught straight away just to add the option's name to the message.
      if (r.peek() != json::Type::String) {
        try {
          json::fail_type(r, "a string");
        } catch (const json::Error& e) {
          throw json::Error(in_option(e, "title"));
        }
      }
      std::string value_scratch;
      // Copied into the record because value_scratch ends with this block.
      all.title = std::string(r.read_string(value_scratch));
      continue;
    }
    const unsigned f = lookup(key);
    if (f == kNoField) {
      r.skip_value();
      continue;
    }
    const bool is_data = f < kStyleBase;
    const size_t idx = is_data ? f : f - kStyleBase;
    auto& error = is_data ? data_error : style_error;
    // After a group's first failure its later members are only skipped, duplicates included; the
    // other group is still read.
    if (error) {
      r.skip_value();
      continue;
    }
    const bool seen = is_data ? data_seen[idx] : style_seen[idx];
    if (seen) {
      // Names the field by its table key, not as written: `x` followed by `x_values` gives
      // "duplicate field `x`".
      error = json::duplicate_field(is_data ? kDataKeys[idx] : kStyleKeys[idx]);
      r.skip_value();
      continue;
    }
    if (is_data) data_seen[idx] = true;
    else style_seen[idx] = true;
    // An owned copy, since how.key views it during the read and the handler below needs it after
    // the reader has moved on.
    const std::string key_copy(key);
    // Taken before the value, as a failing reader may stop halfway through it; the handler returns
    // here to skip the value as a whole.
    const auto mark = r.mark();
    const MemberRead how{key_copy, nulls_as_missing && missing != nullptr, missing};
    try {
      if (is_data) kDataReaders[idx](r, all.data, how);
      else kStyleReaders[idx](r, all.style, how);
    } catch (const json::Error& e) {
      error = in_option(e, key_copy);
      // Go on for the syntax of the rest: a syntax error anywhere wins.
      r.rewind(mark);
      r.skip_value();
    }
  }
  // Runs before the kept errors are thrown, so a failure found at the end of the text takes
  // precedence over them.
  r.finish();
  if (data_error) throw json::Error(*data_error);
  if (style_error) throw json::Error(*style_error);
  return all;
}

}  // namespace

// One comparison covers both misses: `width` (1000) and an unknown key are each above the data
// range and give kChartDataFieldCount.
size_t chart_data_field_index(std::string_view key) {
  const unsigned f = lookup(key);
  return f < kStyleBase ? f : kChartDataFieldCount;
}

size_t chart_style_field_index(std::string_view key) {
  const unsigned f = lookup(key);
  return f != kNoField && f >= kStyleBase ? f - kStyleBase : kChartStyleFieldCount;
}

std::string_view chart_data_field_name(size_t index) {
  return index < kChartDataFieldCount ? kDataKeys[index] : std::string_view();
}

bool chart_field_kind(std::string_view key, OptionKind& kind) {
  const unsigned f = lookup(key);
  if (f == kNoField) return false;
  kind = f < kStyleBase ? chart_data_field_kind(f) : chart_style_field_kind(f - kStyleBase);
  return true;
}

// The table is indexed directly, so callers must first rule out the field count that
// chart_data_field_index returns for no match.
OptionKind chart_data_field_kind(size_t index) {
  static constexpr OptionKind kinds[] = {
#define ZQ_X(field, key, alias, kind) OptionKind::kind,
      ZQ_CHART_DATA_FIELDS(ZQ_X)
#undef ZQ_X
  };
  return kinds[index];
}

// Takes the position within the style group, without kStyleBase: 0 for `width`, not 1000.
OptionKind chart_style_field_kind(size_t index) {
  static constexpr OptionKind kinds[] = {
#define ZQ_X(field, kind) OptionKind::kind,
      ZQ_CHART_STYLE_FIELDS(ZQ_X)
#undef ZQ_X
  };
  return kinds[index];
}

std::string_view chart_style_field_name(size_t index) {
  return index < kChartStyleFieldCount ? kStyleKeys[index] : std::string_view();
}

namespace {

// The record is assigned only when read_all returns, so a failure leaves it at its defaults. Any
// missing number noted before the failure is dropped too. Exceptions other than json::Error pass
// through.
ChartOptionsRead read_options(std::string_view text, bool nulls_as_missing, std::optional<MissingNumber>* missing) {
  ChartOptionsRead out;
  try {
    out.options = read_all(text, nulls_as_missing, missing);
  } catch (const json::Error& e) {
    out.error = e.text();
    // ok() judges by an empty message, so a failure must never carry one.
    if (out.error.empty()) out.error = "unreadable options";
    if (missing) missing->reset();
  }
  return out;
}

}  // namespace

ChartOptionsRead read_chart_options(std::string_view text) { return read_options(text, false, nullptr); }

// Without `diag`, nulls in number lists are errors. Pass a fresh `diag` for each read: `error` is
// written only on failure, and a `missing` already set is kept as the first.
All chart_options_from_json(std::string_view text, OptionsDiagnostics* diag) {
  ChartOptionsRead read = diag ? read_options(text, diag->nulls_as_missing, &diag->missing) : read_chart_options(text);
  if (!read.ok()) {
    if (diag) diag->error = std::move(read.error);
    return All{};
  }
  // A member of a local is not moved implicitly on return, so std::move avoids copying the whole
  // record.
  return std::move(read.options);
}

}  // namespace zq::charts
