// The real machine's local date and time.
#include <ctime>

#include "platform/system_source.h"

namespace platform::internal {

LocalDateTime SystemSource::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace platform::internal
