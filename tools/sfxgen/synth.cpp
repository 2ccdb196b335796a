/*
 * Turns recipe text into WAV bytes in three steps that callers chain: parsing, rendering and
 * encoding. Parsing resolves beats, note names, chords and repeats, so the renderer sees only a
 * flat list of voices with absolute times in seconds. Rendering adds the voices into one mono
 * buffer, then fits the length, adds the echo and scales the peak, in that order. Faults in the
 * recipe surface as RecipeError while parsing; the renderer relies on the ranges checked there,
 * such as a positive gate. Noise comes from seeds numbered in recipe order, so the same text gives
 * the same random sequence.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace sfxgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// State carried from line to line: the current tempo and the line number that fail() puts in front
// of its messages.
struct Parser {
    double bpm = 0;
    int line = 0;

    [[noreturn]] void fail(const std::string& what) const {
        throw RecipeError("line " + std::to_string(line) + ": " + what);
    }

    // Values are converted as they are read, so a 'bpm' line affects only the lines below it and
    // the tempo may change midway. At 120 bpm "0.5b" is 0.5 * 60 / 120 = 0.25 s. The suffix is
    // accepted on whatever goes through here, not just on times.
    double number(const std::string& text) const {
        std::string s = text;
        double scale = 1;
        if (!s.empty() && s.back() == 'b') {
            if (bpm <= 0) fail("beat value '" + text + "' before any 'bpm' line");
            scale = 60.0 / bpm;
            s.pop_back();
        }
        if (s.empty()) fail("empty number");
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        // strtod stops quietly at the first odd character and also accepts "inf" and "nan", so the
        // whole word must be consumed and the result finite.
        if (end == s.c_str() || *end != '\0' || !std::isfinite(v)) fail("bad number '" + text + "'");
        return v * scale;
    }

    // parseFrequency knows nothing of lines; its error is caught and thrown again through fail()
    // to gain the line number.
    double frequency(const std::string& text) const {
        try {
            return parseFrequency(text);
        } catch (const RecipeError& e) {
            fail(e.what());
        }
    }

    static Wave wave(const std::string& name, const Parser& p) {
        static const std::map<std::string, Wave> waves = {
            {"sine", Wave::Sine}, {"tri", Wave::Tri},   {"square", Wave::Square}, {"saw", Wave::Saw},
            {"pluck", Wave::Pluck}, {"bell", Wave::Bell}, {"organ", Wave::Organ}, {"noise", Wave::Noise},
        };
        auto it = waves.find(name);
        if (it == waves.end()) p.fail("unknown wave '" + name + "'");
        return it->second;
    }

    // Applies one key=value to a voice; returns false for keys that are not voice keys.
    bool apply(Voice& v, const std::string& key, const std::string& value) const {
        if (key == "t") v.start = number(value);
        else if (key == "d") v.gate = number(value);
        else if (key == "f") v.freq = frequency(value);
        else if (key == "f2") v.freqEnd = frequency(value);
        else if (key == "w") v.wave = wave(value, *this);
        else if (key == "a") v.amp = number(value);
        else if (key == "att") v.env.attack = number(value);
        else if (key == "dec") v.env.decay = number(value);
        else if (key == "sus") v.env.sustain = number(value);
        else if (key == "rel") v.env.release = number(value);
        else if (key == "vib") v.vibRate = number(value);
        else if (key == "vd") v.vibDepth = number(value);
        else if (key == "lp") v.lowpass = number(value);
        else if (key == "lp2") v.lowpassEnd = number(value);
        else if (key == "hp") v.highpass = number(value);
        else if (key == "duty") v.duty = number(value);
        else if (key == "mr") v.modRatio = number(value);
        else if (key == "mi") v.modIndex = number(value);
        else if (key == "crackle") v.crackle = number(value);
        else return false;
        return true;
    }

    // Runs once the voice is complete, since keys may come in any order. A negative start would
    // index before the buffer, and a zero gate would divide by zero in the sweeps. An end
    // frequency of 0 passes because it means no sweep. The pluck limit of 5512.5 Hz keeps at least
    // four samples in the string.
    void check(const Voice& v) const {
        if (v.start < 0) fail("negative start time");
        if (v.gate <= 0) fail("duration must be positive");
        if (v.env.attack < 0 || v.env.decay < 0 || v.env.release < 0) fail("negative envelope time");
        if (v.freq <= 0 || v.freqEnd < 0) fail("frequency must be positive");
        if (v.wave == Wave::Pluck && v.freq > kSampleRate / 4.0) fail("pluck frequency too high");
    }
};

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Small deterministic noise source, so that every build writes the same files.
struct Rng {
    std::uint32_t state;
    explicit Rng(unsigned seed) : state(seed * 2654435761u + 12345u) {}
    double next() {  // [-1, 1)
        // Unsigned wraparound is part of the generator. The low 8 bits are dropped, and the
        // remaining 24, divided by 2^23, cover 0 to just under 2 before the shift down by 1.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 8388608.0 - 1.0;
    }
};

// Level at t seconds after the start of the voice. Zero attack or decay skips its branch, so
// neither is ever a divisor. The release starts from the level actually reached at the gate, which
// avoids a jump when a note ends during its attack: with attack 0.01 and gate 0.005 that level is
// 0.5, and halfway through the release it is 0.5 * 0.5 * 0.5 = 0.125.
double envelopeAt(const Envelope& e, double gate, double t) {
    auto held = [&](double x) {
        if (x < e.attack) return e.attack > 0 ? x / e.attack : 1.0;
        x -= e.attack;
        if (x < e.decay) return 1.0 - (1.0 - e.sustain) * (x / e.decay);
        return e.sustain;
    };
    if (t < gate) return held(t);
    if (e.release <= 0) return 0.0;
    double r = (t - gate) / e.release;
    if (r >= 1) return 0.0;
    double level = held(gate);
    return level * (1.0 - r) * (1.0 - r);  // a soft, curved release
}

// Adds one voice to the shared buffer, growing it when needed and never shrinking it, so voices
// may overlap and come in any order of time.
void renderVoice(const Voice& v, std::vector<float>& out) {
    const double sr = kSampleRate;
    const long first = std::lround(v.start * sr);
    // The release sounds after the gate, so both count: gate 0.1 and release 0.1 give 4410 + 1
    // samples.
    const long count = std::lround((v.gate + v.env.release) * sr) + 1;
    if (static_cast<long>(out.size()) < first + count) out.resize(first + count, 0.0f);

    Rng rng(v.seed);
    double phase = 0, modPhase = 0;
    double lpState = 0, hpState = 0;
    std::vector<double> string;
    std::size_t pos = 0;
    if (v.wave == Wave::Pluck) {
        // The string holds one period, which sets the pitch: 440 Hz gives 50 samples. The length
        // is fixed here, so a sweep or vibrato does not bend a pluck.
        std::size_t len = std::max<std::size_t>(2, static_cast<std::size_t>(std::lround(sr / v.freq)));
        string.resize(len);
        double prev = 0;
        for (auto& s : string) {  // slightly darkened noise burst
            prev = 0.6 * rng.next() + 0.4 * prev;
            s = prev;
        }
    }
    // Sustain of the string: higher notes die faster, like a real one.
    const double pluckDecay = 0.9985 - std::min(0.004, v.freq / 400000.0);

    for (long i = 0; i < count; ++i) {
        const double t = i / sr;
        const double env = envelopeAt(v.env, v.gate, t);
        double f = v.freq;
        // The sweep is even in pitch, not in Hz: from 440 to 110 it passes 220 at half the gate.
        // The min holds the end frequency through the release.
        if (v.freqEnd > 0) f *= std::pow(v.freqEnd / v.freq, std::min(1.0, t / v.gate));
        // The depth is in semitones, so a depth of 12 swings an octave up and down.
        if (v.vibRate > 0) f *= std::pow(2.0, v.vibDepth * std::sin(2 * kPi * v.vibRate * t) / 12.0);

        double s = 0;
        // Phase counts cycles and lies in [0, 1); the triangle, square and saw formulas depend on
        // that range.
        switch (v.wave) {
            case Wave::Sine: s = std::sin(2 * kPi * phase); break;
            case Wave::Tri: s = 4.0 * std::fabs(phase - 0.5) - 1.0; break;
            case Wave::Square: s = phase < v.duty ? 0.8 : -0.8; break;
            case Wave::Saw: s = 2.0 * phase - 1.0; break;
            case Wave::Organ:
                s = (std::sin(2 * kPi * phase) + 0.45 * std::sin(4 * kPi * phase) +
                     0.2 * std::sin(6 * kPi * phase)) / 1.4;
                break;
            case Wave::Bell:
                // The modulation fades with time, to about 37% after 0.25 s, so the strike is
                // bright and the tail nears a plain sine.
                s = std::sin(2 * kPi * phase + v.modIndex * std::exp(-4.0 * t) * std::sin(2 * kPi * modPhase));
                break;
            case Wave::Pluck: {
                std::size_t next = (pos + 1) % string.size();
                s = string[pos];
                // Each sample is replaced by the damped average of itself and its neighbour.
                // Repeated once per period, this wears down the high partials first, which gives
                // the plucked sound.
                string[pos] = pluckDecay * 0.5 * (string[pos] + string[next]);
                pos = next;
                s *= 1.6;
                break;
            }
            case Wave::Noise: {
                s = rng.next();
                if (v.crackle > 0) {
                    double r = (rng.next() + 1) * 0.5;
                    // With crackle 0.5 about 1% of the samples become full clicks of random sign
                    // and the hiss between them drops to half.
                    s = r < v.crackle * 0.02 ? (rng.next() > 0 ? 1.0 : -1.0) : s * (1.0 - v.crackle);
                }
                break;
            }
        }
        // Phase is accumulated instead of computed from t, so that a changing frequency bends the
        // wave without jumps. The modulator wraps on its own because its ratio need not be whole.
        phase += f / sr;
        phase -= std::floor(phase);
        modPhase += f * v.modRatio / sr;
        modPhase -= std::floor(modPhase);

        if (v.lowpass > 0) {
            double fc = v.lowpass;
            if (v.lowpassEnd > 0) fc *= std::pow(v.lowpassEnd / v.lowpass, std::min(1.0, t / v.gate));
            // One-pole low-pass: the state moves by the share alpha towards the input, about 0.25
            // per sample at 1000 Hz. The cutoff is capped at 0.45 of the sample rate, 9922.5 Hz.
            double alpha = 1.0 - std::exp(-2 * kPi * std::min(fc, sr * 0.45) / sr);
            lpState += alpha * (s - lpState);
            s = lpState;
        }
        if (v.highpass > 0) {
            double alpha = 1.0 - std::exp(-2 * kPi * v.highpass / sr);
            // The high-pass tracks the slow part of the signal and subtracts it. It runs on the
            // low-passed signal, so using both leaves a band.
            hpState += alpha * (s - hpState);
            s -= hpState;
        }
        out[first + i] += static_cast<float>(s * env * v.amp);
    }
}

}  // namespace

// A leading digit or point means Hz, anything else must be a note. Numbers must be positive and
// take no beat suffix.
double parseFrequency(const std::string& token) {
    if (token.empty()) throw RecipeError("empty frequency");
    char c = token[0];
    if ((c >= '0' && c <= '9') || c == '.') {
        char* end = nullptr;
        double v = std::strtod(token.c_str(), &end);
        if (*end != '\0' || !(v > 0) || !std::isfinite(v)) throw RecipeError("bad frequency '" + token + "'");
        return v;
    }
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (c < 'A' || c > 'G') throw RecipeError("bad note '" + token + "'");
    int semi = semis[c - 'A'];
    std::size_t i = 1;
    if (i < token.size() && token[i] == '#') { ++semi; ++i; }
    else if (i < token.size() && token[i] == 'b') { --semi; ++i; }
    if (i >= token.size()) throw RecipeError("note '" + token + "' has no octave");
    char* end = nullptr;
    long octave = std::strtol(token.c_str() + i, &end, 10);
    if (*end != '\0' || octave < 0 || octave > 9) throw RecipeError("bad octave in note '" + token + "'");
    // Semitones count from C, with A4 at 69: F#3 is 12 * 4 + 6 = 54, or about 185 Hz. An
    // accidental may cross the octave: Cb4 gives 59, the same as B3.
    int midi = 12 * (static_cast<int>(octave) + 1) + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Recipe parseRecipe(const std::string& text) {
    Recipe r;
    Parser p;
    std::istringstream in(text);
    std::string raw;
    // Each voice takes the next seed, so inserting a voice changes the noise of those after it.
    unsigned seed = 1;
    while (std::getline(in, raw)) {
        ++p.line;
        // '#' starts a comment at the start of a line or after a blank; inside a word it is a sharp.
        std::size_t hash = 0;
        while ((hash = raw.find('#', hash)) != std::string::npos && hash > 0 && raw[hash - 1] != ' ' && raw[hash - 1] != '\t') ++hash;
        std::string lineText = raw.substr(0, hash);
        std::string seqPart;
        // Split at the first colon: the command and its keys stand before it, the notes after it.
        if (auto colon = lineText.find(':'); colon != std::string::npos) {
            seqPart = lineText.substr(colon + 1);
            lineText = lineText.substr(0, colon);
        }
        auto words = split(lineText);
        if (words.empty()) {
            if (!split(seqPart).empty()) p.fail("notes without a 'seq'");
            continue;
        }
        const std::string& cmd = words[0];
        auto args = [&](std::size_t n) {
            if (words.size() != n + 1) p.fail("'" + cmd + "' takes " + std::to_string(n) + " value(s)");
        };
        if (cmd != "seq" && !split(seqPart).empty()) p.fail("only 'seq' takes notes after ':'");
        if (cmd == "len") { args(1); r.length = p.number(words[1]); if (r.length <= 0) p.fail("len must be positive"); }
        else if (cmd == "loop") { args(0); r.loop = true; }
        else if (cmd == "peak") { args(1); r.peak = p.number(words[1]); if (r.peak <= 0 || r.peak > 1) p.fail("peak must be in (0, 1]"); }
        else if (cmd == "bpm") { args(1); p.bpm = p.number(words[1]); if (p.bpm <= 0) p.fail("bpm must be positive"); }
        else if (cmd == "echo") {
            args(3);
            r.echoDelay = p.number(words[1]);
            r.echoFeedback = p.number(words[2]);
            r.echoMix = p.number(words[3]);
            if (r.echoDelay <= 0 || r.echoFeedback < 0 || r.echoFeedback >= 1) p.fail("echo needs delay > 0 and feedback in [0, 1)");
        } else if (cmd == "tone" || cmd == "noise" || cmd == "seq") {
            Voice v;
            if (cmd == "noise") v.wave = Wave::Noise;
            double step = 0, gateShare = 0.9, transpose = 0;
            int repeats = 1;
            for (std::size_t i = 1; i < words.size(); ++i) {
                auto eq = words[i].find('=');
                if (eq == std::string::npos) p.fail("expected key=value, got '" + words[i] + "'");
                std::string key = words[i].substr(0, eq), value = words[i].substr(eq + 1);
                // The seq keys must be tried before apply(), which would take 'd' as a gate in
                // seconds instead of a share of the step.
                if (cmd == "seq" && key == "step") step = p.number(value);
                else if (cmd == "seq" && key == "d") gateShare = p.number(value);
                else if (cmd == "seq" && key == "rep") repeats = static_cast<int>(p.number(value));
                else if (cmd == "seq" && key == "tr") transpose = p.number(value);
                else if (!p.apply(v, key, value)) p.fail("unknown key '" + key + "' for '" + cmd + "'");
            }
            if (cmd != "seq") {
                p.check(v);
                v.seed = seed++;
                r.voices.push_back(v);
                continue;
            }
            if (step <= 0) p.fail("seq needs step > 0");
            if (repeats < 1) p.fail("rep must be at least 1");
            auto tokens = split(seqPart);
            if (tokens.empty()) p.fail("seq without notes");
            // With step 0.25 the tokens "C4 - . E4" start C4 at 0 with a gate of 2 * 0.25 * 0.9 =
            // 0.45 s and E4 at 0.75 s; the second repeat starts them at 1.0 and 1.75 s.
            const double t0 = v.start;
            const double n = static_cast<double>(tokens.size());
            for (int rep = 0; rep < repeats; ++rep) {
                for (std::size_t i = 0; i < tokens.size(); ++i) {
                    const std::string& tok = tokens[i];
                    // A '-' was already counted by the note before it. One at the very start has
                    // nothing to hold and acts as a rest, since holding does not cross into the
                    // next repeat.
                    if (tok == "." || tok == "-") continue;
                    std::size_t hold = 1;
                    while (i + hold < tokens.size() && tokens[i + hold] == "-") ++hold;
                    std::string note;
                    std::istringstream chord(tok);
                    while (std::getline(chord, note, '+')) {
                        Voice nv = v;
                        nv.start = t0 + (rep * n + static_cast<double>(i)) * step;
                        nv.gate = static_cast<double>(hold) * step * gateShare;
                        nv.freq = v.wave == Wave::Noise ? v.freq : p.frequency(note) * std::pow(2.0, transpose / 12.0);
                        nv.seed = seed++;
                        // Gate and pitch are known only per note, so the check is made here and
                        // not on the template voice.
                        p.check(nv);
                        r.voices.push_back(nv);
                    }
                }
            }
        } else {
            p.fail("unknown command '" + cmd + "'");
        }
    }
    // Checked after the last line because 'loop' and 'len' may come in either order. A seq of
    // nothing but rests also ends up without voices.
    if (r.loop && r.length <= 0) throw RecipeError("a loop needs 'len'");
    if (r.voices.empty()) throw RecipeError("the recipe makes no sound");
    return r;
}

// Voices are mixed first, and everything after works on the sum. A loop gets its tails and echoes
// wrapped around; a single shot gets an echo tail and a short fade.
std::vector<float> render(const Recipe& recipe) {
    std::vector<float> buf;
    for (const auto& v : recipe.voices) renderVoice(v, buf);

    const double sr = kSampleRate;
    std::size_t period = recipe.length > 0 ? static_cast<std::size_t>(std::lround(recipe.length * sr)) : buf.size();
    // Feedback scales the first repeat too, so zero feedback would be silent and all three values
    // must be positive.
    const bool echo = recipe.echoDelay > 0 && recipe.echoFeedback > 0 && recipe.echoMix > 0;
    const std::size_t delay = echo ? std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(recipe.echoDelay * sr))) : 0;

    if (recipe.loop) {
        // Fold everything past the end back onto the start: the result repeats without a seam.
        std::vector<float> loop(period, 0.0f);
        for (std::size_t i = 0; i < buf.size(); ++i) loop[i % period] += buf[i];
        if (echo) {
            // Run the feedback line around the circle until it has settled into its periodic state.
            std::vector<double> wet(period, 0.0);
            // Repeats needed to fall to 1e-5, converted into trips around the loop, plus one.
            // Feedback 0.5 needs 16.6 repeats; with a delay of 0.25 s in a 1 s loop that is 4.15
            // trips, so 5 + 1 = 6 passes.
            double passes = std::ceil(std::log(1e-5) / std::log(recipe.echoFeedback) * delay / period) + 1;
            for (int pass = 0; pass < static_cast<int>(passes); ++pass)
                for (std::size_t n = 0; n < period; ++n) {
                    // The period is added before subtracting because the indices are unsigned.
                    std::size_t back = (n + period - delay % period) % period;
                    wet[n] = recipe.echoFeedback * (loop[back] + wet[back]);
                }
            // Mixed in only after the last pass, as the passes read the loop as their dry input.
            for (std::size_t n = 0; n < period; ++n) loop[n] += static_cast<float>(recipe.echoMix * wet[n]);
        }
        buf.swap(loop);
    } else {
        buf.resize(period, 0.0f);  // an explicit len cuts the sound or pads it with silence
        if (echo) {
            // Room for the repeats until they fade to about a thousandth: feedback 0.5 gives 9.97,
            // cut to 9 delays.
            std::size_t tail = static_cast<std::size_t>(std::log(1e-3) / std::log(recipe.echoFeedback)) * delay;
            // The echo reads this copy because the loop below writes into buf, and reading that
            // back would feed the wet signal in twice.
            std::vector<float> dry = buf;
            buf.resize(dry.size() + tail, 0.0f);
            std::vector<double> wet(buf.size(), 0.0);
            for (std::size_t n = delay; n < buf.size(); ++n) {
                double x = n - delay < dry.size() ? dry[n - delay] : 0.0;
                wet[n] = recipe.echoFeedback * (x + wet[n - delay]);
                buf[n] += static_cast<float>(recipe.echoMix * wet[n]);
            }
        }
        // A few milliseconds of fade at the end so that a cut never clicks.
        std::size_t fade = std::min<std::size_t>(buf.size(), kSampleRate / 200);
        // 110 samples, about 5 ms, counted from the end: the last sample becomes 0. Loops skip
        // this, as a fade would break the seam.
        for (std::size_t i = 0; i < fade; ++i) buf[buf.size() - 1 - i] *= static_cast<float>(i) / fade;
    }

    float peak = 0;
    for (float s : buf) peak = std::max(peak, std::fabs(s));
    // Only relative voice levels survive this scaling, so 'a' on a lone voice does not change its
    // loudness. A silent buffer is left alone to avoid dividing by zero.
    if (peak > 0) {
        float scale = static_cast<float>(recipe.peak) / peak;
        for (float& s : buf) s *= scale;
    }
    return buf;
}

std::vector<std::uint8_t> encodeWav(const std::vector<float>& samples) {
    std::vector<std::uint8_t> out;
    out.reserve(44 + samples.size() * 2);
    // Bytes are pushed lowest first by shifting, so the output is little-endian on whatever
    // machine runs it.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { out.push_back(static_cast<std::uint8_t>(v)); out.push_back(static_cast<std::uint8_t>(v >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i])); };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header less 8 is 36, plus the
    // data.
    tag("RIFF"); u32(36 + dataBytes); tag("WAVE");
    tag("fmt "); u32(16); u16(1); u16(1); u32(kSampleRate); u32(kSampleRate * 2); u16(2); u16(16);
    tag("data"); u32(dataBytes);
    for (float s : samples) {
        // The clamp keeps the rounded value within -32767 to 32767, so the narrowing to 16 bits
        // cannot wrap a loud sample to the opposite sign.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

}  // namespace sfxgen
