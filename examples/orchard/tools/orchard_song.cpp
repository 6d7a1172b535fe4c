// The orchard's song: a bouncy country tune. Every tune line keeps to the
// major pentatonic of its chord (q w e t y i), and every chord is major, so
// whatever the sequencer combines stays in tune. Drums keep their written
// speed, the bass sometimes halves, the melody picks one of three speeds and
// the accompaniment always plays at quarter speed.
#include "orchard_assets.h"

namespace orchard_assets {

std::string MakeSong() {
    const char* lines[] = {
        "; Orchard Catch - a bouncy tune for a sunny afternoon under the trees",
        "; Chords: q home, r the fourth, t the fifth.",
        "",
        "[DRUMS]",
        "; 1 kick, 2 snare, 3 closed hat, 4 open hat, 5 clap, 6 low tom, 7 high tom, 8 woodblock.",
        "Stretch = FALSE",
        "\"1030203010302030\"",
        "\"1080208010802080\"",
        "\"1000200310002000\"",
        "\"3333333333333334\"",
        "\"0000500000005050\"",
        "\"8080808080808080\"",
        "\"10302030103020301030203010306767\"",
        "",
        "[CHORDS]",
        "\"qrtq\"",
        "\"qqrt\"",
        "\"rqtq\"",
        "\"qtrt\"",
        "",
        "[Bass]",
        "Stretch = Random",
        "\"q   t   q   t   \"",
        "\"q q t   q q t   \"",
        "\"q   e   t   e   \"",
        "\"qq  t   qq  t t \"",
        "",
        "[MELODY]",
        "Stretch = Random+",
        "\"e e t   y t e   \"",
        "\"i   y t e   w q \"",
        "\"t y i y t   e   \"",
        "\"q w e   t   e w \"",
        "\"y y t t e e w   q   w   e   t   \"",
        "",
        "[ACCOMPANY]",
        "Stretch = double",
        "\"qetq\"",
        "\"qtet\"",
        "\"eqet\"",
    };
    std::string text;
    for (const char* line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace orchard_assets
