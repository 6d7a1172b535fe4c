// The choice between the data folder beside the executable and the player's
// data folder of an installed game.
#include "shell/data_folder.h"

#include <iostream>

#include "platform/system.h"
#include "shell/identity.h"

namespace {

constexpr const char* kDataFolder = "Files/";

// Where an installed build puts its data, from the executable's folder; the
// build sets it from the install layout.
#ifdef HERON_INSTALLED_DATA
constexpr const char* kInstalledData = HERON_INSTALLED_DATA;
#else
constexpr const char* kInstalledData = "";
#endif

std::string Joined(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace

DataFolders ChooseDataFolders(const std::string& programFolder, const std::string& installedData,
                              const std::string& dataHome) {
    DataFolders folders;
    const std::string besideProgram = Joined(programFolder, kDataFolder);
    if (platform::FileExists(besideProgram)) {
        folders.work = besideProgram;
        return folders;
    }
    const std::string installed = installedData.empty() ? std::string() : Joined(programFolder, installedData);
    if (installed.empty() || !platform::FileExists(installed)) {
        folders.work = programFolder;
        return folders;
    }
    folders.assets = installed;
    if (dataHome.empty()) {
        folders.problem = "there is no home folder (set HOME or XDG_DATA_HOME)";
    } else {
        folders.work = Joined(dataHome, PlayerFolderName());
    }
    return folders;
}

bool EnterDataFolder(const std::string& baseFolder) {
    const std::string program = baseFolder.empty() ? platform::ExecutableDir() : baseFolder;
    DataFolders folders = ChooseDataFolders(program, kInstalledData, platform::UserDataHome());
    if (folders.assets.empty()) {
        // Everything beside the program, as a build or an unpacked folder keeps it.
        platform::UseAssetFolder({}, {});
        platform::ChangeDir(program);
        if (!platform::FileExists(kDataFolder)) {
            std::cerr << GameTitle() << " could not find its data folder " << platform::CurrentDir() << "/"
                      << kDataFolder << " (build the game again to make it); it will run without pictures "
                      << "and sounds and keep its files in " << platform::CurrentDir() << " instead.\n";
        }
        // A failed change leaves the program in its own folder.
        platform::ChangeDir(kDataFolder);
        return true;
    }
    std::string why = folders.problem;
    if (why.empty() && platform::MakeFolders(folders.work, why) && platform::ChangeDir(folders.work)) {
        platform::UseAssetFolder(folders.work, folders.assets);
        return true;
    }
    if (why.empty()) why = folders.work + ": cannot enter it";
    std::cerr << GameTitle() << " cannot keep your settings, scores and screenshots: its folder "
              << (folders.work.empty() ? std::string("for them") : folders.work) << " cannot be made ("
              << why << "). Make it writable, or set XDG_DATA_HOME to a folder you can write to.\n";
    return false;
}
