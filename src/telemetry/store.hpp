// The two telemetry files: the consent file and the event log (one compact
// JSON record per line). No operation here raises: every file-system failure
// turns into the fallback named beside it.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/utf8.hpp"

namespace zq::telemetry {

// Makes the per-user directory and replaces the consent file.
void write_telemetry_consent(bool enabled);
// True exactly when the consent file holds an object whose "enabled" is true.
bool read_telemetry_consent();

// Adds `json_line` and a line feed to the log in one write; the directory is
// not created here. A failure drops the line.
void append_usage_record(std::string_view json_line);

// The whole log as UTF-8 text; nothing when it is missing, unreadable or not
// valid UTF-8.
std::optional<std::string> read_log_text();
// The log's lines: split at line feeds, one carriage return before a line feed
// removed, a last line without a line feed kept, no empty line after a final
// line feed.
std::vector<std::string_view> split_log_lines(std::string_view text);

// Empties the log (creating it when the directory exists).
void clear_telemetry_log();
// Removes `sent` from the front of the log when the log still starts with it,
// keeping every line appended since; false when the log was left as it is.
bool remove_sent_prefix(std::string_view sent);

// A whole file as UTF-8 text; nothing when unreadable or not valid UTF-8.
std::optional<std::string> read_file_text(const std::string& path);
// The same for a file of the user's own telemetry folder (the consent file):
// nothing unless folder and file are the user's own (see store_files.cpp).
std::optional<std::string> read_own_file_text(const std::string& path);

using text::is_valid_utf8;
using text::utf8_lossy;

}  // namespace zq::telemetry
