// A small sound synthesizer driven by text recipes.
//
// A recipe is a list of lines; '#' at the start of a line or after a blank starts a comment. Global lines:
//   len SECONDS         length of the sound (default: the end of the last event plus its tails)
//   loop                the sound is a seamless loop of exactly `len` seconds: everything that
//                       rings past the end (releases, echoes) wraps around onto the start
//   peak FRACTION       the peak is normalised to this fraction of full scale (default 0.89)
//   echo DELAY FB MIX   a feedback echo: delay in seconds, feedback 0..1, wet level
//   bpm BEATS           makes `b` a unit: "step=0.5b" is half a beat
// Event lines (key=value pairs; times in seconds, or beats with a `b` suffix):
//   tone  t= d= f= [f2=] [w=] [a=] [att= dec= sus= rel=] [vib= vd=] [lp=] [duty=] [mr= mi=]
//   noise t= d= [a=] [lp= lp2=] [hp=] [att= dec= sus= rel=] [crackle=]
//   seq   t= step= [d=] [rep=] [w=] ... : TOKENS
// Frequencies are Hz or note names (A4 = 440, C4, F#3, Bb5). Waves: sine, tri, square, saw,
// pluck (plucked string), bell (two-operator FM: mr ratio, mi index), organ (sine with two
// harmonics), noise (for drums in a seq). A seq plays one token per step: a note, a chord (C4+E4+G4), '.' a rest or '-'
// holding the previous token one more step (a noise seq takes any word, such as 'x', as a hit); `d` is the gate as a fraction of the held length
// (default 0.9); `tr` transposes by semitones.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace sfxgen {

inline constexpr int kSampleRate = 22050;

struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Tri, Square, Saw, Pluck, Bell, Organ, Noise };

struct Envelope {
    double attack = 0.005, decay = 0.0, sustain = 1.0, release = 0.03;
};

// One sounding voice: a tone or a burst of noise.
struct Voice {
    Wave wave = Wave::Sine;
    double start = 0, gate = 0.1;          // seconds
    double freq = 440, freqEnd = 0;         // freqEnd 0: no sweep
    double amp = 1;
    Envelope env;
    double vibRate = 0, vibDepth = 0;       // Hz, semitones
    double lowpass = 0, lowpassEnd = 0;     // Hz, 0: off
    double highpass = 0;                    // Hz, 0: off
    double duty = 0.5;
    double modRatio = 2, modIndex = 2;      // bell
    double crackle = 0;                     // noise: share of sparse clicks
    unsigned seed = 1;
    double end() const { return start + gate + env.release; }
};

struct Recipe {
    double length = 0;      // 0: automatic
    bool loop = false;
    double peak = 0.89;
    double echoDelay = 0, echoFeedback = 0, echoMix = 0;
    std::vector<Voice> voices;
};

// Parses a recipe; throws RecipeError with the line number on a fault.
Recipe parseRecipe(const std::string& text);

// Note name or number to Hz; throws RecipeError on a bad name.
double parseFrequency(const std::string& token);

// Renders a recipe to samples in [-1, 1] at kSampleRate.
std::vector<float> render(const Recipe& recipe);

// 16-bit mono PCM WAV.
std::vector<std::uint8_t> encodeWav(const std::vector<float>& samples);

}  // namespace sfxgen
