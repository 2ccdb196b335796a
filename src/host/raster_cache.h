#pragma once
// Pictures rasterized ahead of time: the pixels an SVG gives at one size, stored with a hash of the SVG's text
// so that a file made from an older drawing is never used. The build writes them for the large pictures at the
// common content scales (tools/rastercache); the asset library reads one before it rasterizes.
//
// File: "CRVR", version 1 and a spare word, then the text's 64-bit FNV-1a hash, width and height (little-endian), then runs of pixels:
// a 32-bit word n, then n literal ARGB pixels (top bit clear) or one pixel repeated n & 0x7FFFFFFF times.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

uint64_t rasterTextHash(std::string_view text);

// The cache file's name for an asset's relative path (e.g. "gfx/gfx_backgroundMenu.svg") at pw x ph.
std::string rasterCacheName(const std::string& relative, int pw, int ph);

bool writeRasterCache(const std::string& path, uint64_t hash, int w, int h, const std::vector<uint32_t>& px);
// The pixels of a cache file made from a text of that hash at w x h; false (px untouched) otherwise.
bool readRasterCache(const std::string& path, uint64_t hash, int w, int h, std::vector<uint32_t>& px);

// Pictures with at least this many finer pixels are worth a cache file.
constexpr long long kRasterCacheMinPixels = 100000;

}  // namespace host
