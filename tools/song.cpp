// The song file: building blocks the sequencer recombines section by section.
// Every character of a pattern is one step of a 64-step bar; at the default
// beat a step is a sixteenth note at 120 beats a minute, so sixteen steps
// make one measure and each chord lasts one measure.
//
// Every tune line is written relative to the chord: the sequencer multiplies
// each note by the chord's factor. The lines keep to the major pentatonic of
// their chord (q w e t y and i, the octave), and the chords are all major, so
// any line fits under any chord and every combination the sequencer draws is
// in tune. The sections show every stretch rule: drums as written, bass
// sometimes at half speed, the melody at one of three speeds, the
// accompaniment always at quarter speed; chords keep the default.
#include "sounds.h"

namespace gen {

std::string MakeSong() {
    const char* lines[] = {
        "; One Heron Wren - a calm night theme for the heron's long dive",
        "; Chords: q home, r the fourth, t the fifth, 7 the flat seventh.",
        "",
        "[DRUMS]",
        "; 1 kick, 2 snare, 3 closed hat, 4 open hat, 5 clap, 6 low tom, 7 high tom, 8 woodblock.",
        "; Both drum tracks draw from these lines, so each one also works as a layer.",
        "Stretch = FALSE",
        "\"1030203010302030\"",
        "\"1000200010102000\"",
        "\"1030203010302034\"",
        "\"3033303330333043\"",
        "\"0000500000005000\"",
        "\"8008008000808000\"",
        "\"1003002010030020\"",
        "\"10302030103020301030203010306776\"",
        "",
        "[CHORDS]",
        "; no stretch line here: a chord always lasts a quarter bar",
        "\"qqrt\"",
        "\"qrqt\"",
        "\"q7rq\"",
        "\"qrtr\"",
        "\"qqrrtt7q\"",
        "\"rtqq\"",
        "",
        "[Bass]",
        "Stretch = Random",
        "\"q   q   t   q   \"",
        "\"q  q  q q   t   \"",
        "\"q q   t   q   e \"",
        "\"q       q   e t \"",
        "\"qq  q   t t q   \"",
        "",
        "[MELODY]",
        "STRETCH=RANDOM+",
        "\"e   t   y t e   \"",
        "\"i   y   t   e w \"",
        "\"t t y   i   y t \"",
        "\"q   e   t   y   \"",
        "\"y   t   e   w   q       t   e   \"",
        "\"i y t e t y i   \"",
        "",
        "[ACCOMPANY]",
        "; each step lasts four here: quarter notes, one measure a line",
        "stretch = double",
        "\"qeti\"",
        "\"qete\"",
        "\"q t \"",
        "\"eqte\"",
        "\"tiet\"",
    };
    std::string text;
    for (const char* line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace gen
