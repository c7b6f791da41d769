// Data files held in memory, beside a program folder that does not exist on disk.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace nimbo::testing {

// Holds files in a map keyed by the exact path string, with no normalisation, so a path must be
// built the same way to be found again.
class MemoryFiles : public platform::Files {
 public:
  explicit MemoryFiles(std::string program_folder = "/prog") : folder_(std::move(program_folder)) {}
  std::string ProgramFolder() override { return folder_; }
  std::string Join(const std::string& folder, const std::string& name) override {
    // Always joins with a slash, so Put("a") lands at /prog/a with the default folder.
    return folder + "/" + name;
  }
  bool Exists(const std::string& path) override { return files.count(path) != 0; }
  std::optional<std::string> Read(const std::string& path) override {
    const auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  // Writing never fails and replaces any earlier bytes.
  bool Write(const std::string& path, const std::string& bytes) override {
    files[path] = bytes;
    return true;
  }
  bool Delete(const std::string& path) override { return files.erase(path) != 0; }
  bool Move(const std::string& from, const std::string& to, bool replace) override {
    // Moving fails when the source is missing or, unless replace is set, when the target exists;
    // otherwise the bytes are copied and the source is removed.
    if (!files.count(from) || (!replace && files.count(to))) return false;
    files[to] = files[from];
    files.erase(from);
    return true;
  }
  // Puts a file into the program folder.
  void Put(const std::string& name, const std::string& bytes) { files[Join(folder_, name)] = bytes; }

  std::map<std::string, std::string> files;

 private:
  std::string folder_;
};

}  // namespace nimbo::testing
