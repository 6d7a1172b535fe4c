#include "display/option_button.h"

#include <cstddef>

#include "display/assets.h"
#include "display/draw_helpers.h"
#include "display/settings_panel.h"
#include "platform/graphics.h"
#include "shell/settings.h"
#include "shell/text_fields.h"

namespace {

constexpr int kLabels = 6;
constexpr int kLabelIndent = 38;  // the label starts beside the 32-unit icon
constexpr int kButtonHeight = 32;
constexpr int kMainSlot = 1;

// The drivers stand in for the labels, so at most six of them can be chosen.
void UseDriverLabels(std::array<std::string, kLabels>& labels) {
    for (std::size_t i = 0; i < labels.size() && i < driverList.size(); ++i) {
        labels[i] = "Audio Driver|" + driverList[i];
    }
}

}  // namespace

int OptionButton(int element, int x, int y, int iconBase, std::array<std::string, kLabels> labels) {
    if (element < 0 || element >= static_cast<int>(Settings.size())) return 0;
    if (labels[0] == "AUDIO") UseDriverLabels(labels);

    int& setting = Settings[element];
    const int value = setting;
    std::string shown = labels[0];
    int count = 1;
    for (int i = 1; i < kLabels; ++i) {
        if (labels[i].empty()) continue;
        count = i + 1;
        if (value == i) shown = labels[i];
    }

    SetScaleXY(1);
    platform::SetFont(namedFonts[2]);
    const bool twoLines = shown.find('|') != std::string::npos;
    const std::string firstLine = twoLines ? TextField(shown, "|", 1) : shown;
    if (twoLines) {
        DrawTextAligned(x + kLabelIndent, y + 8, firstLine, 0, 1);
        DrawTextAligned(x + kLabelIndent, y + 24, TextField(shown, "|", 2), 0, 1);
    } else {
        DrawTextAligned(x + kLabelIndent, y + 16, shown, 0, 1);
    }

    SetScaleXY(2);
    const int width = platform::TextWidth(firstLine);
    // A value no button offers (a hand-edited Setup.ini) shows the first
    // label, takes the first icon, and a click starts the cycle from there.
    const bool offered = value >= 0 && value < count;
    const int icon = iconBase + (value >= 0 && value < kLabels ? value : 0);
    if (!PointerOver(x, y, width + kLabelIndent, kButtonHeight)) {
        DrawImageBudgeted(iconsCrisp, x, y, icon, kMainSlot);
        return 0;
    }
    DrawImageGlow(iconsCrisp, x, y, icon, iconsSmooth, 1.1f, 0.8f);
    if (clickLeft > 0) setting = offered ? (value + 1) % count : 0;
    return 1;
}
