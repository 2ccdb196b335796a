// corvilane-sfxgen RECIPE.txt OUT.wav: renders one sound recipe into a WAV file.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "synth.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: corvilane-sfxgen RECIPE.txt OUT.wav\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << argv[1] << ": cannot read\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        auto recipe = sfxgen::parseRecipe(text.str());
        auto wav = sfxgen::encodeWav(sfxgen::render(recipe));
        // Write beside the target and rename, so that a failed run never leaves half a file.
        std::string tmp = std::string(argv[2]) + ".tmp";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
            if (!out) {
                std::cerr << tmp << ": cannot write\n";
                return 1;
            }
        }
        if (std::rename(tmp.c_str(), argv[2]) != 0) {
            std::cerr << argv[2] << ": cannot rename into place\n";
            return 1;
        }
    } catch (const sfxgen::RecipeError& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
