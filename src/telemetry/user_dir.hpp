// The per-user directory that holds the consent file and the event log.
#pragma once
#include <string>

namespace zq::telemetry {

// ".zavaroza" under USERPROFILE, else HOME, else the current directory. Formed
// anew from the environment at each call; an empty value counts (and gives the
// relative ".zavaroza").
std::string user_config_dir();
std::string consent_file_path();
std::string telemetry_log_path();

// Creates the directory (and missing parents) with mode 0700; false on failure.
// An existing directory is accepted only when it belongs to this user.
bool ensure_user_config_dir();

}  // namespace zq::telemetry
