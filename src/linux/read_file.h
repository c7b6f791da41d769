// Reading a whole file with a size limit, for every file the Linux builds read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace nimbo::linux_backend {

// The bytes of a file, or the one-line reason there are none.
struct FileBytes {
  std::optional<std::string> bytes;
  std::string error;  // empty exactly when `bytes` is set
};

// Reads the whole file when it holds at most `max_bytes` bytes. A regular file's size is checked
// before anything is read; a device or pipe (which tells no size) is read until it passes the
// limit. Fails with the reason for a directory, a file that cannot be opened, a read error and a
// file over the limit; never gives part of a file.
FileBytes ReadFileAtMost(const std::string& path, size_t max_bytes);

// Has the kernel back the whole pages of [data, data + bytes) in one call. A page first written
// otherwise costs a fault each, about 11 us on our virtual machines, sixty times writing it
// again: a 50 MB file read into fresh memory spent most of its time there. Kernels without the
// call leave the pages to their faults.
void PopulatePages(void* data, size_t bytes);

// "64 MiB", "4 KiB" or "100 bytes": a limit as the messages name it.
std::string SizeText(size_t bytes);

}  // namespace nimbo::linux_backend
