#include "sim/backend.h"

#include <string>

namespace nimbo::sim {
namespace {

[[noreturn]] void Refuse(const char* service, const char* call) {
  throw platform::MissingService(std::string("a simulated run without a ") + service + " service called " +
                                 call + " (pass one to sim::CreatePlatform)");
}

// Stand-ins for the outside services a run was not given. They hold no state, so one of each
// serves every run and every thread.
class NoResources : public platform::Resources {
 public:
  std::optional<PixelImage> Bitmap(int) override { Refuse("resources", "Resources::Bitmap"); }
};

class NoFiles : public platform::Files {
 public:
  std::string ProgramFolder() override { Refuse("files", "Files::ProgramFolder"); }
  std::string Join(const std::string&, const std::string&) override { Refuse("files", "Files::Join"); }
  bool Exists(const std::string&) override { Refuse("files", "Files::Exists"); }
  std::optional<std::string> Read(const std::string&) override { Refuse("files", "Files::Read"); }
  std::optional<std::string> ReadAtMost(const std::string&, size_t) override {
    Refuse("files", "Files::ReadAtMost");
  }
  bool Write(const std::string&, const std::string&) override { Refuse("files", "Files::Write"); }
  bool Delete(const std::string&) override { Refuse("files", "Files::Delete"); }
  bool Move(const std::string&, const std::string&, bool) override { Refuse("files", "Files::Move"); }
};

class NoDownloader : public platform::Downloader {
 public:
  uint32_t DownloadToFile(const std::string&, const std::string&) override {
    Refuse("downloader", "Downloader::DownloadToFile");
  }
  void DropCache(const std::string&) override { Refuse("downloader", "Downloader::DropCache"); }
};

class NoSound : public platform::Sound {
 public:
  void PlayAsync(const std::string&) override { Refuse("sound", "Sound::PlayAsync"); }
};

NoResources no_resources;
NoFiles no_files;
NoDownloader no_downloader;
NoSound no_sound;

}  // namespace

platform::Platform CreatePlatform(SimBackend& backend, const OutsideServices& outside) {
  platform::Platform p;
  p.windows = &backend.desktop;
  p.screen = &backend.desktop;
  p.input = &backend.desktop;
  p.clock = &backend.clock;
  p.pump = &backend.timers;
  p.timers = &backend.timers;
  p.threads = &backend.threads;
  p.resources = outside.resources != nullptr ? outside.resources : &no_resources;
  p.files = outside.files != nullptr ? outside.files : &no_files;
  p.downloader = outside.downloader != nullptr ? outside.downloader : &no_downloader;
  p.sound = outside.sound != nullptr ? outside.sound : &no_sound;
  return p;
}

}  // namespace nimbo::sim
