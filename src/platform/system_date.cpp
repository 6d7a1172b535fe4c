/*
 * Gives the local date and time now, or the test harness's fixed date while it is set.
 */
#include <ctime>

#include "platform/harness_state.h"
#include "platform/system.h"

namespace platform {

LocalDateTime LocalNow() {
    const internal::HarnessState& harness = internal::Harness();
    if (harness.fixedDate) return harness.date;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // A failed conversion gives the default value: year 0, 1 January, midnight.
    if (localtime_r(&now, &local) == nullptr) return {};
    // tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0 become year 2024,
    // month 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace platform
