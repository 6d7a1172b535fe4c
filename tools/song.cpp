// The song file: building blocks the sequencer recombines section by section.
// Every character of a pattern is one step of a 64-step bar. Each played
// section has its own stretch setting, so every stretch rule gets heard:
// drums as written, bass sometimes slowed, melody at one of three speeds,
// accompaniment always at quarter speed; the chord section keeps the default.
#include "sounds.h"

namespace gen {

std::string MakeSong() {
    const char* lines[] = {
        "; One Heron Wren - a calm night theme",
        "; Chords: q is the home key, r the fourth, t the fifth, y the sixth.",
        "",
        "[DRUMS]",
        "Stretch = FALSE",
        "\"1000300020003000\"",
        "\"1000300020003030\"",
        "\"1003003020003000\"",
        "\"10003000200030001000300020003043\"",
        "",
        "[CHORDS]",
        "; no stretch line here: chords always last a quarter bar",
        "\"qqrt\"",
        "\"qryt\"",
        "\"yrqt\"",
        "\"qtyrqtrq\"",
        "",
        "[Bass]",
        "Stretch = Random",
        "\"q   q   t   q   \"",
        "\"q q   b   q   t \"",
        "\"q       t   b   \"",
        "",
        "[MELODY]",
        "STRETCH=RANDOM+",
        "\"e t y t e w q   \"",
        "\"  i y t   e t   \"",
        "\"q e t i  y t e w\"",
        "\"t   y   i   y t \"",
        "",
        "[ACCOMPANY]",
        "stretch = double",
        "\"qet \"",
        "\"q t e t \"",
        "\"etiq\"",
        "",
        "; a second drum block adds to the first",
        "[DRUMS]",
        "\"1050308020503080\"",
        "\"6070100020006070\"",
    };
    std::string text;
    for (const char* line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace gen
