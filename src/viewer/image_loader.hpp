// Pictures of hover cards: local files decoded on the window's thread, web
// addresses fetched on one background thread. Decoded pictures stay in
// memory for the window's life; downloads that decode are kept on disk in
// the user's private cache folder, each under a hash of its whole address.
#pragma once
#include <condition_variable>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zq::viewer {

struct LoadedImage {
  size_t width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width x height x 4, row by row
};

using SharedImage = std::shared_ptr<const LoadedImage>;

// Decodes a picture from memory (PNG, JPEG, GIF, BMP, TGA, PSD, HDR, PIC and
// PNM); none for anything else.
SharedImage image_decode_rgba_bytes(std::string_view bytes);
// Reads and decodes a file whose extension names one of those formats.
SharedImage image_decode_rgba(const std::filesystem::path& path);

// The cache file name of an address: a 64-bit FNV-1a hash of the whole
// address in hex, then the last path segment's extension when it is a short
// run of letters and digits.
std::string image_cache_name(std::string_view address);

struct ImageLoaderLimits {
  long connect_ms = 5000;
  long total_ms = 20000;
  size_t max_bytes = 16u << 20;
  std::chrono::seconds retry_after{60};
};

class ImageLoader {
 public:
  // `cache_dir` empty: the user's cache (XDG_CACHE_HOME, else ~/.cache) plus
  // zavaroza/images, mode 0700, owned by the user; memory only when it
  // cannot be used.
  explicit ImageLoader(std::filesystem::path cache_dir = {}, ImageLoaderLimits limits = {});
  ~ImageLoader();
  ImageLoader(const ImageLoader&) = delete;
  ImageLoader& operator=(const ImageLoader&) = delete;

  // The picture, or none (yet): an address is queued for download on first
  // ask and shows once the download has ended; a failed address is not
  // asked again before the retry delay.
  SharedImage load(const std::string& text);
  const std::filesystem::path& cache_dir() const { return cache_dir_; }
  size_t downloads_started() const;

 private:
  void worker();
  SharedImage fetch(const std::string& address);

  std::filesystem::path cache_dir_;
  ImageLoaderLimits limits_;
  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::map<std::string, SharedImage> memory_;
  std::map<std::string, std::chrono::steady_clock::time_point> failed_;
  std::set<std::string> queued_;
  std::deque<std::string> queue_;
  bool stop_ = false;
  size_t downloads_ = 0;
  std::thread thread_;
};

}  // namespace zq::viewer
