/*
 * Saving hands the encoded replay to an atomic write. Loading reads the file within the size cap,
 * decodes it and checks which game recorded it. Each failure becomes a message that names the
 * file.
 */
#include "replays/replay_files.h"

#include "platform/system.h"

bool SaveReplay(const std::string& path, const Replay& replay) {
    return platform::WriteFileAtomic(path, EncodeReplay(replay));
}

bool LoadReplay(const std::string& path, const std::string& game, Replay& replay, std::string& message) {
    std::string bytes;
    switch (platform::ReadFileBytes(path, kReplayMaxBytes, bytes)) {
        case platform::FileRead::Read: break;
        case platform::FileRead::Missing: message = "No replay at " + path; return false;
        case platform::FileRead::TooLarge: message = path + " is too large to be a replay"; return false;
        case platform::FileRead::Failed: message = path + " could not be read"; return false;
    }
    // Decoded into a local, so the caller's replay changes only once every check has passed.
    Replay read;
    switch (DecodeReplay(bytes, read)) {
        case ReplayProblem::None: break;
        case ReplayProblem::NotAReplay: message = path + " is not a replay"; return false;
        case ReplayProblem::NewerFormat:
            message = path + " was recorded by a newer version of the game";
            return false;
        case ReplayProblem::Damaged: message = path + " is damaged"; return false;
        case ReplayProblem::TooLong: message = path + " is longer than an hour of play"; return false;
    }
    // Checked after decoding, because the recording game's name is only known from the decoded
    // replay.
    if (read.game != game) {
        message = path + " is a replay of another game (" + read.game + ")";
        return false;
    }
    replay = std::move(read);
    return true;
}
