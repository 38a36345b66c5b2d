/*
 * Performs blocking HTTP requests through libcurl, with a fresh easy handle for each call. Both
 * requests first turn away URLs with spaces or control characters, then split the URL with curl's
 * own parser, not a second one that might disagree with it. The POST is strict about where it may
 * go and follows no redirect, while the GET takes plain http from any host and collects a bounded
 * body. Failures come back in the result record.
 */
#include "telemetry/http_post.hpp"

#include <curl/curl.h>

#include <cctype>
#include <cstdio>
#include <mutex>

namespace zq::telemetry {

namespace {

// curl's global set-up must precede its other calls. parse_url runs this, and both requests parse
// their URL before they create a handle.
void global_init_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool is_loopback_host(std::string host) {
  host = lower(host);
  if (host == "localhost" || host == "[::1]" || host == "::1") return true;
  // 127.0.0.0/8 written as a dotted quad.
  unsigned a, b, c, d;
  char tail;
  if (std::sscanf(host.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) == 4)
    return a == 127 && b < 256 && c < 256 && d < 256;
  return false;
}

struct UrlParts {
  std::string scheme, host;
};

// With flags 0 curl supplies no default scheme, so "example.com/x" yields nothing. The parts are
// copied into strings before curl_free releases curl's buffers.
std::optional<UrlParts> parse_url(std::string_view url) {
  global_init_once();
  CURLU* u = curl_url();
  if (u == nullptr) return std::nullopt;
  std::string text(url);
  std::optional<UrlParts> parts;
  if (curl_url_set(u, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK)
      parts = UrlParts{lower(scheme), host};
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(u);
  return parts;
}

// Claims every byte as consumed: a smaller count would make curl abort the transfer, and without a
// callback the body would go to stdout.
size_t discard_body(char*, size_t size, size_t nmemb, void*) { return size * nmemb; }

// The rules every request shares: verified TLS, time limits, no signals.
void apply_safety(CURL* curl, HttpLimits limits) {
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Time-outs must not rely on signals, because requests may run on a background thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connect_ms);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.total_ms);
}

struct BodySink {
  std::string* body;
  size_t max_bytes;
  bool too_large = false;
};

size_t keep_body(char* data, size_t size, size_t nmemb, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  size_t n = size * nmemb;
  // A body of exactly max_bytes passes. With a limit of 10 and 8 bytes held, a 3-byte chunk would
  // make 11, so none of it is appended.
  if (sink->body->size() + n > sink->max_bytes) {
    sink->too_large = true;
    return 0;  // ends the transfer
  }
  sink->body->append(data, n);
  return n;
}

}  // namespace

std::optional<std::string> refuse_endpoint(std::string_view url) {
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f) return std::string("invalid URL");
  auto parts = parse_url(url);
  if (!parts) return std::string("invalid URL");
  if (parts->scheme == "https") return std::nullopt;
  if (parts->scheme == "http" && is_loopback_host(parts->host)) return std::nullopt;
  return std::string("refused URL: only https is allowed (plain http only to a loopback address)");
}

HttpOutcome http_post_json(std::string_view url, const std::vector<std::string>& headers, std::string_view body,
                           HttpLimits limits) {
  HttpOutcome out;
  if (auto why = refuse_endpoint(url)) {
    out.error = *why;
    return out;
  }
  auto parts = parse_url(url);
  const bool https = parts->scheme == "https";

  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    out.error = "HTTP client could not be created";
    return out;
  }
  curl_slist* list = nullptr;
  for (const std::string& h : headers) list = curl_slist_append(list, h.c_str());
  // curl would otherwise add "Expect: 100-continue" to larger bodies.
  list = curl_slist_append(list, "Expect:");
  std::string url_text(url);

  curl_easy_setopt(curl, CURLOPT_URL, url_text.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, https ? "https" : "http");
  // A redirect comes back as its 3xx status, so headers and body are not passed on to an address
  // that refuse_endpoint has not seen.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  apply_safety(curl, limits);
  // A loopback address is never reached through a proxy.
  if (!https) curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  // The view need not end in a nul, so its length is given explicitly. curl does not copy the
  // bytes, and they must live until the transfer ends.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard_body);

  CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // An error status such as 500 still counts as an answer, but a transfer that breaks after the
  // head reports only the error.
  if (rc == CURLE_OK && status > 0) {
    out.answered = true;
    out.status = status;
  } else {
    out.error = std::string("HTTP request failed: ") + curl_easy_strerror(rc);
  }
  curl_slist_free_all(list);
  curl_easy_cleanup(curl);
  return out;
}

HttpBody http_get(std::string_view url, HttpLimits limits, size_t max_bytes) {
  HttpBody out;
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f) return out;
  auto parts = parse_url(url);
  if (!parts || (parts->scheme != "http" && parts->scheme != "https")) return out;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return out;
  std::string url_text(url);
  BodySink sink{&out.body, max_bytes};
  curl_easy_setopt(curl, CURLOPT_URL, url_text.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  apply_safety(curl, limits);
  if (is_loopback_host(parts->host)) curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  // Stops early when the server announces a larger size; keep_body covers bodies whose length is
  // not known beforehand.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(max_bytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keep_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  out.too_large = sink.too_large || rc == CURLE_FILESIZE_EXCEEDED;
  out.answered = status > 0;
  out.status = status;
  // A broken transfer can leave part of the body in the sink, which must not pass for a whole one.
  // The status stays set if a head arrived.
  if (rc != CURLE_OK) out.body.clear();
  curl_easy_cleanup(curl);
  return out;
}

}  // namespace zq::telemetry
