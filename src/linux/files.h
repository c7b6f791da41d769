// Files of the platform seam on a real Linux file system, rooted at a chosen program folder.
#pragma once

#include <string>

#include "platform/platform.h"

namespace nimbo::linux_backend {

class RealFiles : public platform::Files {
 public:
  explicit RealFiles(std::string program_folder) : folder_(std::move(program_folder)) {}
  std::string ProgramFolder() override;
  std::string Join(const std::string& folder, const std::string& name) override;
  bool Exists(const std::string& path) override;
  std::optional<std::string> Read(const std::string& path) override;
  std::optional<std::string> ReadAtMost(const std::string& path, size_t max_bytes) override;
  bool Write(const std::string& path, const std::string& bytes) override;
  bool Delete(const std::string& path) override;
  bool Move(const std::string& from, const std::string& to, bool replace) override;

 private:
  std::string folder_;
};

}  // namespace nimbo::linux_backend
