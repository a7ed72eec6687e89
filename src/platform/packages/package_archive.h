#pragma once
// Checking and unpacking a downloaded package archive. Both run on files the
// network delivered, so both treat their input as hostile.
#include <cstdint>
#include <string>

namespace tv::packages {

// Lower-case hex SHA-256 of a file's bytes; empty (and `error` set) when it
// cannot be read.
std::string Sha256File(const std::string& path, std::string* error = nullptr);

struct ExtractLimits {
    int64_t maxTotalBytes = int64_t{1} << 30;  // unpacked size, against archive bombs
    int maxEntries = 20000;
    std::string reserved;  // a top-level name the archive may not use (the store's marker)
};

// Unpacks a tar archive (plain or gzip) into `dir`, an existing empty folder.
// Only folders and regular files are accepted, and only under relative names
// that stay inside `dir`: an absolute name, a ".." step, a link of any kind,
// a device or a fifo refuses the whole archive. Files are written with fixed
// modes (0644, folders 0755), never through an existing name. On failure
// `error` says which entry and why; what was written stays in `dir` for the
// caller to remove.
bool ExtractArchive(const std::string& archive, const std::string& dir, std::string& error,
                    const ExtractLimits& limits = {});

// Whether a name from an archive is a safe relative path (see above); "./x"
// and "x/" are fine. `reserved` is a top-level name the archive may not use.
bool SafeEntryName(const std::string& name, const std::string& reserved = {});

}  // namespace tv::packages
