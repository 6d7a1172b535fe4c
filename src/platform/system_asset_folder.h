#pragma once
// Hook between the folder changes and the asset folder. Nothing outside
// src/platform/ includes this.
#include <string>

namespace platform::internal {

// Before a change into relativePath: when the folder is missing here but its
// twin exists under the asset folder, makes it, so the player's folder keeps
// the asset folder's layout.
void MirrorAssetFolder(const std::string& relativePath);

}  // namespace platform::internal
