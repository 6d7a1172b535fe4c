// The asset generator: writes the game's complete data folder (art, sound,
// music) and a review sheet of every sprite cell. Same output every run.
// With an icon folder it also writes the desktop's application icon there,
// one <size>.png per size.
//   asset_generator <data folder> <review sheet png> [<icon folder>]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "art.h"
#include "png_writer.h"
#include "sounds.h"
#include "wav_writer.h"

namespace {

// Set by any failed write; main returns 1 if it is false, and writing carries on after a failure.
bool g_ok = true;

void WriteImage(const std::filesystem::path& path, const gen::Canvas& image, bool masked) {
    if (!gen::WritePng(path.string(), image.Width(), image.Height(), image.ToRgba8(masked))) {
        std::fprintf(stderr, "asset_generator: cannot write %s\n", path.string().c_str());
        g_ok = false;
    }
}

void WriteSounds(const std::filesystem::path& root, const std::vector<gen::NamedSound>& sounds) {
    // Each sound's name is taken as a path relative to the data folder.
    for (const auto& [name, samples] : sounds) {
        const auto path = root / name;
        if (!gen::WriteWav(path.string(), samples)) {
            std::fprintf(stderr, "asset_generator: cannot write %s\n", path.string().c_str());
            g_ok = false;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: asset_generator <data folder> <review sheet png> [<icon folder>]\n");
        // Exit code 2 for a wrong argument count, before anything is written.
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path root = argv[1];
    // Directory creation errors land in ec and are not checked; a missing folder shows up later as
    // a failed write.
    std::error_code ec;
    fs::create_directories(root / "Common", ec);
    fs::create_directories(root / "290" / "music", ec);

    // Every sheet and logo is built before any file is written; gfx is kept because the app icons
    // are made from it as well.
    const gen::Sheet gfx = gen::MakeGameSheet();
    const gen::Sheet menu = gen::MakeMenuSheet();
    const gen::Sheet badges = gen::MakeBadgeSheet();
    const gen::Sheet icons = gen::MakeIconSheet();
    const gen::Canvas gameLogo = gen::MakeGameLogo();
    const gen::Canvas frameworkLogo = gen::MakeFrameworkLogo();
    const gen::Canvas communityLogo = gen::MakeCommunityLogo();

    WriteImage(root / "290" / "gfx.png", gfx.image, gfx.masked);
    WriteImage(root / "290" / "menu.png", menu.image, menu.masked);
    WriteImage(root / "290" / "badges.png", badges.image, badges.masked);
    // The three logos are written masked, so faint edges and pure black follow the loader's
    // transparency rule.
    WriteImage(root / "290" / "logo.png", gameLogo, true);
    WriteImage(root / "Common" / "icons.png", icons.image, icons.masked);
    WriteImage(root / "Common" / "logo.png", frameworkLogo, true);
    WriteImage(root / "Common" / "Tinkerden.png", communityLogo, true);

    WriteSounds(root, gen::MakeSoundEffects());
    WriteSounds(root, gen::MakeMusicSamples());
    // trunc replaces any earlier song, and the stream state is checked once, after writing.
    std::ofstream song(root / gen::kSongPath, std::ios::binary | std::ios::trunc);
    song << gen::MakeSong();
    if (!song) g_ok = false;

    // The logos join the review as one-cell sheets.
    const gen::Sheet logoSheets[] = {
        {"logo", gameLogo, gameLogo.Width(), gameLogo.Height(), 1, true},
        {"framework", frameworkLogo, frameworkLogo.Width(), frameworkLogo.Height(), 1, true},
        {"tinkerden", communityLogo, communityLogo.Width(), communityLogo.Height(), 1, true},
    };
    const gen::Canvas review = gen::MakeReviewSheet(
        {&gfx, &menu, &icons, &badges, &logoSheets[0], &logoSheets[1], &logoSheets[2]});
    // The review sheet is written unmasked, keeping faint pixels and black as they are.
    WriteImage(argv[2], review, false);

    if (argc == 4) {
        const fs::path iconFolder = argv[3];
        fs::create_directories(iconFolder, ec);
        const std::vector<int> sizes = {32, 48, 64, 128, 256};
        // Inside this block icons names the generated canvases and hides the icon sheet above;
        // each is written with the size at the same index as its name.
        const std::vector<gen::Canvas> icons = gen::MakeAppIcons(gfx, sizes);
        for (size_t i = 0; i < sizes.size(); ++i)
            WriteImage(iconFolder / (std::to_string(sizes[i]) + ".png"), icons[i], false);
    }
    // Returns 1 if any write failed, otherwise 0.
    return g_ok ? 0 : 1;
}
