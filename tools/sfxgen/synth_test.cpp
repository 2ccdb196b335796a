#include "synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace sfxgen;

TEST(SfxgenFrequency, NoteNamesAndNumbers) {
    struct Case { const char* text; double hz; } cases[] = {
        {"A4", 440.0}, {"A3", 220.0}, {"C4", 261.6256}, {"F#3", 184.9972}, {"Bb5", 932.3275}, {"123.5", 123.5},
    };
    for (const auto& c : cases) EXPECT_NEAR(parseFrequency(c.text), c.hz, 1e-3) << c.text;
    for (const char* bad : {"", "H4", "C", "C10", "A4x", "-3", "0"}) EXPECT_THROW(parseFrequency(bad), RecipeError) << bad;
}

TEST(SfxgenRecipe, FaultsNameTheirLine) {
    struct Case { const char* text; const char* where; } cases[] = {
        {"tone t=0 d=0.1 f=A4\nwobble 3\n", "line 2"},
        {"tone t=0 d=0.1 f=A4 q=1\n", "line 1"},
        {"seq t=0 : C4 E4\n", "line 1"},                    // no step
        {"# a comment\nseq t=0 step=1b : C4\n", "line 2"},  // beats before bpm
        {"tone t=0 d=0 f=A4\n", "line 1"},
        {"echo 0.2 1.5 0.3\ntone t=0 d=0.1 f=A4\n", "line 1"},
        {"tone t=0 d=0.1 f=A4 : C4\n", "line 1"},
    };
    for (const auto& c : cases) {
        try {
            parseRecipe(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const RecipeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(parseRecipe("loop\ntone t=0 d=0.1 f=A4\n"), RecipeError);  // a loop needs its length
    EXPECT_THROW(parseRecipe("len 1\n"), RecipeError);                       // silence
}

TEST(SfxgenRecipe, SequenceHoldsRestsChordsAndRepeats) {
    auto r = parseRecipe("bpm 120\nseq t=1 step=1b d=0.5 rep=2 : C4 - . E4+G4\n");
    // Per repeat: C4 held two steps, a rest, then a two-note chord.
    ASSERT_EQ(r.voices.size(), 6u);
    EXPECT_DOUBLE_EQ(r.voices[0].start, 1.0);
    EXPECT_DOUBLE_EQ(r.voices[0].gate, 0.5);  // two steps of 0.5 s at half gate
    EXPECT_DOUBLE_EQ(r.voices[1].start, 2.5);
    EXPECT_DOUBLE_EQ(r.voices[2].start, 2.5);
    EXPECT_NEAR(r.voices[2].freq, 391.995, 1e-3);
    EXPECT_DOUBLE_EQ(r.voices[3].start, 3.0);  // the second repeat starts four steps later

    // A sharp is part of a note; a '#' after a blank starts a comment.
    auto sharp = parseRecipe("seq t=0 step=0.1 : F#4 C#5 # G4\n");
    ASSERT_EQ(sharp.voices.size(), 2u);
    EXPECT_NEAR(sharp.voices[1].freq, 554.365, 1e-3);
}

TEST(SfxgenRender, LoopWrapsItsTailAndKeepsItsLength) {
    auto r = parseRecipe("len 1\nloop\ntone t=0.8 d=0.3 f=A4 rel=0.2\n");
    auto s = render(r);
    ASSERT_EQ(s.size(), static_cast<std::size_t>(kSampleRate));
    // The note rings past the end, so the loop's start carries its tail...
    float head = 0;
    for (int i = 0; i < kSampleRate / 10; ++i) head = std::max(head, std::fabs(s[i]));
    EXPECT_GT(head, 0.3f);
    // ...and the join from the last sample to the first is as smooth as any other step.
    EXPECT_LT(std::fabs(s.front() - s.back()), 0.2f);
    // Between the tail's end and the note's start it is silent.
    EXPECT_EQ(s[kSampleRate / 2], 0.0f);
}

TEST(SfxgenRender, EchoedLoopIsPeriodic) {
    auto r = parseRecipe("len 0.5\nloop\necho 0.15 0.5 0.6\ntone t=0.4 d=0.05 f=A5\n");
    auto s = render(r);
    ASSERT_EQ(s.size(), static_cast<std::size_t>(kSampleRate / 2));
    // Echoes land 0.15 s apart all the way round, wrapping past the end: (0.4 + 0.15) mod 0.5 = 0.05.
    float echoAt005 = 0;
    for (int i = kSampleRate * 5 / 100; i < kSampleRate * 9 / 100; ++i) echoAt005 = std::max(echoAt005, std::fabs(s[i]));
    EXPECT_GT(echoAt005, 0.1f);
}

TEST(SfxgenRender, PeakIsNormalisedAndWavIsWellFormed) {
    auto r = parseRecipe("peak 0.5\nnoise t=0 d=0.2 a=3 lp=2000\ntone t=0.1 d=0.1 f=300 f2=600 w=square\n");
    auto s = render(r);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.5f, 1e-4);
    EXPECT_EQ(s.back(), 0.0f);  // faded at the end

    auto wav = encodeWav(s);
    ASSERT_EQ(wav.size(), 44 + 2 * s.size());
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    auto u32 = [&](std::size_t at) { return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | static_cast<unsigned>(wav[at + 3]) << 24; };
    EXPECT_EQ(u32(4), wav.size() - 8);
    EXPECT_EQ(u32(24), static_cast<unsigned>(kSampleRate));
    EXPECT_EQ(u32(40), 2 * s.size());
}
