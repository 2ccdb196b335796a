// Text fields: plain and simple HTML text laid out in lines of coloured runs, measured and drawn with SDL_ttf.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "host/display.h"
#include "host/trace.h"

namespace host {

namespace detail {
uint64_t nextUid();
}

// Last resort of resolveFont, which returns it without testing that it can be read; when it cannot
// be loaded either, font() yields null and its callers must cope.
const char* const kFallbackFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

namespace {

std::map<std::string, std::string>& fontNames() {
    static auto& m = *new std::map<std::string, std::string>;  // never destroyed, like the font cache
    return m;
}

// Tests by really opening the file, so missing access rights count the same as a missing file.
bool readable(const std::string& path) {
    if (path.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// Open fonts by (path, pixel size, bold); kept for the whole run.
TTF_Font* font(const std::string& name, double size, bool bold) {
    // Never destroyed: the fonts stay open until the process ends, and the map must still hold them then
    // (a static map's destructor would run before the leak checker's exit scan).
    static auto& cache = *new std::map<std::tuple<std::string, int, bool>, TTF_Font*>;
    // SDL_ttf is started on first need. A failed start is not cached, so the next call tries
    // again.
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    // Sizes are rounded to whole pixels before the lookup, so 12.6 and 13.4 share the font of 13
    // pixels; a size that rounds to 0 becomes 1.
    const int px = std::clamp(static_cast<int>(std::lround(size)), 1, 1000);
    const std::string path = resolveFont(name);
    const auto key = std::make_tuple(path, px, bold);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);
    if (!f && path != kFallbackFontPath) {
        // A font file that is there but cannot be loaded (empty, damaged) is taken as missing, rather than
        // leaving its texts blank.
        static auto& traced = *new std::set<std::string>;
        // The set keeps this to one trace line per path, although each new size or weight of the
        // same file comes through here again.
        if (traced.insert(path).second)
            trace("TextField: cannot load the font", path, "-", TTF_GetError(), "- using", kFallbackFontPath);
        f = TTF_OpenFont(kFallbackFontPath, px);
    }
    // The style is a state of the open font itself, which is why bold is part of the key: plain
    // and bold text need two separately opened fonts.
    if (f && bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    // Stored under the path that was asked for even when the fallback was opened. A null is stored
    // too, so a font that failed at this size and weight is not tried again.
    cache[key] = f;
    return f;
}

// Reads a hexadecimal colour with an optional "#" or "0x" in front. Shorter values are plain
// numbers, so "#FF" gives 0x0000FF; an empty value, more than six digits or a character that is no
// hex digit gives the fallback.
uint32_t parseColor(const std::string& v, uint32_t fallback) {
    std::string s = v;
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    else if (s.size() > 2 && (s.rfind("0x", 0) == 0 || s.rfind("0X", 0) == 0)) s = s.substr(2);
    if (s.empty() || s.size() > 6) return fallback;
    uint32_t c = 0;
    for (char ch : s) {
        c <<= 4;
        if (ch >= '0' && ch <= '9') c |= ch - '0';
        else if (ch >= 'a' && ch <= 'f') c |= ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') c |= ch - 'A' + 10;
        else return fallback;
    }
    return c;
}

std::string lower(std::string s) {
    // The cast matters: std::tolower is undefined for negative values, which bytes of UTF-8 text
    // can be where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Searches a lower-case copy but cuts the value out of the original, so its case survives; the
// positions agree because lowering keeps the length. attr must be given in lower case. A missing
// attribute gives an empty string.
std::string attribute(const std::string& tag, const std::string& attr) {
    const std::string lt = lower(tag);
    size_t p = lt.find(attr + "=");
    if (p == std::string::npos) return {};
    p += attr.size() + 1;
    if (p >= tag.size()) return {};
    const char q = tag[p];
    if (q == '\'' || q == '"') {
        const size_t e = tag.find(q, p + 1);
        // Without a closing quote the value runs to the end of the tag.
        return tag.substr(p + 1, e == std::string::npos ? std::string::npos : e - p - 1);
    }
    size_t e = p;
    while (e < tag.size() && tag[e] != ' ' && tag[e] != '>') ++e;
    return tag.substr(p, e - p);
}

// Appends one decoded character and moves i past what was read; i must be inside the input.
// Decoded output is not scanned again, so "&amp;lt;" becomes the text "&lt;".
void appendEntityDecoded(std::string& out, const std::string& in, size_t& i) {
    static const std::pair<const char*, char> ents[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&nbsp;", ' '}};
    for (const auto& [e, c] : ents) {
        const size_t n = std::char_traits<char>::length(e);
        if (in.compare(i, n, e) == 0) {
            out += c;
            i += n;
            return;
        }
    }
    // An unknown entity is not swallowed: the "&" is taken literally and the caller goes on with
    // the characters after it.
    out += in[i++];
}

}  // namespace

void registerFont(const std::string& name, const std::string& path) {
    fontNames()[name] = path;
}

// Tries the registered name first, then the name itself as a file path, then the fallback. font()
// asks on each call, so a later registration counts from the next lookup.
std::string resolveFont(const std::string& name) {
    auto it = fontNames().find(name);
    if (it != fontNames().end() && readable(it->second)) return it->second;
    if (readable(name)) return name;
    return kFallbackFontPath;
}

TextField::TextField() : version_(detail::nextUid()) {}
TextField::~TextField() = default;

// Builds the lines, the plain text and the matching HTML in one pass, in the default format.
// "a\r\nb" gives two lines, the text "a\nb" and the HTML "a<br>b".
void TextField::setText(const std::string& plain) {
    text_.clear();
    html_.clear();
    applied_ = defaultTextFormat;
    // There is always at least one line, even for empty text; flush relies on it when it calls
    // back().
    lines_.assign(1, Line{});
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) lines_.back().runs.push_back({cur, applied_.color & 0xFFFFFF, applied_.bold});
        cur.clear();
    };
    for (size_t i = 0; i < plain.size(); ++i) {
        const char c = plain[i];
        if (c == '\r' || c == '\n') {
            // Skips the second half of a CR LF pair, which would otherwise make an extra empty
            // line.
            if (c == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n') ++i;
            flush();
            lines_.push_back(Line{});
            text_ += '\n';
            html_ += "<br>";
            continue;
        }
        cur += c;
        text_ += c;
        if (c == '<') html_ += "&lt;";
        else if (c == '>') html_ += "&gt;";
        else if (c == '&') html_ += "&amp;";
        else html_ += c;
    }
    flush();
    relayout();
}

// Lets setText parse the new piece alone, then joins its first line to the last old one: "ab\ncd"
// plus "ef\ngh" gives "ab", "cdef", "gh". The new runs carry the default format, while applied_
// goes back to what it was.
void TextField::appendText(const std::string& plain) {
    // keeps the runs already there
    std::vector<Line> keep = lines_;
    const std::string oldText = text_, oldHtml = html_;
    TextFormat fmt = applied_;
    setText(plain);
    if (!keep.empty() && !lines_.empty()) {
        for (auto& r : lines_.front().runs) keep.back().runs.push_back(r);
        for (size_t i = 1; i < lines_.size(); ++i) keep.push_back(lines_[i]);
        lines_ = std::move(keep);
    }
    applied_ = fmt;
    text_ = oldText + text_;
    html_ = oldHtml + html_;
    // setText has already fitted the box to the new piece alone; this fits it to the joined text.
    // The shifts of x in the two steps add up to the one from the old width to the final width.
    relayout();
}

// Handles br, b, font colour and closing p tags; other tags are dropped and the text between them
// is kept. Each change of style first flushes the collected text, so a run has one colour and one
// weight.
void TextField::setHtmlText(const std::string& html) {
    applied_ = defaultTextFormat;
    html_ = html;
    text_.clear();
    lines_.assign(1, Line{});
    // A stack of colours whose bottom entry, the default colour, is never popped, so colors.back()
    // is valid even after surplus closing tags.
    std::vector<uint32_t> colors{applied_.color & 0xFFFFFF};
    int bold = applied_.bold ? 1 : 0;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) lines_.back().runs.push_back({cur, colors.back(), bold > 0});
        cur.clear();
    };
    size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            const size_t e = html.find('>', i);
            // A "<" without a ">" ends the parsing: what follows is left out of the text, and the
            // flush after the loop still keeps what came before.
            if (e == std::string::npos) break;
            const std::string tag = html.substr(i + 1, e - i - 1);
            // A closing tag starts with "/", so the name cut here is empty and the branch below
            // takes the whole tag instead.
            std::string nameTag = lower(tag.substr(0, tag.find_first_of(" /")));
            if (nameTag.empty() && tag.size() > 1 && tag[0] == '/') {
                nameTag = lower(tag);  // a closing tag: "/" and the name
            }
            i = e + 1;
            if (nameTag == "br" || lower(tag) == "br/" || lower(tag) == "br /") {
                flush();
                lines_.push_back(Line{});
                text_ += '\n';
            } else if (nameTag == "b") {
                flush();
                ++bold;
            } else if (nameTag == "/b") {
                flush();
                // Bold is a depth, so nested tags close one by one; it does not fall below 1 when
                // the default format is bold.
                bold = std::max(applied_.bold ? 1 : 0, bold - 1);
            } else if (nameTag == "font") {
                flush();
                const std::string col = attribute(tag, "color");
                // A font tag without a colour pushes the current one again, so that its closing
                // tag pops its own entry and not that of an outer font tag.
                colors.push_back(col.empty() ? colors.back() : parseColor(col, colors.back()));
            } else if (nameTag == "/font") {
                flush();
                // i is already past the tag here, so a closing p at the very end adds no empty
                // line: "<p>a</p><p>b</p>" gives two lines.
                if (colors.size() > 1) colors.pop_back();
            } else if (nameTag == "/p" && i < html.size()) {
                flush();
                lines_.push_back(Line{});
                text_ += '\n';
            }
            continue;
        }
        // Line breaks in the HTML source are skipped; only tags start new lines.
        if (c == '\n' || c == '\r') {
            ++i;
            continue;
        }
        std::string decoded;
        if (c == '&') appendEntityDecoded(decoded, html, i);
        else decoded = html[i++];
        cur += decoded;
        text_ += decoded;
    }
    flush();
    relayout();
}

// Restyles the runs already there, overriding colours and weights that came from HTML.
// defaultTextFormat stays, so the next setText or setHtmlText goes back to it.
void TextField::setTextFormat(const TextFormat& fmt) {
    applied_ = fmt;
    for (auto& l : lines_)
        for (auto& r : l.runs) {
            r.color = fmt.color & 0xFFFFFF;
            r.bold = fmt.bold;
        }
    relayout();
}

// Unlike setTextFormat this changes the default too, so later texts keep the colour. Widths do not
// depend on colour, so only the version changes and the measurements stay valid.
void TextField::setTextColor(uint32_t rgb) {
    defaultTextFormat.color = rgb;
    applied_.color = rgb;
    for (auto& l : lines_)
        for (auto& r : l.runs) r.color = rgb & 0xFFFFFF;
    version_ = detail::nextUid();
}

void TextField::setAutoSize(const std::string& mode) {
    autoSize_ = mode;
    applyAutoSize();
}

// To be called after a change of lines or format. The measurements must be marked stale before
// applyAutoSize, which measures again when it needs them.
void TextField::relayout() {
    version_ = detail::nextUid();
    measured_ = false;
    applyAutoSize();
}

// Fills the cached line sizes at scale 1, and does nothing until relayout marks them stale. Height
// and ascent come from the field's own format, so an empty line has its height too; widths add up
// run by run.
void TextField::measure() const {
    if (measured_) return;
    measured_ = true;
    lineW_.assign(lines_.size(), 0);
    lineH_.assign(lines_.size(), 0);
    lineAscent_.assign(lines_.size(), 0);
    textW_ = textH_ = 0;
    bool anyText = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        TTF_Font* plain = font(applied_.font, applied_.size, applied_.bold);
        double h = plain ? TTF_FontHeight(plain) : applied_.size;
        double asc = plain ? TTF_FontAscent(plain) : applied_.size;
        double w = 0;
        for (const Run& r : lines_[i].runs) {
            TTF_Font* f = font(applied_.font, applied_.size, r.bold);
            int rw = 0, rh = 0;
            if (f && TTF_SizeUTF8(f, r.text.c_str(), &rw, &rh) == 0) w += rw;
            anyText = true;
        }
        lineW_[i] = w;
        lineH_[i] = h;
        lineAscent_[i] = asc;
        textW_ = std::max(textW_, w);
        textH_ += h;
    }
    // A field without runs reports a size of 0, but lineH_ keeps its values, from which
    // applyAutoSize takes the height of an empty field.
    if (!anyText) textW_ = textH_ = 0;
}

double TextField::textWidth() const {
    measure();
    return textW_;
}

double TextField::textHeight() const {
    measure();
    return textH_;
}

void TextField::applyAutoSize() {
    if (autoSize_ == "none" || autoSize_.empty()) return;
    measure();
    // The 4 is a margin of 2 on each side, the same 2 from which rasterize starts its lines.
    const double newW = textW_ + 4;
    double lineHeight = lineH_.empty() ? applied_.size : lineH_[0];
    const double newH = (textH_ > 0 ? textH_ : lineHeight) + 4;
    const double dw = newW - fieldW_;
    if (!wordWrap) {
        // Keeps the middle of the box in place: going from 100 to 60 wide, dw is -40 and x grows
        // by 20 times scaleX. For "right" it grows by the full 40, which holds the right edge.
        if (autoSize_ == "center") x -= dw / 2 * scaleX;
        else if (autoSize_ == "right") x -= dw * scaleX;
        fieldW_ = newW;
    }
    fieldH_ = newH;
}

void TextField::setWidth(double w) {
    // The width is given as seen after scaling: 200 at a scaleX of 2 is stored as 100. A scale of
    // 0 stores it undivided.
    fieldW_ = scaleX != 0 ? w / scaleX : w;
    version_ = detail::nextUid();
}

void TextField::setHeight(double h) {
    fieldH_ = scaleY != 0 ? h / scaleY : h;
    version_ = detail::nextUid();
}

// Draws into a fresh, transparent ARGB buffer of the scaled field size. Glyphs are rendered with a
// font of the scaled size rather than stretched, while line positions are the scale 1 measurements
// times the scale.
void TextField::rasterize(double scale, std::vector<uint32_t>& out, int& w, int& h) const {
    measure();
    // The small subtraction absorbs floating-point noise: 100 * 1.1 comes out slightly above 110
    // and would otherwise round up to 111.
    w = std::max(0, static_cast<int>(std::ceil(fieldW_ * scale - 1e-9)));
    h = std::max(0, static_cast<int>(std::ceil(fieldH_ * scale - 1e-9)));
    out.assign(static_cast<size_t>(w) * h, 0);
    if (w == 0 || h == 0) return;
    double y = 2 * scale;
    for (size_t li = 0; li < lines_.size(); ++li) {
        const double lw = lineW_[li];
        double lx = 2;
        if (applied_.align == "center") lx = (fieldW_ - lw) / 2;
        else if (applied_.align == "right") lx = fieldW_ - 2 - lw;
        double xs = lx * scale;
        for (const Run& r : lines_[li].runs) {
            TTF_Font* f = font(applied_.font, applied_.size * scale, r.bold);
            if (!f || r.text.empty()) continue;
            SDL_Color col{static_cast<Uint8>((r.color >> 16) & 0xFF), static_cast<Uint8>((r.color >> 8) & 0xFF),
                          static_cast<Uint8>(r.color & 0xFF), 255};
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, r.text.c_str(), col);
            if (!s) continue;
            SDL_Surface* conv = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                    ? s
                                    : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            if (conv) {
                SDL_LockSurface(conv);
                const int ox = static_cast<int>(std::lround(xs)), oy = static_cast<int>(std::lround(y));
                for (int py = 0; py < conv->h; ++py) {
                    const int ty = oy + py;
                    if (ty < 0 || ty >= h) continue;
                    // Rows are stepped by pitch in bytes, since a surface row may be padded beyond
                    // its width.
                    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) +
                                                                        static_cast<size_t>(py) * conv->pitch);
                    for (int px = 0; px < conv->w; ++px) {
                        const int tx = ox + px;
                        if (tx < 0 || tx >= w) continue;
                        const uint32_t sp = row[px], sa = sp >> 24;
                        if (sa == 0) continue;
                        uint32_t& dp = out[static_cast<size_t>(ty) * w + tx];
                        const uint32_t da = dp >> 24;
                        // An opaque source pixel or a still empty target needs no blending, and
                        // copying keeps the colour exact.
                        if (sa == 255 || da == 0) {
                            dp = sp;
                            continue;
                        }
                        // Source over target with colours not multiplied by alpha: sa 128 on da
                        // 255 gives oa 255, and a channel of 255 over 0 becomes 255 * 128 / 255 =
                        // 128.
                        const uint32_t oa = sa + da * (255 - sa) / 255;
                        auto ch = [&](int sh) {
                            const uint32_t sc = (sp >> sh) & 0xFF, dc = (dp >> sh) & 0xFF;
                            return ((sc * sa + dc * da * (255 - sa) / 255) / std::max(1u, oa)) & 0xFF;
                        };
                        dp = (oa << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
                    }
                }
                SDL_UnlockSurface(conv);
                int rw = 0, rh = 0;
                TTF_SizeUTF8(f, r.text.c_str(), &rw, &rh);
                xs += rw;
                if (conv != s) SDL_FreeSurface(conv);
            }
            SDL_FreeSurface(s);
        }
        y += lineH_[li] * scale;
    }
}

// True where the text has ink, not just inside the box; p is in the field's own unscaled units.
// The comparisons are negated so that a NaN coordinate is refused as well.
bool TextField::hitTestContent(Point p) const {
    if (!(p.x >= 0) || !(p.y >= 0) || p.x >= fieldW_ || p.y >= fieldH_) return false;
    // The picture at scale 1 is kept between calls and drawn again only when the version has moved
    // on or the measurements are stale.
    if (hitVersion_ != version_ || measured_ == false) {
        rasterize(1, hitPixels_, hitW_, hitH_);
        hitVersion_ = version_;
    }
    const int px = static_cast<int>(std::floor(p.x)), py = static_cast<int>(std::floor(p.y));
    if (px >= hitW_ || py >= hitH_) return false;
    return (hitPixels_[static_cast<size_t>(py) * hitW_ + px] >> 24) != 0;
}

}  // namespace host
