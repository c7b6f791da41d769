/*
 * Starts each body on a std::thread and turns a failure to create the thread into nullopt instead
 * of an exception.
 */
#include <system_error>

#include "platform/platform.h"

namespace nimbo::platform {

std::optional<std::thread> StdThreads::Start(std::function<void()> body) {
  try {
    return std::thread(std::move(body));
  } catch (const std::system_error&) {
    return std::nullopt;
  }
}

}  // namespace nimbo::platform
