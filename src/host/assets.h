#pragma once
// AssetLibrary: every picture, clip, fill bitmap, sound and the font, found by name (also names
// built at run time, such as "gfx_background_" and a level number).
//
// Roots, searched in order: <dir of the executable>/assets, the build tree's assets, the source
// tree's assets (added roots come first). In each root a name is looked for as gfx/NAME.svg,
// gfx/NAME.png, gfx/NAME/ (a clip of 01.svg, 02.svg ... sharing one viewBox), sfx/NAME.ogg,
// sfx/NAME.wav; fonts as fonts/NAME.ttf or .otf.
//
// A picture is a Clip (one frame for a plain picture) whose frames are Bitmaps placed at the
// SVG's viewBox origin, so the SVG's coordinate origin is the picture's origin. SVGs are
// rasterized at design size times the content scale, when their pixels are first used (drawn,
// read, shape-tested); sizes are known at once. The BitmapData is cached by name and scale and
// shared by every picture made from it; a large one (a full-screen background) stays cached only
// while something holds it, and is made again when asked for after that.
//
// A missing asset is traced and gives an empty picture (a Clip with no frames) or no sound.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host {

class Clip;
class BitmapData;
class Sound;

class AssetLibrary {
 public:
  AssetLibrary();
  ~AssetLibrary();

  std::shared_ptr<Clip> picture(const std::string& name);
  // The named picture as a bitmap of w x h design pixels (the picture stretched over it);
  // w or h <= 0 gives the picture's own size. Used for repeated fills.
  std::shared_ptr<BitmapData> bitmapData(const std::string& name, int w = 0, int h = 0);
  // The frames' shared bitmaps of a picture (for callers that need the pixels).
  std::vector<std::shared_ptr<BitmapData>> frames(const std::string& name);
  std::shared_ptr<Sound> sound(const std::string& name);
  // The font file of that name, or the first font in a fonts folder; empty when none.
  std::string fontPath(const std::string& name = "fnt_gameFont");
  bool has(const std::string& name) const;

  // Rasterization scale (window pixels per design pixel); the app sets it from the stage.
  void setContentScale(double scale);
  double contentScale() const { return contentScale_; }

  // Roots searched before the default ones (tests).
  void addRoot(const std::string& dir);
  // A folder of the user's where large pictures rasterized at sizes the build's raster cache lacks are kept
  // for the next start (empty, the default: none).
  void setUserRasterCache(const std::string& dir);
  std::vector<std::string> roots() const;
  void clearCache();

 private:
  struct Picture;
  std::string findFile(const std::string& relative) const;
  std::string findDir(const std::string& relative) const;
  std::shared_ptr<Picture> loadPicture(const std::string& name);

  double contentScale_ = 1;
  std::vector<std::string> extraRoots_;
  std::string userRasterCache_;
  std::map<std::string, std::shared_ptr<Picture>> pictures_;  // key: name + "@" + scale
  std::map<std::string, std::shared_ptr<Sound>> sounds_;
  std::map<std::string, std::string> missingTraced_;
};

// The program's asset library.
AssetLibrary& assets();

// An SVG file's pixels at a content scale, as the library rasterizes them, with their size and the hash of the
// file's text (the build's raster cache).
bool rasterizeSvgFile(const std::string& path, double scale, std::vector<uint32_t>& px, int& pw, int& ph,
                      uint64_t& hash);

}  // namespace host
