// The mount that holds a folder, and whether its client may keep a view of the files older
// than what another PC has written in a way that reading again does not mend.
//
// What can be known is what the kernel shows in the mount table: the file system's type and
// its own options. The kernel SMB client (cifs, smb3) shows its cache mode: with
// cache=loose, cache=singleclient or cache=ro it keeps sizes and pages without the server's
// lease, so a re-read sees the same stale size (cache=strict, the default, and cache=none
// ask the server). The NFS client shows nocto: opening a file then no longer asks the server
// whether it changed, so the old size and pages stay until the attribute cache expires
// (close-to-open, the default, asks at every open). A FUSE file system (sshfs, smbnetfs)
// shows none of its own client's options: it is not judged; reads there are checked instead
// (see update_file.h).
#pragma once

#include <string>
#include <string_view>

namespace dos {

// One line of a mountinfo file.
struct Mount {
  std::string point;    // where it is mounted, escapes decoded
  std::string type;     // "ext4", "nfs4", "cifs", "fuse.sshfs"
  std::string source;   // "//serveur/classe", "serveur:/srv/classe"
  std::string options;  // the file system's own options, comma-separated
};

// The mount holding `path` (absolute, without links or dot components): the longest mount
// point that is the path or one of its parents, and of two mounts on one point the later
// (it hides the first). False when no line of `mountinfo` holds it.
bool FindMount(std::string_view mountinfo, std::string_view path, Mount& out);

enum class MountVerdict {
  kSafe,     // a local disk, or a network client whose options ask the server
  kUnsafe,   // its cache may hide another PC's writes: `option` says which
  kUnknown,  // its client's options cannot be seen (FUSE)
};

struct MountJudgement {
  MountVerdict verdict = MountVerdict::kSafe;
  std::string option;  // what makes it unsafe, as mounted: "cache=loose", "nocto"
  std::string advice;  // French, what to mount it with: "avec l'option cache=strict"
};

MountJudgement JudgeMount(const Mount& mount);

// One French sentence for a folder on an unsafe mount: `what` ("le dossier de la classe")
// and the folder, the mount's type and option, what the guide says to mount it with and
// where. Empty when the mount is safe or cannot be judged, and when the mount table cannot
// be read. The table is /proc/self/mountinfo, or for tests the file SUITE_MOUNTINFO names.
// A relative `folder` is named by its real path.
std::string UnsafeMountWarning(std::string_view what, const std::string& folder);

// The same for a mount already found (what the warning says, from its parts).
std::string UnsafeMountText(std::string_view what, std::string_view folder, const Mount& mount,
                            const MountJudgement& judgement);

}  // namespace dos
