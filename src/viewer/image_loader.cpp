/*
 * Turns a path or web address into shared RGBA pixels without making the caller wait for the
 * network. A load looks in memory first, then decodes a local file on the spot or queues an
 * address and answers null. The worker thread takes addresses one at a time, tries the disk cache,
 * then downloads, and stores the picture or the time of failure for later loads to find. One lock
 * guards the maps, queue, counter and stop flag, and is released during file, network and decoding
 * work.
 */
#include "viewer/image_loader.hpp"

#include <stb_image.h>

#include <cctype>
#include <cstdio>

#include "core/sys/files.hpp"
#include "telemetry/http_post.hpp"

namespace zq::viewer {
namespace {

constexpr const char* kDecodable[] = {"png", "jpg", "jpeg", "gif", "bmp", "tga", "psd",
                                      "hdr", "pic", "pnm", "ppm", "pgm"};

// The extension comes without its dot: "Photo.PNG" gives "png", and a name with no dot gives an
// empty string.
std::string lower_extension(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string ext(name.substr(dot + 1));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool decodable_extension(std::string_view name) {
  std::string ext = lower_extension(name);
  for (const char* e : kDecodable)
    if (ext == e) return true;
  return false;
}

bool is_address(std::string_view text) { return text.starts_with("http://") || text.starts_with("https://"); }

}  // namespace

SharedImage image_decode_rgba_bytes(std::string_view bytes) {
  // The decoder takes the length as an int, so larger inputs are refused before the cast below.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (pixels == nullptr) return nullptr;
  auto image = std::make_shared<LoadedImage>();
  image->width = static_cast<size_t>(w);
  image->height = static_cast<size_t>(h);
  // Four channels were requested, so the buffer holds width x height x 4 bytes whatever the source
  // had. They are copied because the decoder's buffer must go back through its own free function.
  image->rgba.assign(pixels, pixels + image->width * image->height * 4);
  stbi_image_free(pixels);
  return image;
}

SharedImage image_decode_rgba(const std::filesystem::path& path) {
  // Checked before reading, so a file with another extension is not opened.
  if (!decodable_extension(path.filename().string())) return nullptr;
  std::string bytes;
  if (files::read_file_nofollow(path, bytes) != 0) return nullptr;
  return image_decode_rgba_bytes(bytes);
}

std::string image_cache_name(std::string_view address) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : address) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  std::string name = buf;
  // The query and fragment count in the hash but not in the extension: a path ending in
  // "a/Photo.PNG?s=2" gives 16 hex digits and ".png".
  std::string_view path = address.substr(0, address.find_first_of("?#"));
  // Without a slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole text.
  std::string_view segment = path.substr(path.rfind('/') + 1);
  std::string ext = lower_extension(segment);
  bool plain = !ext.empty() && ext.size() <= 5;
  for (char c : ext) plain = plain && std::isalnum(static_cast<unsigned char>(c));
  if (plain) name += "." + ext;
  return name;
}

ImageLoader::ImageLoader(std::filesystem::path cache_dir, ImageLoaderLimits limits) : limits_(limits) {
  if (cache_dir.empty()) {
    std::filesystem::path base = files::user_cache_base();
    if (!base.empty()) cache_dir = base / "zavaroza" / "images";
  }
  if (!cache_dir.empty() && files::ensure_private_dir(cache_dir).empty()) cache_dir_ = cache_dir;
  // Started last, once the limits and cache folder that the worker reads are final.
  thread_ = std::thread([this] { worker(); });
}

ImageLoader::~ImageLoader() {
  {
    std::lock_guard guard(lock_);
    // Set under the lock so the worker cannot miss it between testing its condition and going to
    // sleep. The join then waits for a download in progress.
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

size_t ImageLoader::downloads_started() const {
  std::lock_guard guard(lock_);
  return downloads_;
}

SharedImage ImageLoader::load(const std::string& text) {
  {
    std::lock_guard guard(lock_);
    if (auto it = memory_.find(text); it != memory_.end()) return it->second;
    if (is_address(text)) {
      // An address stays in this set while it is being fetched, not just while it waits, so
      // repeated asks start one download.
      if (queued_.count(text) != 0) return nullptr;
      auto failed = failed_.find(text);
      if (failed != failed_.end() && std::chrono::steady_clock::now() - failed->second < limits_.retry_after)
        return nullptr;
      queued_.insert(text);
      queue_.push_back(text);
      wake_.notify_one();
      return nullptr;
    }
  }
  SharedImage image = image_decode_rgba(text);
  if (image) {
    std::lock_guard guard(lock_);
    memory_[text] = image;
  }
  return image;
}

// Runs on the worker without the lock. A cache file that is missing or no longer decodes falls
// through to a download.
SharedImage ImageLoader::fetch(const std::string& address) {
  std::filesystem::path file = cache_dir_.empty() ? std::filesystem::path() : cache_dir_ / image_cache_name(address);
  if (!file.empty()) {
    std::string bytes;
    if (files::read_file_nofollow(file, bytes) == 0)
      if (SharedImage image = image_decode_rgba_bytes(bytes)) return image;
  }
  {
    std::lock_guard guard(lock_);
    ++downloads_;
  }
  telemetry::HttpBody got = telemetry::http_get(address, {limits_.connect_ms, limits_.total_ms}, limits_.max_bytes);
  if (!got.answered || got.status < 200 || got.status > 299 || got.too_large) return nullptr;
  SharedImage image = image_decode_rgba_bytes(got.body);
  // Stores the bytes as received, and only after they decoded, so error pages do not enter the
  // cache.
  if (image && !file.empty()) files::write_file_replace(file, got.body);
  return image;
}

void ImageLoader::worker() {
  std::unique_lock guard(lock_);
  for (;;) {
    wake_.wait(guard, [&] { return stop_ || !queue_.empty(); });
    // Stopping wins over waiting work: addresses still queued are dropped.
    if (stop_) return;
    std::string address = std::move(queue_.front());
    queue_.pop_front();
    guard.unlock();
    SharedImage image;
    // An exception must not leave the thread function. It leaves the picture null, which counts as
    // a failure and starts the retry delay.
    try {
      image = fetch(address);
    } catch (...) {
    }
    guard.lock();
    // Removed under the same lock that stores the result, so a load cannot find the address
    // neither queued nor settled and queue it twice.
    queued_.erase(address);
    if (image) {
      memory_[address] = image;
      failed_.erase(address);
    } else {
      failed_[address] = std::chrono::steady_clock::now();
    }
  }
}

}  // namespace zq::viewer
