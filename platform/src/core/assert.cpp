/*
 * Logs a failed check as "file:line: check failed (condition): message" and then aborts the
 * process, so it does not return to the caller.
 */
#include "platform/assert.h"

#include "platform/log.h"

#include <cstdlib>
#include <string>

namespace ark::detail {

void AssertFailed(const char* condition, std::string_view message, const char* file, int line) {
    log::Error(std::string(file) + ":" + std::to_string(line) + ": check failed (" + condition +
               "): " + std::string(message));
    std::abort();
}

}  // namespace ark::detail
