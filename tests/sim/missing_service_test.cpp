// A simulated run wired without an outside service gets a stand-in that refuses every call and
// names the service, and a run that needs it stops with that message.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "memory_files.h"
#include "sim/backend.h"
#include "sim/play_world.h"

namespace nimbo::sim {
namespace {

// What `call` threw, or "" when it returned.
std::string Refusal(const std::function<void()>& call) {
  try {
    call();
  } catch (const platform::MissingService& e) {
    return e.what();
  }
  return "";
}

bool Says(const std::string& message, const std::string& part) {
  return message.find(part) != std::string::npos;
}

TEST(MissingService, EachStandInRefusesByName) {
  SimBackend sim;
  platform::Platform p = CreatePlatform(sim);
  const struct {
    const char* service;
    std::function<void()> call;
  } calls[] = {
      {"resources", [&] { p.resources->Bitmap(1); }},
      {"files", [&] { p.files->Read("/prog/Vorlix.ini"); }},
      {"files", [&] { p.files->ReadAtMost("/prog/questions.txt", 10); }},
      {"files", [&] { p.files->Write("/prog/Vorlix.ini", ""); }},
      {"files", [&] { p.files->ProgramFolder(); }},
      {"downloader", [&] { p.downloader->DownloadToFile("http://localhost/version.dat", "/tmp/v"); }},
      {"sound", [&] { p.sound->PlayAsync("ding.wav"); }},
  };
  for (const auto& c : calls) {
    const std::string said = Refusal(c.call);
    EXPECT_TRUE(Says(said, std::string("without a ") + c.service + " service")) << c.service << ": " << said;
  }
}

TEST(MissingService, AGivenServiceIsUsedAsItIs) {
  SimBackend sim;
  nimbo::testing::MemoryFiles files;
  files.Write("/prog/a.txt", "a");
  platform::Platform p = CreatePlatform(sim, {.files = &files});
  EXPECT_EQ(p.files, &files);
  EXPECT_EQ(Refusal([&] { EXPECT_EQ(p.files->Read("/prog/a.txt"), "a"); }), "");
  EXPECT_TRUE(Says(Refusal([&] { p.sound->PlayAsync("ding.wav"); }), "without a sound service"));
}

// The start-up reads the settings file: a run given no files stops there and says why.
TEST(MissingService, ARunWithoutFilesStopsAtStartUpNamingThem) {
  PlayWorld world;
  const std::string said = Refusal([&] { world.program.Start(); });
  EXPECT_TRUE(Says(said, "without a files service")) << said;
}

}  // namespace
}  // namespace nimbo::sim
