// The raster cache: files round-trip the pixels, a file made from another drawing or size is refused, and the
// asset library takes a picture's pixels from a matching file instead of rasterizing the drawing.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/assets.h"
#include "host/display.h"
#include "host/raster_cache.h"

using namespace host;
namespace fs = std::filesystem;

namespace {

struct Folder {
    fs::path path;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "corvilane-raster-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Runs of one colour, lone pixels and runs of two, so that both kinds of run and their edges occur.
std::vector<uint32_t> mixed(int w, int h) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < px.size(); ++i) px[i] = (i / 7) % 3 == 0 ? 0 : (i % 5 < 2 ? 0xFF112233 : 0x80000000u + static_cast<uint32_t>(i));
    return px;
}

// The cache lives in the user's folder: an entry or an old temporary that is a link to another file never
// writes through to that file, and a link or a pipe in the entry's place is not read.
TEST(RasterCache, LinksAndPipesAreNeitherWrittenThroughNorRead) {
    Folder folder;
    const fs::path victim = folder.path / "victim.txt";
    std::ofstream(victim) << "keep";
    const fs::path entry = folder.path / "entry.px";
    fs::create_symlink(victim, entry);
    fs::create_symlink(victim, folder.path / "entry.px.tmp");
    const auto px = mixed(8, 4);
    std::vector<uint32_t> read;
    EXPECT_FALSE(readRasterCache(entry.string(), 7, 8, 4, read));
    ASSERT_TRUE(writeRasterCache(entry.string(), 7, 8, 4, px));
    std::ifstream in(victim);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "keep");
    EXPECT_FALSE(fs::is_symlink(entry));
    ASSERT_TRUE(readRasterCache(entry.string(), 7, 8, 4, read));
    EXPECT_EQ(read, px);

    const fs::path pipe = folder.path / "pipe.px";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(readRasterCache(pipe.string(), 7, 8, 4, read));
}

TEST(RasterCache, FilesRoundTripAndRefuseOtherDrawingsSizesAndDamage) {
    Folder dir;
    const std::string file = (dir.path / "a.px").string();
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{97, 41}}) {
        const std::vector<uint32_t> px = mixed(w, h);
        ASSERT_TRUE(writeRasterCache(file, 42, w, h, px));
        std::vector<uint32_t> back;
        ASSERT_TRUE(readRasterCache(file, 42, w, h, back)) << w << "x" << h;
        EXPECT_EQ(back, px);
        EXPECT_FALSE(readRasterCache(file, 43, w, h, back)) << "another drawing";
        EXPECT_FALSE(readRasterCache(file, 42, w + 1, h, back)) << "another size";
    }
    // a cut file is refused and leaves the pixels alone
    const auto size = fs::file_size(file);
    fs::resize_file(file, size - 6);
    std::vector<uint32_t> untouched{7};
    EXPECT_FALSE(readRasterCache(file, 42, 97, 41, untouched));
    EXPECT_EQ(untouched, std::vector<uint32_t>{7});
    EXPECT_FALSE(readRasterCache((dir.path / "none.px").string(), 42, 1, 1, untouched));
}

TEST(RasterCache, TheLibraryReadsAMatchingFileAndRasterizesOtherwise) {
    Folder dir;
    fs::create_directories(dir.path / "gfx");
    // a large red square
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 400 300\" width=\"400\" height=\"300\">"
        "<rect x=\"0\" y=\"0\" width=\"400\" height=\"300\" fill=\"#ff0000\"/></svg>";
    std::ofstream(dir.path / "gfx" / "gfx_rasterTestSquare.svg") << svg;
    const int pw = 800, ph = 600;  // at scale 2
    ASSERT_GE(pw * ph, kRasterCacheMinPixels);
    const fs::path cache = dir.path / rasterCacheName("gfx/gfx_rasterTestSquare.svg", pw, ph);
    fs::create_directories(cache.parent_path());

    auto firstPixel = [&](uint64_t hash) {
        std::error_code ec;
        fs::remove(cache, ec);
        // the cache holds green, so that its use shows
        if (hash) {
            EXPECT_TRUE(writeRasterCache(cache.string(), hash, pw, ph, std::vector<uint32_t>(pw * ph, 0xFF00FF00)));
        }
        AssetLibrary library;
        library.addRoot(dir.path.string());
        library.setContentScale(2);
        auto frames = library.frames("gfx_rasterTestSquare");
        EXPECT_EQ(frames.size(), 1u);
        if (frames.empty()) return 0u;
        EXPECT_EQ(frames[0]->pixelWidth(), pw);
        return frames[0]->pixels()[0] | 0u;
    };
    EXPECT_EQ(firstPixel(rasterTextHash(svg)), 0xFF00FF00u) << "read from the matching file";
    EXPECT_EQ(firstPixel(rasterTextHash(svg) ^ 1), 0xFFFF0000u) << "a file of another drawing is not used";
    EXPECT_EQ(firstPixel(0), 0xFFFF0000u) << "no file: rasterized";
}

}  // namespace
