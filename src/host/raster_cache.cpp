/*
 * Stores rasterized pictures as run-length coded files and reads them back. A writer packs the
 * pixels in memory, writes them to a temporary file and renames it into place, so a reader finds
 * either a whole entry or none. A reader accepts an entry only if its header matches the expected
 * hash and size, and its runs fill the picture exactly. Any mismatch simply returns false.
 */
#include "host/raster_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace host {

namespace {

constexpr char kMagic[4] = {'C', 'R', 'V', 'R'};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kRepeat = 0x80000000u;
constexpr long kHeaderBytes = 4 + 8 + 8 + 8;  // magic, version and a spare word, hash, size

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opens a cache file for reading only when it is a regular file itself (not a link, a pipe or a device).
File openRegular(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer, and O_NOFOLLOW makes it
    // fail on a link. The type is then checked on the open descriptor, so the file tested is the
    // file read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return File(nullptr);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return File(nullptr);
    }
    File f(::fdopen(fd, "rb"));
    // Once fdopen succeeds the stream owns the descriptor; only on failure must it be closed here.
    if (!f) ::close(fd);
    return f;
}

}  // namespace

uint64_t rasterTextHash(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ull;
    // Read as unsigned so that bytes above 127 are not sign-extended before the XOR, which would
    // change the hash.
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string rasterCacheName(const std::string& relative, int pw, int ph) {
    return "raster/" + relative + "@" + std::to_string(pw) + "x" + std::to_string(ph) + ".px";
}

bool writeRasterCache(const std::string& path, uint64_t hash, int w, int h, const std::vector<uint32_t>& px) {
    if (w <= 0 || h <= 0 || px.size() != static_cast<size_t>(w) * h) return false;
    std::vector<uint32_t> out;
    out.reserve(px.size() / 2 + 16);
    size_t i = 0;
    while (i < px.size()) {
        size_t run = 1;
        while (i + run < px.size() && px[i + run] == px[i] && run < 0x7FFFFFFF) ++run;
        // A pair costs two words either way, and coding it as a run would split the literals
        // around it and add a count word. Pixels A A A A B C become 0x80000004, A, 2, B, C.
        if (run >= 3) {
            out.push_back(kRepeat | static_cast<uint32_t>(run));
            out.push_back(px[i]);
            i += run;
            continue;
        }
        // literals up to the next run of three
        size_t j = i;
        while (j < px.size() && !(j + 2 < px.size() && px[j] == px[j + 1] && px[j] == px[j + 2])) ++j;
        // No run of three starts at i, so j has moved by at least one and the loop always
        // advances.
        out.push_back(static_cast<uint32_t>(j - i));
        out.insert(out.end(), px.begin() + static_cast<ptrdiff_t>(i), px.begin() + static_cast<ptrdiff_t>(j));
        i = j;
    }
    // A fresh temporary of a unique name, created exclusively (never through a link), then renamed over the entry.
    std::string tmp = path + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    bool ok = false;
    {
        File f(::fdopen(fd, "wb"));
        if (!f) {
            ::close(fd);
        } else {
            const uint32_t head[2] = {kVersion, 0};
            const int32_t size[2] = {w, h};
            ok = std::fwrite(kMagic, 1, 4, f.get()) == 4 && std::fwrite(head, 4, 2, f.get()) == 2 &&
                 std::fwrite(&hash, 8, 1, f.get()) == 1 && std::fwrite(size, 4, 2, f.get()) == 2 &&
                 std::fwrite(out.data(), 4, out.size(), f.get()) == out.size();
            // Released from the guard so that the result of fclose counts: buffered data may fail
            // to reach the file only at this point.
            ok = std::fclose(f.release()) == 0 && ok;
        }
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) == 0) return true;
    std::remove(tmp.c_str());
    return false;
}

bool readRasterCache(const std::string& path, uint64_t hash, int w, int h, std::vector<uint32_t>& px) {
    File f = openRegular(path);
    if (!f) return false;
    char magic[4];
    uint32_t head[2];
    uint64_t fileHash = 0;
    int32_t size[2];
    if (std::fread(magic, 1, 4, f.get()) != 4 || std::memcmp(magic, kMagic, 4) != 0 ||
        std::fread(head, 4, 2, f.get()) != 2 || head[0] != kVersion || std::fread(&fileHash, 8, 1, f.get()) != 1 ||
        std::fread(size, 4, 2, f.get()) != 2)
        return false;
    if (fileHash != hash || size[0] != w || size[1] != h) return false;
    std::fseek(f.get(), 0, SEEK_END);
    const long end = std::ftell(f.get());
    const long body = end - kHeaderBytes;
    const size_t total = static_cast<size_t>(w) * h;
    // A well-formed entry is never much larger than its pixels (runs and literals each add one word).
    if (body <= 0 || body % 4 != 0 || static_cast<size_t>(body / 4) > total * 2 + 2) return false;
    std::fseek(f.get(), kHeaderBytes, SEEK_SET);
    std::vector<uint32_t> words(static_cast<size_t>(body / 4));
    if (std::fread(words.data(), 4, words.size(), f.get()) != words.size()) return false;
    std::vector<uint32_t> out(total);
    size_t at = 0, k = 0;
    while (k < words.size()) {
        const uint32_t n = words[k++] & 0x7FFFFFFF;
        const bool repeat = (words[k - 1] & kRepeat) != 0;
        // Checked before anything is copied, so a count too large for the picture cannot write
        // past out.
        if (at + n > total) return false;
        if (repeat) {
            if (k >= words.size()) return false;
            std::fill(out.begin() + static_cast<ptrdiff_t>(at), out.begin() + static_cast<ptrdiff_t>(at + n), words[k++]);
        } else {
            // A literal block must lie wholly within the words read.
            if (k + n > words.size()) return false;
            std::memcpy(out.data() + at, words.data() + k, n * 4);
            k += n;
        }
        at += n;
    }
    // Runs that end early are refused too; px is replaced only after this last check.
    if (at != total) return false;
    px = std::move(out);
    return true;
}

}  // namespace host
