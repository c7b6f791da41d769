// Program refuses a platform that lacks a service, naming it, instead of binding a null one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/program.h"
#include "linux/folder_resources.h"
#include "sim/backend.h"
#include "sim/program_window.h"

namespace nimbo::app {
namespace {

// A complete platform builds a Program; each case then copies it, sets one service to null, and
// expects MissingService naming that service.
TEST(ProgramServices, APlatformWithoutAServiceIsRefusedByName) {
  sim::SimBackend sim;
  sim::ProgramWindow window(sim.desktop, {100, 100});
  linux_backend::MemoryResources resources;
  const platform::Platform complete = sim::CreatePlatform(sim, {.resources = &resources});
  EXPECT_NO_THROW({ Program program(complete, window); });

  using P = platform::Platform;
  const struct {
    const char* service;
    std::function<void(P&)> drop;
  } cases[] = {
      {"windows", [](P& p) { p.windows = nullptr; }},
      {"screen", [](P& p) { p.screen = nullptr; }},
      {"input", [](P& p) { p.input = nullptr; }},
      {"clock", [](P& p) { p.clock = nullptr; }},
      {"pump", [](P& p) { p.pump = nullptr; }},
      {"timers", [](P& p) { p.timers = nullptr; }},
      {"resources", [](P& p) { p.resources = nullptr; }},
      {"files", [](P& p) { p.files = nullptr; }},
      {"downloader", [](P& p) { p.downloader = nullptr; }},
      {"sound", [](P& p) { p.sound = nullptr; }},
      {"threads", [](P& p) { p.threads = nullptr; }},
  };
  for (const auto& c : cases) {
    // Each case starts from a full copy, so exactly one service is missing.
    P p = complete;
    c.drop(p);
    // said stays empty if the constructor does not throw, so a platform that is accepted fails the
    // comparison below.
    std::string said;
    try {
      Program program(p, window);
    } catch (const platform::MissingService& e) {
      said = e.what();
    }
    EXPECT_EQ(said, std::string("the program's platform has no ") + c.service + " service") << c.service;
  }
}

}  // namespace
}  // namespace nimbo::app
