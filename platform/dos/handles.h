// File handles, as DOS gives them (functions 3Ch-42h, 57h): every call answers 0 or a DOS
// error code (errors.h). Handles are 5 and above, like DOS's own file handles; a handle
// that these services did not open is refused with code 6.
#pragma once

#include <cstdint>
#include <string_view>

namespace dos {

using Handle = uint16_t;

enum class Access : uint8_t { Read = 0, Write = 1, ReadWrite = 2 };
enum class Origin : uint8_t { Start = 0, Current = 1, End = 2 };

// Opens an existing file (3Dh), its name matched case-insensitively (HostPath). Directories,
// pipes and sockets are refused with 5, and so is a read-only file for writing.
int Open(std::string_view path, Access access, Handle& handle);
// Open, for a file that another PC may be replacing over a network share: over sshfs a
// replace first moves aside the file still open there, so a file not found is looked for
// again, for about 90 ms; over SMB a file another client is replacing, removing or reading
// is refused for a moment (access denied, a general failure), and is tried again, for up to
// 3 s in a folder of a FUSE mount.
int OpenShared(std::string_view path, Access access, Handle& handle);
// Creates a file or empties an existing one (3Ch), opened for reading and writing. An
// existing file is found whatever its case; a new one takes the given name.
int Create(std::string_view path, Handle& handle);
int Close(Handle handle);

// `done` is the number of bytes moved, also when an error cuts the transfer short. Fewer
// bytes read at the end of the file is not an error; a write that cannot be completed is.
int Read(Handle handle, void* buffer, uint32_t count, uint32_t& done);
int Write(Handle handle, const void* buffer, uint32_t count, uint32_t& done);
// Moves the file position; a position beyond the end is allowed, a negative one is not
// (code 25), nor one beyond 2^31 - 1.
int Seek(Handle handle, int32_t offset, Origin origin, int32_t& position);
// Cuts (or extends) the file at the current position (DOS: a write of 0 bytes).
int Truncate(Handle handle);
int FileSize(Handle handle, int32_t& size);

// The file's time stamp in the packed form (5700h, 5701h).
int GetFileTime(Handle handle, uint32_t& packed);
int SetFileTime(Handle handle, uint32_t packed);

}  // namespace dos
