// The draw recorder: tests read back what a screen drew and with which state.
#include "platform/graphics_internal.h"

namespace platform {

namespace {

struct Recorder {
    bool on = false;
    std::vector<DrawRecord> records;
};

// Built on first use as a function-local static, so every function here shares one recorder for
// the life of the program.
Recorder& RecorderState() {
    static Recorder recorder;
    return recorder;
}

}  // namespace

namespace gfx {

bool Recording() { return RecorderState().on; }

// Copies the current draw state's rotation, scale, colour, alpha and blend as they stand at the
// call, so later state changes leave the record untouched; it appends whether or not recording is
// on.
void Record(DrawKind kind, Handle handle, int frame, float x, float y, float width, float height,
            const std::string& text) {
    const DrawState& st = State();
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
    RecorderState().records.push_back(std::move(r));
}

}  // namespace gfx

void StartDrawRecording() { RecorderState().on = true; }
// Stopping keeps the records gathered so far; only ClearRecordedDraws empties them.
void StopDrawRecording() { RecorderState().on = false; }
const std::vector<DrawRecord>& RecordedDraws() { return RecorderState().records; }
void ClearRecordedDraws() { RecorderState().records.clear(); }

}  // namespace platform
