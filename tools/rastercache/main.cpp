// Writes the raster cache of the large pictures: every SVG under <assets>/gfx whose pixels at a scale reach
// host::kRasterCacheMinPixels, rasterized as the game rasterizes it, into <out>/raster/ (raster_cache.h).
//   corvilane-rastercache <assets folder> <out folder> <scale>...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/assets.h"
#include "host/raster_cache.h"

namespace fs = std::filesystem;

// Collects the SVG paths first, then tries each file at each scale, passing the hash and pixels
// the rasterizer returns straight on to the cache writer. A picture that cannot be rasterized or
// written is reported and counted, and the run goes on with the next scale. The exit code is 2 for
// too few arguments, 1 after a failure and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <assets folder> <out folder> <scale>...\n", argv[0]);
        return 2;
    }
    const fs::path source = argv[1], out = argv[2];
    std::vector<double> scales;
    for (int i = 3; i < argc; ++i) scales.push_back(std::atof(argv[i]));
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(source / "gfx", ec))
        if (e.is_regular_file() && e.path().extension() == ".svg") files.push_back(e.path());
    int written = 0, failed = 0;
    for (const fs::path& file : files) {
        // The name is built from the path below the assets folder with forward slashes, so it
        // starts with "gfx/" and does not depend on where that folder lies.
        const std::string relative = fs::relative(file, source).generic_string();
        for (double scale : scales) {
            std::vector<uint32_t> px;
            int pw = 0, ph = 0;
            uint64_t hash = 0;
            if (!host::rasterizeSvgFile(file.string(), scale, px, pw, ph, hash)) {
                std::fprintf(stderr, "cannot rasterize %s\n", file.string().c_str());
                ++failed;
                continue;
            }
            // Widened before multiplying: 50000 x 50000 is 2.5 billion, too much for a 32-bit int.
            if (static_cast<long long>(pw) * ph < host::kRasterCacheMinPixels) continue;
            const fs::path target = out / host::rasterCacheName(relative, pw, ph);
            fs::create_directories(target.parent_path(), ec);
            if (!host::writeRasterCache(target.string(), hash, pw, ph, px)) {
                std::fprintf(stderr, "cannot write %s\n", target.string().c_str());
                ++failed;
                continue;
            }
            ++written;
        }
    }
    std::printf("raster cache: %d pictures written\n", written);
    return failed == 0 ? 0 : 1;
}
