#pragma once
// The draw recorder: tests read back what a screen drew and with which
// drawing state. While recording, every draw is appended as it is made.
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/seams.h"

namespace platform {

struct DrawRecord {
    DrawKind kind = DrawKind::Clear;
    Handle handle = 0;  // image, or font for text
    int frame = 0;
    float x = 0, y = 0;
    float width = 0, height = 0;  // rectangle size, or second line point
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    int red = 255, green = 255, blue = 255;
    float alpha = 1;
    int blend = kBlendAlpha;
    std::string text;
};
void StartDrawRecording();
void StopDrawRecording();
const std::vector<DrawRecord>& RecordedDraws();
void ClearRecordedDraws();

}  // namespace platform
