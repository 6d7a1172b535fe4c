// The draw recorder: watches the platform's draws and keeps each with the
// drawing state it was made with.
#include "platform/testing/draw_recorder.h"

#include "platform/graphics_internal.h"

namespace platform {

namespace {

std::vector<DrawRecord>& Records() {
    static std::vector<DrawRecord> records;
    return records;
}

// Copies the drawing state as it is at the moment of the draw, so later changes of rotation,
// scale, colour, alpha or blend leave earlier records as they were.
void Record(DrawKind kind, Handle handle, int frame, float x, float y, float width, float height,
            const std::string& text) {
    const gfx::DrawState& st = gfx::State();
    DrawRecord r;
    r.kind = kind;
    r.handle = handle;
    r.frame = frame;
    r.x = x;
    r.y = y;
    r.width = width;
    r.height = height;
    r.rotation = st.rotation;
    r.scaleX = st.scaleX;
    r.scaleY = st.scaleY;
    r.red = st.red;
    r.green = st.green;
    r.blue = st.blue;
    r.alpha = st.alpha;
    r.blend = st.blend;
    r.text = text;
    Records().push_back(std::move(r));
}

}  // namespace

// Records build up over any number of starts and stops; stopping keeps them, and only
// ClearRecordedDraws empties the list.
void StartDrawRecording() { seams::drawWatcher = Record; }
void StopDrawRecording() { seams::drawWatcher = nullptr; }
// The same list every time, which keeps growing while recording is on.
const std::vector<DrawRecord>& RecordedDraws() { return Records(); }
void ClearRecordedDraws() { Records().clear(); }

}  // namespace platform
