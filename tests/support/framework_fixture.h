#pragma once
// A whole framework in a temporary folder: the generated data folder copied in,
// every subsystem back at its start values, the manual clock, the exit trap.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "support/temp_folder.h"

namespace testing_support {

// Every subsystem's globals back to their start values.
void ResetFramework();

// A copy of the generated "Files/" folder at to, without the files a run leaves.
void CopyShippedDataFolder(const std::filesystem::path& to);

// An 800x600 window drawn at 1280x960 units, with the display globals set to
// match, as the screens find it after display setup. False when no display opens.
bool OpenStandardDisplay();
// A 160x120 software-drawn window at 1280x960 units with images centred, as
// on a machine without a graphics card: the screens draw at their virtual
// size and the pixels cost little. False when no display opens.
bool OpenSmallSoftwareDisplay();

// A temporary base folder holding a copy of the generated "Files/" folder.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The base folder (the one holding "Files/").
    const std::filesystem::path& base() const { return folder_->path(); }
    std::filesystem::path dataFolder() const { return base() / "Files"; }
    std::filesystem::path gameFolder() const { return dataFolder() / "290"; }

private:
    std::optional<TempFolder> folder_;
};

}  // namespace testing_support
