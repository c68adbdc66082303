// One folder seen by two "PCs": an sshd of our own on 127.0.0.1 (a free port, a throw-away
// host key and user key, this user only) and two sshfs mounts of the folder, each its own
// SFTP connection, as two PCs of a class mount the class's share. Everything started here
// is stopped by its process id at the end.
#pragma once

#include <sys/types.h>

#include <string>

namespace sharing {

class NetworkShare {
 public:
  // `folder`: the real folder; `work`: where keys, configuration and mount points go.
  // `guideOptions`: mounted as the teacher's guide says (no cache of names or attributes);
  // otherwise with sshfs's default options, which cache both.
  NetworkShare(const std::string& folder, const std::string& work, bool guideOptions = true);
  ~NetworkShare();
  NetworkShare(const NetworkShare&) = delete;
  NetworkShare& operator=(const NetworkShare&) = delete;

  // Empty when both mounts are up; otherwise why not. `missing` tells that something this
  // machine lacks (FUSE, a package) is the reason, rather than a fault.
  const std::string& problem() const { return problem_; }
  bool missing() const { return missing_; }

  const std::string& mountA() const { return mountA_; }
  const std::string& mountB() const { return mountB_; }

 private:
  void Start();
  bool Mount(const std::string& at, pid_t& pid);
  void Unmount(const std::string& at, pid_t& pid);

  std::string folder_, work_, mountA_, mountB_, problem_;
  bool missing_ = false;
  bool guideOptions_ = true;
  int port_ = 0;
  pid_t sshd_ = -1, sshfsA_ = -1, sshfsB_ = -1;
};

// The same folder seen by two "PCs" over SMB: an smbd of our own on 127.0.0.1 (a free
// port, its own configuration, state and password files, this user only) and two mounts
// by the FUSE SMB client smbnetfs, each with its own configuration, as two PCs of a class
// mount the class's share. Everything started here is stopped by its process id.
class SmbShare {
 public:
  SmbShare(const std::string& folder, const std::string& work);
  ~SmbShare();
  SmbShare(const SmbShare&) = delete;
  SmbShare& operator=(const SmbShare&) = delete;

  const std::string& problem() const { return problem_; }
  bool missing() const { return missing_; }
  // The share's folder as each PC sees it.
  const std::string& folderA() const { return folderA_; }
  const std::string& folderB() const { return folderB_; }
  // Which client no longer answers within seconds (smbnetfs stops now and then under load,
  // every call of its mount then waiting for good), or "".
  std::string Hung() const;

 private:
  void Start();
  bool Mount(const std::string& name, std::string& folder, pid_t& pid);

  std::string folder_, work_, folderA_, folderB_, problem_;
  bool missing_ = false;
  int port_ = 0;
  pid_t smbd_ = -1, clientA_ = -1, clientB_ = -1;
};

}  // namespace sharing
