/*
 * Finds pictures, sounds and fonts by name under an ordered list of folders and hands them out
 * through one shared library object. A picture request goes through loadPicture(), which tries the
 * cache for that name and scale, then looks for an SVG, a PNG or a folder of SVG frames. The size
 * of a frame is known at once, while its pixels are normally made on first use. SVG frames take
 * the scale in force at the call, so setContentScale() has to come before the requests it should
 * affect.
 */
#include "host/assets.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/audio.h"
#include "host/display.h"
#include "host/raster_cache.h"
#include "host/trace.h"

#ifndef CORVILANE_BUILD_ASSET_DIR
#define CORVILANE_BUILD_ASSET_DIR ""
#endif
#ifndef CORVILANE_BUILD_DIR
#define CORVILANE_BUILD_DIR ""
#endif
#ifndef CORVILANE_SOURCE_ASSET_DIR
#define CORVILANE_SOURCE_ASSET_DIR ""
#endif

namespace host {

namespace fs = std::filesystem;

// frames and origins run in parallel. A cache entry fills either frames or weakFrames, and
// loadPicture() tells the two kinds apart by whether weakFrames is empty.
struct AssetLibrary::Picture {
  std::vector<std::shared_ptr<BitmapData>> frames;
  std::vector<Point> origins;  // where each frame's top-left lies (the viewBox origin)
  // In the cache, a large picture keeps only weak references: it lives while something uses it.
  std::vector<std::weak_ptr<BitmapData>> weakFrames;
};

namespace {

// The numbers may be used only when ok is true, which also means that w and h are above zero.
struct ViewBox {
  double x = 0, y = 0, w = 0, h = 0;
  bool ok = false;
};

// A file that cannot be opened gives an empty string, in which parseViewBox() then finds no size.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The value of an attribute of the root <svg> element.
std::string svgAttribute(const std::string& text, const std::string& attr) {
  size_t tag = text.find("<svg");
  if (tag == std::string::npos) return {};
  size_t end = text.find('>', tag);
  // The search stops at the end of the root tag, so a width on an inner element is not taken for
  // the picture's own.
  std::string head = text.substr(tag, end == std::string::npos ? std::string::npos : end - tag);
  size_t pos = 0;
  while ((pos = head.find(attr, pos)) != std::string::npos) {
    // The name must follow white space: a search for "width" passes over "stroke-width", where a
    // hyphen comes before it.
    const bool wordStart = pos > 0 && std::isspace(static_cast<unsigned char>(head[pos - 1]));
    size_t p = pos + attr.size();
    while (p < head.size() && std::isspace(static_cast<unsigned char>(head[p]))) ++p;
    if (wordStart && p < head.size() && head[p] == '=') {
      ++p;
      while (p < head.size() && std::isspace(static_cast<unsigned char>(head[p]))) ++p;
      if (p < head.size() && (head[p] == '"' || head[p] == '\'')) {
        // The value ends at the same kind of quote that opened it, so the other kind may stand
        // inside.
        const char q = head[p];
        size_t close = head.find(q, p + 1);
        if (close != std::string::npos) return head.substr(p + 1, close - p - 1);
      }
    }
    pos += attr.size();
  }
  return {};
}

// Reads the number at the start and ignores a unit after it: "120px" gives 120, while text with no
// number gives 0.
double leadingNumber(const std::string& s) {
  try {
    return s.empty() ? 0 : std::stod(s);
  } catch (...) {
    return 0;
  }
}

// The viewBox wins over width and height, as it also gives the origin. "0,0 64 32" reads as a 64 x
// 32 box at the origin, since commas count as spaces.
ViewBox parseViewBox(const std::string& text) {
  ViewBox vb;
  std::string v = svgAttribute(text, "viewBox");
  if (!v.empty()) {
    std::replace(v.begin(), v.end(), ',', ' ');
    std::istringstream in(v);
    // The classic locale keeps the point as the decimal sign whatever the program's locale is.
    in.imbue(std::locale::classic());
    if (in >> vb.x >> vb.y >> vb.w >> vb.h && vb.w > 0 && vb.h > 0) {
      vb.ok = true;
      return vb;
    }
  }
  // Clears what a malformed viewBox may have left in the fields, so the fallback starts at origin
  // 0, 0.
  vb = {};
  vb.w = leadingNumber(svgAttribute(text, "width"));
  vb.h = leadingNumber(svgAttribute(text, "height"));
  vb.ok = vb.w > 0 && vb.h > 0;
  return vb;
}

// Straight ARGB pixels of a surface.
bool surfacePixels(SDL_Surface* s, std::vector<uint32_t>& out, int& w, int& h) {
  // Accepting null lets callers pass a loader's result straight in. The caller still owns s; only
  // the converted copy is freed here.
  if (!s) return false;
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!conv) return false;
  w = conv->w;
  h = conv->h;
  out.resize(static_cast<size_t>(w) * h);
  SDL_LockSurface(conv);
  for (int y = 0; y < h; ++y) {
    // Rows are found through the pitch and copied one by one, because a surface may pad its rows
    // beyond w pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch);
    std::copy(row, row + w, out.begin() + static_cast<size_t>(y) * w);
  }
  SDL_UnlockSurface(conv);
  SDL_FreeSurface(conv);
  return true;
}

// A null data pointer marks a picture that could not be loaded; loadPicture() skips such a frame.
struct Raster {
  std::shared_ptr<BitmapData> data;
  Point origin;
};

// Straight ARGB pixels of an SVG text rasterized at pw x ph (empty, and traced, when it cannot be).
std::vector<uint32_t> svgPixels(const std::string& text, const std::string& path, int pw, int ph) {
  // The stream reads the text in place without copying it, so the text has to outlive the load.
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, pw, ph);
  SDL_RWclose(rw);
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  const bool ok = surfacePixels(s, px, w, h);
  if (s) SDL_FreeSurface(s);
  if (!ok) {
    trace("AssetLibrary: cannot rasterize", path, IMG_GetError());
    return {};
  }
  if (w == pw && h == ph) return px;
  // The rasterizer keeps the aspect and may round differently: place it on a canvas of our size.
  std::vector<uint32_t> canvas(static_cast<size_t>(pw) * ph, 0);
  // Copies the part both sizes share: if 101 x 50 was asked for and 100 x 50 came back, the last
  // column stays transparent.
  for (int y = 0; y < std::min(h, ph); ++y)
    for (int x = 0; x < std::min(w, pw); ++x) canvas[static_cast<size_t>(y) * pw + x] = px[static_cast<size_t>(y) * w + x];
  return canvas;
}

// The picture's sizes come from the SVG's viewBox at once; its pixels are rasterized when first used, or read
// from a raster made ahead of time for that drawing at that size (raster_cache.h) when one lies under a root.
Raster rasterizeSvg(const std::string& path, const std::string& relative, double scale,
                    std::vector<std::string> roots, std::string userCache) {
  std::string text = readText(path);
  ViewBox vb = parseViewBox(text);
  if (!vb.ok) {
    trace("AssetLibrary: no size in", path);
    return {};
  }
  // The small subtraction absorbs floating-point error: 100 * 1.1 comes out just above 110 and
  // would otherwise round up to 111. The max keeps at least one pixel.
  const int pw = std::max(1, static_cast<int>(std::ceil(vb.w * scale - 1e-9)));
  const int ph = std::max(1, static_cast<int>(std::ceil(vb.h * scale - 1e-9)));
  // The design size ignores the scale: a 100.5 x 40 box at scale 2 has 201 x 80 pixels but counts
  // as 101 x 40 in the layout.
  const int dw = std::max(1, static_cast<int>(std::ceil(vb.w - 1e-9)));
  const int dh = std::max(1, static_cast<int>(std::ceil(vb.h - 1e-9)));
  // Captures by value, since it runs when the pixels are first needed, long after the arguments
  // may be gone.
  auto produce = [text = std::move(text), path, relative, roots = std::move(roots), userCache = std::move(userCache),
                  pw, ph] {
    // Small drawings skip the raster cache altogether, both reading and writing.
    if (static_cast<long long>(pw) * ph < kRasterCacheMinPixels) return svgPixels(text, path, pw, ph);
    // Computed from the SVG text and passed to both the reader and the writer, which ties a stored
    // raster to the drawing's content as well as its name and size.
    const uint64_t hash = rasterTextHash(text);
    const std::string name = rasterCacheName(relative, pw, ph);
    std::vector<uint32_t> px;
    // Rasters lying under the asset roots are tried before the user's cache, and only the latter
    // is ever written to.
    for (const std::string& root : roots)
      if (readRasterCache(root + "/" + name, hash, pw, ph, px)) return px;
    if (!userCache.empty() && readRasterCache(userCache + "/" + name, hash, pw, ph, px)) return px;
    px = svgPixels(text, path, pw, ph);
    // An empty result means that rasterizing failed, and it must not be stored for later starts.
    if (!userCache.empty() && !px.empty()) {
      // kept for the next start at this size; a failure only costs the next start the rasterizing
      const fs::path file = fs::path(userCache) / name;
      std::error_code ec;
      fs::create_directories(file.parent_path(), ec);
      if (!ec) writeRasterCache(file.string(), hash, pw, ph, px);
    }
    return px;
  };
  return {BitmapData::deferred(dw, dh, pw, ph, std::move(produce)), {vb.x, vb.y}};
}

std::vector<uint32_t> pngPixels(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  const bool ok = surfacePixels(s, px, w, h);
  if (s) SDL_FreeSurface(s);
  if (!ok) {
    trace("AssetLibrary: cannot read", path, IMG_GetError());
    return {};
  }
  return px;
}

// A PNG's size from its header; false when the file is no PNG.
bool pngSize(const std::string& path, int& w, int& h) {
  // 24 bytes reach just past the two sizes: an 8-byte signature, the chunk's length and type at 8
  // and 12, the width at 16 and the height at 20.
  unsigned char head[24];
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  static const unsigned char sig[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::memcmp(head, sig, sizeof sig) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
  // PNG stores numbers with the highest byte first: 00 00 02 80 gives 640.
  auto be = [&](int at) {
    return (static_cast<uint32_t>(head[at]) << 24) | (static_cast<uint32_t>(head[at + 1]) << 16) |
           (static_cast<uint32_t>(head[at + 2]) << 8) | head[at + 3];
  };
  const uint32_t uw = be(16), uh = be(20);
  // Zero or more than 32768 on a side also counts as unreadable, which sends loadPng() to decode
  // the file at once.
  if (uw == 0 || uh == 0 || uw > (1u << 15) || uh > (1u << 15)) return false;
  w = static_cast<int>(uw);
  h = static_cast<int>(uh);
  return true;
}

// A PNG is decoded when first used, like an SVG; one whose header cannot be read is decoded at once.
Raster loadPng(const std::string& path) {
  int w = 0, h = 0;
  // Pixel size and design size are the same here: the content scale does not affect a PNG.
  if (pngSize(path, w, h)) return {BitmapData::deferred(w, h, w, h, [path] { return pngPixels(path); }), {0, 0}};
  SDL_Surface* s = IMG_Load(path.c_str());
  std::vector<uint32_t> px;
  const bool ok = surfacePixels(s, px, w, h);
  if (s) SDL_FreeSurface(s);
  if (!ok) {
    trace("AssetLibrary: cannot read", path, IMG_GetError());
    return {};
  }
  return {BitmapData::fromPixels(w, h, w, h, std::move(px)), {0, 0}};
}

// The folders an installed or unpacked game keeps its assets in: beside the executable, or in the share folder
// of the prefix it was installed to (bin/corvilane -> share/corvilane/assets). A program of the build tree (the
// game, its tools and tests, as built) also looks in the build and source trees; an installed one uses only its
// own folders, so that it never shows pictures of a tree it was not installed from.
struct InstalledAssets {
  std::vector<std::string> dirs;
  bool inBuildTree = true;
};

const InstalledAssets& installedAssets() {
  // Worked out once, on the first call. If SDL gives no base path, the list stays empty and
  // inBuildTree stays true, so the build and source folders are still searched.
  static const InstalledAssets found = [] {
    InstalledAssets a;
    char* base = SDL_GetBasePath();
    if (base) {
      const std::string b = base;
      SDL_free(base);
      a.dirs.push_back((fs::path(b) / "assets").lexically_normal().string());
      a.dirs.push_back((fs::path(b) / "../share/corvilane/assets").lexically_normal().string());
      std::error_code ec;
      // The closing slash on both paths makes the prefix test respect folder names: /work/build2/
      // does not count as inside /work/build/.
      const std::string exe = fs::weakly_canonical(b, ec).string() + "/";
      const std::string tree = fs::weakly_canonical(CORVILANE_BUILD_DIR, ec).string() + "/";
      a.inBuildTree = std::string(CORVILANE_BUILD_DIR).empty() || exe.compare(0, tree.size(), tree) == 0;
    }
    return a;
  }();
  return found;
}

bool isFile(const std::string& p) {
  // With an error code the query reports a failure as false instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}
bool isDir(const std::string& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// A bilinear copy of src's pixels at w x h design pixels.
std::shared_ptr<BitmapData> resized(const BitmapData& src, int w, int h, double scale) {
  const int pw = std::max(1, static_cast<int>(std::ceil(w * scale - 1e-9)));
  const int ph = std::max(1, static_cast<int>(std::ceil(h * scale - 1e-9)));
  std::vector<uint32_t> out(static_cast<size_t>(pw) * ph);
  const int sw = src.pixelWidth(), sh = src.pixelHeight();
  for (int y = 0; y < ph; ++y) {
    // Maps pixel centres onto the source. Going from 4 to 8 rows, row 1 lands at 1.5 * 4 / 8 - 0.5
    // = 0.25, a quarter of the way from source row 0 to row 1. Row 0 would land at -0.25 and is
    // clamped to 0.
    const double fy = std::clamp((y + 0.5) * sh / ph - 0.5, 0.0, sh - 1.0);
    // On the last source row y1 equals y0, so the blend never reads past the edge, even in a
    // source one pixel high.
    const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, sh - 1);
    const double ty = fy - y0;
    for (int x = 0; x < pw; ++x) {
      const double fx = std::clamp((x + 0.5) * sw / pw - 0.5, 0.0, sw - 1.0);
      const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, sw - 1);
      const double tx = fx - x0;
      uint32_t p[4] = {src.rawPixel(x0, y0), src.rawPixel(x1, y0), src.rawPixel(x0, y1), src.rawPixel(x1, y1)};
      uint32_t r = 0;
      for (int sh8 = 0; sh8 < 32; sh8 += 8) {
        auto c = [&](uint32_t v) { return static_cast<double>((v >> sh8) & 0xFF); };
        const double top = c(p[0]) * (1 - tx) + c(p[1]) * tx;
        const double bot = c(p[2]) * (1 - tx) + c(p[3]) * tx;
        // A weighted mean of bytes stays within 0 to 255, so the rounded value cannot spill into
        // the next channel.
        r |= static_cast<uint32_t>(std::lround(top * (1 - ty) + bot * ty)) << sh8;
      }
      out[static_cast<size_t>(y) * pw + x] = r;
    }
  }
  return BitmapData::fromPixels(w, h, pw, ph, std::move(out), src.transparent());
}

std::shared_ptr<BitmapData> copyOf(const BitmapData& src) {
  // Copies the pixels at full resolution, so the result keeps both the design size and the finer
  // pixel size of the source.
  std::vector<uint32_t> px(src.pixels(), src.pixels() + static_cast<size_t>(src.pixelWidth()) * src.pixelHeight());
  return BitmapData::fromPixels(src.width(), src.height(), src.pixelWidth(), src.pixelHeight(), std::move(px),
                                src.transparent());
}

}  // namespace

AssetLibrary::AssetLibrary() = default;
AssetLibrary::~AssetLibrary() = default;

AssetLibrary& assets() {
  // Never destroyed: pictures and sounds held by statics may be released after main returns.
  static auto& lib = *new AssetLibrary;
  return lib;
}

void AssetLibrary::setContentScale(double scale) {
  // Zero, negative, infinite and NaN scales are ignored and the previous one stays. Cached
  // pictures remain under the scale they were made for.
  if (scale > 0 && std::isfinite(scale)) contentScale_ = scale;
}

// An empty folder name switches this cache off, for reading and writing alike.
void AssetLibrary::setUserRasterCache(const std::string& dir) { userRasterCache_ = dir; }

// The folder added last is searched first. A picture or sound still in the cache is returned
// without a new search.
void AssetLibrary::addRoot(const std::string& dir) { extraRoots_.insert(extraRoots_.begin(), dir); }

// The order is the search priority: added folders, then the installed ones, then the build and
// source trees. Empty names and repeats are left out.
std::vector<std::string> AssetLibrary::roots() const {
  std::vector<std::string> r = extraRoots_;
  std::vector<std::string> candidates = installedAssets().dirs;
  if (installedAssets().inBuildTree) {
    candidates.push_back(CORVILANE_BUILD_ASSET_DIR);
    candidates.push_back(CORVILANE_SOURCE_ASSET_DIR);
  }
  for (const std::string& d : candidates)
    if (!d.empty() && std::find(r.begin(), r.end(), d) == r.end()) r.push_back(d);
  return r;
}

// Frames and sounds that callers hold stay alive. Clearing the missing names lets each of them be
// traced once more.
void AssetLibrary::clearCache() {
  pictures_.clear();
  sounds_.clear();
  missingTraced_.clear();
}

std::string AssetLibrary::findFile(const std::string& relative) const {
  for (const auto& root : roots()) {
    std::string p = root + "/" + relative;
    if (isFile(p)) return p;
  }
  return {};
}

std::string AssetLibrary::findDir(const std::string& relative) const {
  for (const auto& root : roots()) {
    std::string p = root + "/" + relative;
    if (isDir(p)) return p;
  }
  return {};
}

static bool safeName(const std::string& name) {
  // Names are symbols, never paths.
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name != "." && name != "..";
}

namespace {
// A picture of more finer pixels than this (1 MB of them, e.g. a full-screen background) is cached weakly.
constexpr size_t kWeakCachePixels = 512 * 512;
}  // namespace

std::shared_ptr<AssetLibrary::Picture> AssetLibrary::loadPicture(const std::string& name) {
  char scaleText[32];
  // Scales that agree to six significant digits share an entry; at scale 1.5 the key ends in
  // "@1.5".
  std::snprintf(scaleText, sizeof scaleText, "%.6g", contentScale_);
  const std::string key = name + "@" + scaleText;
  auto it = pictures_.find(key);
  if (it != pictures_.end()) {
    const Picture& cached = *it->second;
    if (cached.weakFrames.empty()) {
      // Callers share these frames, so one of them may have disposed of a frame; the whole picture
      // is then loaded afresh.
      bool intact = std::none_of(cached.frames.begin(), cached.frames.end(),
                                 [](const auto& f) { return !f || f->disposed(); });
      if (intact) return it->second;
    } else {
      // Still in use somewhere: share those frames.
      auto live = std::make_shared<Picture>();
      live->origins = cached.origins;
      // All or nothing: a single frame that is gone or disposed makes the count differ, and every
      // frame is loaded again.
      for (const auto& w : cached.weakFrames) {
        auto f = w.lock();
        if (!f || f->disposed()) break;
        live->frames.push_back(std::move(f));
      }
      if (live->frames.size() == cached.weakFrames.size()) return live;
    }
    pictures_.erase(it);
  }
  // This can follow the cache lookup because only names that passed it are ever stored.
  if (!safeName(name)) return nullptr;

  auto pic = std::make_shared<Picture>();
  // Adds a frame and its origin together or neither, which keeps the two lists in step.
  auto addRaster = [&](Raster r) {
    if (!r.data) return false;
    pic->frames.push_back(std::move(r.data));
    pic->origins.push_back(r.origin);
    return true;
  };
  // Each form is sought in all roots before the next is tried, so an SVG in the last root beats a
  // PNG in the first.
  if (std::string p = findFile("gfx/" + name + ".svg"); !p.empty()) {
    addRaster(rasterizeSvg(p, "gfx/" + name + ".svg", contentScale_, roots(), userRasterCache_));
  } else if (std::string p = findFile("gfx/" + name + ".png"); !p.empty()) {
    addRaster(loadPng(p));
  } else if (std::string d = findDir("gfx/" + name); !d.empty()) {
    // Frames 01.svg, 02.svg, ... in numeric order.
    std::vector<std::pair<int, std::string>> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(d, ec)) {
      const auto stem = e.path().stem().string();
      if (e.path().extension() != ".svg" || stem.empty() ||
          !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; }))
        continue;
      files.emplace_back(std::stoi(stem), e.path().string());
    }
    // Sorts by the parsed number, so frame 2 comes before frame 10 even without leading zeros.
    std::sort(files.begin(), files.end());
    const std::vector<std::string> where = roots();
    for (const auto& [n, f] : files)
      addRaster(rasterizeSvg(f, "gfx/" + name + "/" + fs::path(f).filename().string(), contentScale_, where,
                             userRasterCache_));
  }
  // A failure is not cached, so the next request searches the folders again.
  if (pic->frames.empty()) return nullptr;
  size_t pixels = 0;
  // The limit applies to all frames together: ten of 200 x 200 make 400,000 pixels, over the
  // 262,144 allowed, and are held weakly.
  for (const auto& f : pic->frames) pixels += static_cast<size_t>(f->pixelWidth()) * f->pixelHeight();
  if (pixels > kWeakCachePixels) {
    auto entry = std::make_shared<Picture>();
    entry->origins = pic->origins;
    // The entry only watches the frames; the returned pic owns them, so they last as long as a
    // caller keeps them.
    entry->weakFrames.assign(pic->frames.begin(), pic->frames.end());
    pictures_[key] = std::move(entry);
  } else {
    pictures_[key] = pic;
  }
  return pic;
}

std::shared_ptr<Clip> AssetLibrary::picture(const std::string& name) {
  auto pic = loadPicture(name);
  if (!pic) {
    if (!missingTraced_.count("gfx:" + name)) {
      missingTraced_["gfx:" + name] = name;
      trace("AssetLibrary: missing picture", name);
    }
    // A missing picture gives an empty clip rather than null, so callers can use the result
    // without a check.
    return std::make_shared<Clip>();
  }
  std::vector<std::shared_ptr<DisplayObject>> frames;
  for (size_t i = 0; i < pic->frames.size(); ++i) {
    // Each clip gets its own Bitmap objects over the shared pixel data. A viewBox starting at -10,
    // -10 puts the bitmap there, which keeps the drawing's own zero point at the clip's origin.
    auto b = std::make_shared<Bitmap>(pic->frames[i], true);
    b->x = pic->origins[i].x;
    b->y = pic->origins[i].y;
    frames.push_back(std::move(b));
  }
  auto clip = std::make_shared<Clip>(std::move(frames));
  clip->name = name;
  return clip;
}

// Returns the shared frames without their origins. An unknown name gives an empty list and, unlike
// in picture(), is not noted as missing.
std::vector<std::shared_ptr<BitmapData>> AssetLibrary::frames(const std::string& name) {
  auto pic = loadPicture(name);
  return pic ? pic->frames : std::vector<std::shared_ptr<BitmapData>>{};
}

std::shared_ptr<BitmapData> AssetLibrary::bitmapData(const std::string& name, int w, int h) {
  auto pic = loadPicture(name);
  if (!pic) {
    if (!missingTraced_.count("gfx:" + name)) {
      missingTraced_["gfx:" + name] = name;
      trace("AssetLibrary: missing picture", name);
    }
    // Stands in for a missing picture with a transparent bitmap of the requested size, at least 1
    // x 1.
    return std::make_shared<BitmapData>(std::max(1, w), std::max(1, h), true, 0);
  }
  // Uses the first frame only; loadPicture() never returns a picture without frames.
  const BitmapData& src = *pic->frames.front();
  // A copy: the caller may draw into it or dispose of it without touching the shared picture.
  if (w <= 0 || h <= 0 || (w == src.width() && h == src.height())) return copyOf(src);
  return resized(src, w, h, contentScale_);
}

std::shared_ptr<Sound> AssetLibrary::sound(const std::string& name) {
  auto it = sounds_.find(name);
  // A closed sound is not reused but loaded again, and the new one replaces it in the map.
  if (it != sounds_.end() && it->second && !it->second->isClosed()) return it->second;
  std::string p;
  if (safeName(name)) {
    p = findFile("sfx/" + name + ".ogg");
    if (p.empty()) p = findFile("sfx/" + name + ".wav");
  }
  std::shared_ptr<Sound> s = p.empty() ? nullptr : Sound::load(p, name);
  if (!s) {
    if (!missingTraced_.count("sfx:" + name)) {
      missingTraced_["sfx:" + name] = name;
      trace("AssetLibrary: missing sound", name);
    }
    // Callers must expect null here, unlike with picture(), which always returns a clip.
    return nullptr;
  }
  sounds_[name] = s;
  return s;
}

std::string AssetLibrary::fontPath(const std::string& name) {
  std::string p;
  if (safeName(name)) {
    p = findFile("fonts/" + name + ".ttf");
    if (p.empty()) p = findFile("fonts/" + name + ".otf");
  }
  if (p.empty()) {
    // Without a file of that name, the first font by path in the first root that has one takes its
    // place.
    for (const auto& root : roots()) {
      std::error_code ec;
      std::vector<std::string> found;
      for (const auto& e : fs::directory_iterator(root + "/fonts", ec)) {
        const auto ext = e.path().extension();
        if (ext == ".ttf" || ext == ".otf") found.push_back(e.path().string());
      }
      // Directory order is unspecified; sorting makes the choice the same on every run.
      std::sort(found.begin(), found.end());
      if (!found.empty()) {
        p = found.front();
        break;
      }
    }
  }
  if (p.empty()) {
    if (!missingTraced_.count("fnt:" + name)) {
      missingTraced_["fnt:" + name] = name;
      trace("AssetLibrary: missing font", name);
    }
    return {};
  }
  // Registers the file under the requested name, even for a substitute, so text formats that use
  // the name find a font.
  registerFont(name, p);
  return p;
}

// Looks for files only, without loading or tracing. A font that fontPath() would replace with
// another counts as absent.
bool AssetLibrary::has(const std::string& name) const {
  if (!safeName(name)) return false;
  return !findFile("gfx/" + name + ".svg").empty() || !findFile("gfx/" + name + ".png").empty() ||
         !findDir("gfx/" + name).empty() || !findFile("sfx/" + name + ".ogg").empty() ||
         !findFile("sfx/" + name + ".wav").empty() || !findFile("fonts/" + name + ".ttf").empty() ||
         !findFile("fonts/" + name + ".otf").empty();
}

bool rasterizeSvgFile(const std::string& path, double scale, std::vector<uint32_t>& px, int& pw, int& ph,
                      uint64_t& hash) {
  const std::string text = readText(path);
  const ViewBox vb = parseViewBox(text);
  if (!vb.ok) return false;
  // Uses the same rounding and hash as rasterizeSvg(), so a raster made here has the size and hash
  // that the game asks for.
  pw = std::max(1, static_cast<int>(std::ceil(vb.w * scale - 1e-9)));
  ph = std::max(1, static_cast<int>(std::ceil(vb.h * scale - 1e-9)));
  hash = rasterTextHash(text);
  px = svgPixels(text, path, pw, ph);
  // Failed rasterizing leaves px empty, and the size check turns that into false.
  return px.size() == static_cast<size_t>(pw) * ph;
}

}  // namespace host
