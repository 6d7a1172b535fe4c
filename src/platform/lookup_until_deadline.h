#pragma once
// A blocking look-up (a host name through the system's resolver) that the
// caller gives up on at a deadline. The system's resolver has no time-out of
// its own, so the look-up runs on a thread of its own and hands its result
// over through a shared record: the caller waits on the record until the
// deadline and then lets go; whichever side lets go last frees it.
#include <chrono>
#include <functional>

namespace platform::internal {

// Runs work on a thread of its own; true when it ended before the deadline.
// work writes its result into what it holds by shared pointer, and the
// caller reads it only after a true answer. False at once when too many
// look-ups given up on are still running, or no thread can be had.
bool LookUpUntilDeadline(std::function<void()> work, std::chrono::steady_clock::time_point deadline);

}  // namespace platform::internal
