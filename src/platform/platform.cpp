/*
 * Checks a Platform's service pointers in field order and returns the name of the first null one,
 * so a run can refuse incomplete wiring and say which service is missing.
 */
#include "platform/platform.h"

#include <utility>

namespace nimbo::platform {

const char* FirstMissingService(const Platform& p) {
  const std::pair<const void*, const char*> services[] = {
      {p.windows, "windows"},     {p.screen, "screen"},   {p.input, "input"},
      {p.clock, "clock"},         {p.pump, "pump"},       {p.timers, "timers"},
      {p.resources, "resources"}, {p.files, "files"},     {p.downloader, "downloader"},
      {p.sound, "sound"},         {p.threads, "threads"},
  };
  for (const auto& [service, name] : services) {
    if (service == nullptr) return name;
  }
  return nullptr;
}

}  // namespace nimbo::platform
