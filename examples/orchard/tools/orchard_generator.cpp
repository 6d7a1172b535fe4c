// The orchard's asset generator: writes the game folder's pictures, sounds,
// instruments and song. Same output every run.
//   orchard_generator <game folder>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "orchard_assets.h"
#include "png_writer.h"
#include "wav_writer.h"

namespace {

bool WriteImage(const std::filesystem::path& path, const gen::Canvas& image) {
    // On failure the path is printed and false returned, so main goes on writing the other files.
    if (gen::WritePng(path.string(), image.Width(), image.Height(), image.ToRgba8(true))) return true;
    std::fprintf(stderr, "orchard_generator: cannot write %s\n", path.string().c_str());
    return false;
}

bool WriteSounds(const std::filesystem::path& folder, const std::vector<orchard_assets::NamedSound>& sounds) {
    bool ok = true;
    // Every sound is attempted even after one fails; the result is false if any write failed.
    for (const auto& [name, samples] : sounds) {
        // Names may hold a music/ prefix, so that subfolder must already exist.
        if (gen::WriteWav((folder / name).string(), samples)) continue;
        std::fprintf(stderr, "orchard_generator: cannot write %s\n", (folder / name).string().c_str());
        ok = false;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orchard_generator <game folder>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = argv[1];
    std::error_code ec;
    // The error is ignored here: if the folders cannot be made, the writes below fail and report
    // it.
    fs::create_directories(folder / "music", ec);

    bool ok = WriteImage(folder / "gfx.png", orchard_assets::MakeSprites().image);
    // The write comes before && ok so it is never skipped after an earlier failure.
    ok = WriteImage(folder / "menu.png", orchard_assets::MakeMenuPieces().image) && ok;
    ok = WriteImage(folder / "badges.png", orchard_assets::MakeBadges().image) && ok;
    ok = WriteImage(folder / "logo.png", orchard_assets::MakeLogo()) && ok;
    ok = WriteSounds(folder, orchard_assets::MakeEffects()) && ok;
    ok = WriteSounds(folder, orchard_assets::MakeInstruments()) && ok;
    std::ofstream song(folder / "music" / "orchard.ini", std::ios::binary | std::ios::trunc);
    song << orchard_assets::MakeSong();
    // Exit 0 only when every file and the song stream succeeded, 1 otherwise; 2 is kept for wrong
    // usage.
    return ok && song ? 0 : 1;
}
