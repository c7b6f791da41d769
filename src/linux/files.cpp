// Real files for Linux tools and tests.
#include "linux/files.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "linux/read_file.h"

namespace nimbo::linux_backend {

// Returns the folder given at construction as it was given, neither checked nor made absolute.
std::string RealFiles::ProgramFolder() {
  return folder_;
}

// When `name` is absolute, std::filesystem's operator/ returns `name` alone and drops `folder`.
std::string RealFiles::Join(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder) / name).string();
}

bool RealFiles::Exists(const std::string& path) {
  return std::filesystem::exists(path);
}

std::optional<std::string> RealFiles::Read(const std::string& path) {
  // SIZE_MAX sets no size limit; the read's error text is dropped, so a failure is only nullopt.
  return ReadFileAtMost(path, SIZE_MAX).bytes;
}

std::optional<std::string> RealFiles::ReadAtMost(const std::string& path, size_t max_bytes) {
  return ReadFileAtMost(path, max_bytes).bytes;
}

bool RealFiles::Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

bool RealFiles::Delete(const std::string& path) {
  std::error_code ec;
  // False both when nothing was there and when removal failed; the error_code overload keeps
  // either from throwing.
  return std::filesystem::remove(path, ec);
}

bool RealFiles::Move(const std::string& from, const std::string& to, bool replace) {
  std::error_code ec;
  // Without `replace`, an existing `to` gives false before anything moves.
  if (!replace && std::filesystem::exists(to)) return false;
  std::filesystem::rename(from, to, ec);
  return !ec;
}

}  // namespace nimbo::linux_backend
