/*
 * Tests how pictures, clips, fill bitmaps and sounds are loaded, by writing small SVG and WAV
 * files to a temporary folder and asking the shared asset library for them by name. Each test
 * makes an AssetDir first, which registers its folder as a root and empties the cache, and then a
 * HeadlessApp, whose contentScale sets how many pixels a picture gets per design unit. The checks
 * read pixels back from a saved stage image or from the BitmapData inside a clip's frames. Since
 * the library outlives each test, the order of root, cache clearing and lookup matters.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>

#include "host/assets.h"
#include "host/audio.h"
#include "host/headless_app.h"
#include "host/trace.h"

namespace fs = std::filesystem;
using host::assets;

namespace {

// Declared before the HeadlessApp in each test, so it is destroyed after it and the files stay on
// disk for as long as the app lives.
struct AssetDir {
  fs::path root;
  AssetDir() {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/corvilane-assets-XXXXXX";
    root = mkdtemp(tmpl);
    fs::create_directories(root / "gfx");
    fs::create_directories(root / "sfx");
    assets().addRoot(root.string());
    // Names such as gfx_dot are used by more than one test, and small pictures stay cached;
    // without this a lookup could answer with a picture from an earlier folder.
    assets().clearCache();
  }
  ~AssetDir() {
    // The error_code overload reports a failed removal here instead of throwing out of a
    // destructor.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // Makes missing parent folders, so "gfx/gfx_blink/02.svg" also creates the clip's folder. Binary
  // mode keeps WAV bytes unchanged, and the temporary stream closes at the end of the statement,
  // so the file is complete on return.
  void write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel, std::ios::binary) << text;
  }
};

// A red square filling a viewBox of -10 -10 20 20: its centre is the picture's origin.
const char* kCentred =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20' viewBox='-10 -10 20 20'>"
    "<rect x='-10' y='-10' width='20' height='20' fill='#ff0000'/></svg>";

// The viewBox runs from y = -8 to y = 0, which puts the origin at the bottom-left corner. There is
// no width or height attribute, so the 16 x 8 size can only come from the viewBox.
std::string frameSvg(const char* colour) {
  return std::string("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 -8 16 8'><rect x='0' y='-8' width='16' "
                     "height='8' fill='") + colour + "'/></svg>";
}

// Converts to ARGB8888 first, so the channel shifts hold whatever format the PNG was loaded in.
// Rows may be padded, so the row step is the pitch in bytes divided by 4 and not the width.
uint32_t pixelAt(SDL_Surface* s, int x, int y) {
  uint32_t v = 0;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  v = static_cast<uint32_t*>(c->pixels)[y * (c->pitch / 4) + x];
  SDL_FreeSurface(c);
  return v;
}

// The margins allow for blending and rounding. Alpha is ignored, so transparency has to be checked
// separately through the top byte.
bool reddish(uint32_t argb) { return ((argb >> 16) & 0xFF) > 200 && ((argb >> 8) & 0xFF) < 60 && (argb & 0xFF) < 60; }

}  // namespace

// The square's centre is placed at (200, 150), so it covers 190 to 210 across and 140 to 160 down.
// The probes lie one or two units to either side of those edges, which catches an origin that is
// off by a few units at either scale.
TEST(Assets, AnSvgOriginLandsOnThePlacedPointInARenderedPng) {
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    AssetDir dir;
    dir.write("gfx/gfx_dot.svg", kCentred);
    host::HeadlessApp app({.settingsDir = "", .seed = 1, .contentScale = scale});
    auto pic = assets().picture("gfx_dot");
    ASSERT_EQ(pic->totalFrames(), 1);
    EXPECT_DOUBLE_EQ(pic->width(), 20);
    pic->x = 200;
    pic->y = 150;
    app.root().addChild(pic);
    const std::string png = (dir.root / "shot.png").string();
    ASSERT_TRUE(app.saveStagePng(png));
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, static_cast<int>(640 * scale));
    // Turns stage units into image pixels: 208.5 becomes 417 at scale 2, and 208 at scale 1 after
    // truncation.
    auto at = [&](double x, double y) { return pixelAt(s, static_cast<int>(x * scale), static_cast<int>(y * scale)); };
    EXPECT_TRUE(reddish(at(200, 150)));
    EXPECT_TRUE(reddish(at(191, 141)));
    EXPECT_TRUE(reddish(at(208.5, 158.5)));
    EXPECT_FALSE(reddish(at(188, 150)));
    EXPECT_FALSE(reddish(at(211, 150)));
    EXPECT_FALSE(reddish(at(200, 139)));
    EXPECT_FALSE(reddish(at(200, 161)));
    SDL_FreeSurface(s);
  }
}

// Two clips of one name are separate objects, but their bitmaps must point to the same pixel data.
TEST(Assets, PicturesAreRasterizedOnceAndShared) {
  AssetDir dir;
  dir.write("gfx/gfx_dot.svg", kCentred);
  host::HeadlessApp app({.settingsDir = "", .seed = 1, .contentScale = 1.5});
  auto a = assets().picture("gfx_dot");
  auto b = assets().picture("gfx_dot");
  auto ba = std::dynamic_pointer_cast<host::Bitmap>(a->frameObject(1));
  auto bb = std::dynamic_pointer_cast<host::Bitmap>(b->frameObject(1));
  ASSERT_TRUE(ba && bb);
  EXPECT_EQ(ba->bitmapData, bb->bitmapData);
  EXPECT_EQ(ba->bitmapData->width(), 20);
  // The design size stays 20 while the pixel size follows the content scale: 20 * 1.5 = 30.
  EXPECT_EQ(ba->bitmapData->pixelWidth(), 30);
  // The bitmap is shifted by the viewBox corner, which is what puts the picture's origin at the
  // clip's own (0, 0).
  EXPECT_DOUBLE_EQ(ba->x, -10);
  EXPECT_DOUBLE_EQ(ba->y, -10);
  // A disposed shared bitmap is made again rather than handed out broken.
  ba->bitmapData->dispose();
  auto c = assets().picture("gfx_dot");
  auto bc = std::dynamic_pointer_cast<host::Bitmap>(c->frameObject(1));
  // Clips a and b still hold the disposed data, so the library cannot reuse an entry just because
  // it is still alive.
  EXPECT_FALSE(bc->bitmapData->disposed());
}

// Files are written out of order, so frame order has to come from their names, and notes.txt must
// not count as a fourth frame. The names are zero-padded, so sorting as text and sorting as
// numbers give the same result here.
TEST(Assets, ClipsAreFoldersOfNumberedFramesInOrder) {
  AssetDir dir;
  dir.write("gfx/gfx_blink/02.svg", frameSvg("#00ff00"));
  dir.write("gfx/gfx_blink/01.svg", frameSvg("#ff0000"));
  dir.write("gfx/gfx_blink/10.svg", frameSvg("#0000ff"));
  dir.write("gfx/gfx_blink/notes.txt", "not a frame");
  host::HeadlessApp app;
  auto clip = assets().picture("gfx_blink");
  ASSERT_EQ(clip->totalFrames(), 3);
  const uint32_t expected[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  for (int f = 1; f <= 3; ++f) {
    auto bmp = std::dynamic_pointer_cast<host::Bitmap>(clip->frameObject(f));
    ASSERT_TRUE(bmp);
    EXPECT_DOUBLE_EQ(bmp->y, -8);  // bottom-left origin
    // Samples the middle of the 16 x 8 frame, away from blended edges. Frames count from 1, the
    // array from 0.
    EXPECT_EQ(bmp->bitmapData->getPixel32(8, 4), expected[f - 1]) << f;
  }
}

// A size of 0 x 0 gives the picture's own size, and any other size is filled even if the
// proportions change, as with 60 x 40 from a square. Painting one result blue must not show in the
// next one asked for.
TEST(Assets, FillBitmapsComeAtTheRequestedSizeAndAreTheCallersOwn) {
  AssetDir dir;
  dir.write("gfx/gfx_tile.svg", kCentred);
  host::HeadlessApp app;
  auto natural = assets().bitmapData("gfx_tile", 0, 0);
  EXPECT_EQ(natural->width(), 20);
  auto big = assets().bitmapData("gfx_tile", 60, 40);
  EXPECT_EQ(big->width(), 60);
  EXPECT_EQ(big->height(), 40);
  EXPECT_TRUE(reddish(big->getPixel32(30, 20)));
  natural->fillRect({0, 0, 20, 20}, 0xFF0000FF);
  auto again = assets().bitmapData("gfx_tile");
  EXPECT_TRUE(reddish(again->getPixel32(10, 10)));
}

// The two kinds of missing asset answer differently: a picture comes back as a clip with no
// frames, so callers can still use it, while a sound comes back null.
TEST(Assets, NamesBuiltAtRunTimeAndMissingAssetsAreTraced) {
  AssetDir dir;
  dir.write("gfx/gfx_background_7.svg", kCentred);
  host::HeadlessApp app;
  const int level = 7;
  EXPECT_TRUE(assets().has("gfx_background_" + std::to_string(level)));
  EXPECT_EQ(assets().picture("gfx_background_" + std::to_string(level))->totalFrames(), 1);

  auto missing = assets().picture("gfx_nothing_here");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->totalFrames(), 0);
  EXPECT_FALSE(assets().sound("snd_nothing_here"));
  // That path would lead to a real file if it were simply joined to the gfx folder, so the empty
  // clip shows that such names are not followed.
  EXPECT_FALSE(assets().picture("../gfx/gfx_background_7")->totalFrames());
  const auto lines = app.traceLines();
  auto has = [&](const std::string& s) {
    return std::find(lines.begin(), lines.end(), s) != lines.end();
  };
  EXPECT_TRUE(has("AssetLibrary: missing picture gfx_nothing_here"));
  EXPECT_TRUE(has("AssetLibrary: missing sound snd_nothing_here"));
}

TEST(Assets, SoundsAreDecodedWithTheirLength) {
  AssetDir dir;
  // 0.25 s of 16-bit mono at 22050 Hz: resampled by the mixer, the length stays.
  const int rate = 22050, frames = rate / 4;
  std::string wav = "RIFF";
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xFF); };
  auto u16 = [&](uint16_t v) { wav += static_cast<char>(v & 0xFF); wav += static_cast<char>(v >> 8); };
  // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the format chunk, 8 for the
  // data header, then the samples. With 22050 / 4 = 5512 frames of 2 bytes that is 36 + 11024 =
  // 11060.
  u32(36 + frames * 2);
  wav += "WAVEfmt ";
  // In order: chunk size, PCM format, one channel, frames per second, bytes per second, bytes per
  // frame, bits per sample.
  u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
  wav += "data";
  u32(frames * 2);
  for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>((i % 50) * 300));
  dir.write("sfx/snd_click.wav", wav);
  host::HeadlessApp app;
  auto snd = assets().sound("snd_click");
  ASSERT_TRUE(snd);
  // 5512 frames last 249.98 ms, and resampling may round to a whole frame, hence the tolerance.
  EXPECT_NEAR(snd->length(), 250, 1);
  EXPECT_EQ(assets().sound("snd_click"), snd);
}

namespace {
// A square of `size` design pixels, red on its left half and transparent on its right half.
std::string halfRedSvg(int size) {
  const std::string n = std::to_string(size), half = std::to_string(size / 2);
  return "<svg xmlns='http://www.w3.org/2000/svg' width='" + n + "' height='" + n + "' viewBox='0 0 " + n + " " + n +
         "'><rect x='0' y='0' width='" + half + "' height='" + n + "' fill='#ff0000'/></svg>";
}

// Gives null when the first frame is not a Bitmap.
std::shared_ptr<host::BitmapData> frameData(const std::shared_ptr<host::Clip>& clip) {
  auto bmp = std::dynamic_pointer_cast<host::Bitmap>(clip->frameObject(1));
  return bmp ? bmp->bitmapData : nullptr;
}
}  // namespace

// Pictures are rasterized when first used; whichever use comes first (shape test, pixel read, drawing, a copy)
// sees the picture's real pixels.
TEST(Assets, APictureIsRasterizedOnFirstUseAndEveryFirstUseSeesItsPixels) {
  struct Case {
    const char* what;
    std::function<void(host::HeadlessApp&, const std::shared_ptr<host::Clip>&)> use;
  };
  const Case cases[] = {
      {"shape test",
       [](host::HeadlessApp& app, const std::shared_ptr<host::Clip>& pic) {
         app.root().addChild(pic);
         // The colour edge is at x = 20. Both points are inside the bounds, so only a test of real
         // pixels can miss at x = 35.
         EXPECT_TRUE(pic->hitTestPoint(5, 20, true));
         EXPECT_FALSE(pic->hitTestPoint(35, 20, true));
       }},
      {"pixel read",
       [](host::HeadlessApp&, const std::shared_ptr<host::Clip>& pic) {
         EXPECT_TRUE(reddish(frameData(pic)->getPixel32(5, 20)));
         EXPECT_EQ(frameData(pic)->getPixel32(35, 20) >> 24, 0u);
       }},
      {"drawing",
       [](host::HeadlessApp& app, const std::shared_ptr<host::Clip>& pic) {
         app.root().addChild(pic);
         host::BitmapData snap(40, 40, 2.0, true, 0);
         snap.draw(app.root());
         EXPECT_TRUE(reddish(snap.getPixel32(5, 20)));
         EXPECT_EQ(snap.getPixel32(35, 20) >> 24, 0u);
       }},
      {"a copy for a fill",
       [](host::HeadlessApp&, const std::shared_ptr<host::Clip>&) {
         // Asks by name and leaves the clip alone, yet the loop expects the clip's data to be
         // realized afterwards: the copy is made from the shared pixels.
         auto copy = assets().bitmapData("gfx_half");
         EXPECT_TRUE(reddish(copy->getPixel32(5, 20)));
         EXPECT_EQ(copy->getPixel32(35, 20) >> 24, 0u);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder and an empty cache for each case; otherwise a later case would find pixels
    // already made by an earlier one.
    AssetDir dir;
    dir.write("gfx/gfx_half.svg", halfRedSvg(40));
    host::HeadlessApp app({.settingsDir = "", .seed = 1, .contentScale = 2});
    auto pic = assets().picture("gfx_half");
    ASSERT_EQ(pic->totalFrames(), 1);
    auto data = frameData(pic);
    EXPECT_FALSE(data->realized());
    // Sizes are known before any pixel is made.
    EXPECT_EQ(data->width(), 40);
    EXPECT_EQ(data->pixelWidth(), 80);
    EXPECT_DOUBLE_EQ(pic->width(), 40);
    c.use(app, pic);
    EXPECT_TRUE(data->realized());
    app.root().removeChildren();
  }
}

// Full-screen pictures are kept only while something uses them; small ones stay cached for the run.
TEST(Assets, LargePicturesAreFreedWhenTheLastHolderDropsThemAndMadeAgainWhenAskedFor) {
  AssetDir dir;
  dir.write("gfx/gfx_large.svg", halfRedSvg(640));  // 640 x 640 finer pixels
  dir.write("gfx/gfx_small.svg", halfRedSvg(40));
  host::HeadlessApp app;
  // Weak pointers watch the data without keeping it alive.
  std::weak_ptr<host::BitmapData> large, small;
  {
    auto a = assets().picture("gfx_large");
    auto b = assets().picture("gfx_large");
    EXPECT_EQ(frameData(a), frameData(b));  // shared while in use
    large = frameData(a);
    EXPECT_TRUE(reddish(frameData(a)->getPixel32(100, 100)));
    // The temporary clip dies with this statement, so from here only the library can be holding
    // the small picture.
    small = frameData(assets().picture("gfx_small"));
    // A caller's own copy does not keep the shared one.
    auto copy = assets().bitmapData("gfx_large");
    EXPECT_NE(copy, frameData(a));
  }
  EXPECT_TRUE(large.expired());
  EXPECT_FALSE(small.expired());
  EXPECT_EQ(frameData(assets().picture("gfx_small")), small.lock());
  auto again = assets().picture("gfx_large");
  ASSERT_EQ(again->totalFrames(), 1);
  EXPECT_EQ(frameData(again)->pixelWidth(), 640);
  EXPECT_TRUE(reddish(frameData(again)->getPixel32(100, 100)));
  EXPECT_EQ(frameData(again)->getPixel32(500, 100) >> 24, 0u);
  // While a clip holds the large picture, a lookup through frames() must find that same data and
  // not rasterize a second one.
  EXPECT_EQ(assets().frames("gfx_large").front(), frameData(again));
}
