// refract-synth click|refuse|build|demolish|music OUT.wav: writes one of the game's synthesised sounds.
#include <cstdio>
#include <string>

#include "Synth.h"

// Renders the sound named by the first argument and writes it to the path in the second. Exit
// status 2 means a bad command line, 1 a failed write.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: refract-synth click|refuse|build|demolish|music OUT.wav\n");
        return 2;
    }
    // As a std::string, the == tests below compare text; on raw char pointers they would compare
    // addresses.
    const std::string kind = argv[1];
    synth::Samples samples;
    if (kind == "click") {
        samples = synth::RenderClick();
    } else if (kind == "refuse") {
        samples = synth::RenderRefuse();
    } else if (kind == "build") {
        samples = synth::RenderBuild();
    } else if (kind == "demolish") {
        samples = synth::RenderDemolish();
    } else if (kind == "music") {
        samples = synth::RenderMusic();
    } else {
        std::fprintf(stderr, "refract-synth: unknown sound '%s' (click, refuse, build, demolish or music)\n", kind.c_str());
        // Leaves before WriteWav, so a mistyped name never touches the output path.
        return 2;
    }
    const std::string error = synth::WriteWav(argv[2], samples);
    if (!error.empty()) {
        std::fprintf(stderr, "refract-synth: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
