#pragma once
// Where the program keeps the player's files and finds its assets. Run from
// a build or an unpacked folder, both are the "Files/" folder beside the
// executable. An installed game has no such folder: its assets are in the
// installed data folder, read-only, and the player's files go to a folder of
// the player's with the same layout (see platform::UseAssetFolder).
#include <string>

struct DataFolders {
    std::string work;     // the folder the program works in: the player's files are written here
    std::string assets;   // the read-only assets when they are elsewhere; empty when they are in work
    std::string problem;  // why the player's files cannot be kept; empty when they can
};

// The choice, made from the executable's folder, the installed data folder
// (relative to the executable's folder; empty for a build that is never
// installed) and the player's data home. Touches nothing:
// - "Files/" beside the executable: work there;
// - else the installed data folder exists: work in <dataHome>/<PlayerFolderName()>;
// - else work in the executable's folder itself, without assets.
DataFolders ChooseDataFolders(const std::string& programFolder, const std::string& installedData,
                              const std::string& dataHome);

// Chooses for this program (baseFolder stands for the executable's folder
// when given), makes the player's folder when it is missing, enters the work
// folder and names the asset folder to the platform. Returns false, with the
// reason on standard error, when the player's folder cannot be made or used;
// the program then has nowhere to keep files and should end.
bool EnterDataFolder(const std::string& baseFolder);
