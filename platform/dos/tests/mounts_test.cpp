#include "platform/dos/mounts.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace dos {
namespace {

// Lines as a Debian 12 PC shows them (the clients' own options as the kernel writes them).
const std::string kRoot =
    "21 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw,errors=remount-ro\n"
    "22 21 0:20 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
    "25 21 0:23 / /tmp rw,nosuid,nodev shared:5 - tmpfs tmpfs rw,size=4096k,inode64\n";
const std::string kNfs4 =
    "40 21 0:45 / /mnt/classe rw,relatime shared:30 - nfs4 serveur:/srv/classe "
    "rw,vers=4.2,rsize=1048576,wsize=1048576,namlen=255,hard,proto=tcp,timeo=600,retrans=2,"
    "sec=sys,clientaddr=192.168.1.20,local_lock=none,addr=192.168.1.2\n";
const std::string kNfsNocto =
    "41 21 0:46 / /mnt/classe rw,relatime shared:31 - nfs serveur:/srv/classe "
    "rw,vers=3,rsize=1048576,wsize=1048576,namlen=255,acregmin=10,hard,nocto,proto=tcp,"
    "timeo=600,retrans=2,sec=sys,mountaddr=192.168.1.2,mountvers=3,mountport=20048,"
    "mountproto=udp,local_lock=none,addr=192.168.1.2\n";
std::string Cifs(const std::string& point, const std::string& cache,
                 const std::string& type = "cifs") {
  return "42 21 0:47 / " + point + " rw,relatime shared:32 - " + type +
         " //serveur/classe rw,vers=3.1.1,cache=" + cache +
         ",username=lea,uid=1000,noforceuid,gid=2000,noforcegid,addr=192.168.1.2,"
         "file_mode=0664,dir_mode=0775,soft,nounix,serverino,mapposix,rsize=4194304,"
         "wsize=4194304,bsize=1048576,echo_interval=60,actimeo=1,closetimeo=1\n";
}
const std::string kSshfs =
    "43 21 0:48 / /mnt/classe rw,nosuid,nodev,relatime shared:33 - fuse.sshfs "
    "prof@serveur:/srv/classe rw,user_id=1000,group_id=1000,allow_other\n";

struct Case {
  std::string name, table, folder;
  std::string point, type;
  MountVerdict verdict;
  std::string message;  // what a program says of "le dossier de la classe"
};

std::string Said(const std::string& folder, const std::string& type, const std::string& option,
                 const std::string& advice) {
  return "le dossier de la classe " + folder + " est sur un partage " + type + " monté avec " +
         option + " : ce poste peut ne pas voir ce qu'un autre poste y a écrit, et des "
         "résultats peuvent être perdus. Montez-le " + advice +
         " : voir le guide d'installation, section « Les options de montage ».";
}
const std::string kStrict = "avec l'option cache=strict, celle par défaut";

TEST(Mounts, EachClassFolderMountIsFoundAndJudged) {
  const Case cases[] = {
      {"local disk", kRoot, "/home/lea/Classe", "/", "ext4", MountVerdict::kSafe, ""},
      {"tmpfs", kRoot, "/tmp/classe", "/tmp", "tmpfs", MountVerdict::kSafe, ""},
      {"nfs4, default options", kRoot + kNfs4, "/mnt/classe/cm1", "/mnt/classe", "nfs4",
       MountVerdict::kSafe, ""},
      {"nfs, nocto", kRoot + kNfsNocto, "/mnt/classe/cm1", "/mnt/classe", "nfs",
       MountVerdict::kUnsafe, Said("/mnt/classe/cm1", "nfs", "nocto", "sans l'option nocto")},
      {"cifs, cache=strict", kRoot + Cifs("/mnt/classe", "strict"), "/mnt/classe", "/mnt/classe",
       "cifs", MountVerdict::kSafe, ""},
      {"cifs, cache=none", kRoot + Cifs("/mnt/classe", "none"), "/mnt/classe", "/mnt/classe",
       "cifs", MountVerdict::kSafe, ""},
      {"cifs, cache=loose", kRoot + Cifs("/mnt/classe", "loose"), "/mnt/classe/cm1",
       "/mnt/classe", "cifs", MountVerdict::kUnsafe,
       Said("/mnt/classe/cm1", "cifs", "cache=loose", kStrict)},
      {"smb3, cache=singleclient", kRoot + Cifs("/mnt/classe", "singleclient", "smb3"),
       "/mnt/classe/cm1", "/mnt/classe", "smb3", MountVerdict::kUnsafe,
       Said("/mnt/classe/cm1", "smb3", "cache=singleclient", kStrict)},
      {"fuse.sshfs: its options are not shown", kRoot + kSshfs, "/mnt/classe/cm1", "/mnt/classe",
       "fuse.sshfs", MountVerdict::kUnknown, ""},
      {"a blank in the mount point", kRoot + Cifs("/mnt/classe\\040cm1", "loose"),
       "/mnt/classe cm1/groupe", "/mnt/classe cm1", "cifs", MountVerdict::kUnsafe,
       Said("/mnt/classe cm1/groupe", "cifs", "cache=loose", kStrict)},
      {"a name that only begins like an escaped mount point",
       kRoot + Cifs("/mnt/classe\\040cm1", "loose"), "/mnt/classe", "/", "ext4",
       MountVerdict::kSafe, ""},
      {"below a nested mount", kRoot + kNfs4 + Cifs("/mnt/classe/cm2", "loose"),
       "/mnt/classe/cm2/Exercices", "/mnt/classe/cm2", "cifs", MountVerdict::kUnsafe,
       Said("/mnt/classe/cm2/Exercices", "cifs", "cache=loose", kStrict)},
      {"beside a nested mount", kRoot + kNfs4 + Cifs("/mnt/classe/cm2", "loose"),
       "/mnt/classe/cm2bis", "/mnt/classe", "nfs4", MountVerdict::kSafe, ""},
      {"a later mount on the same point hides the first",
       kRoot + Cifs("/mnt/classe", "loose") + kSshfs, "/mnt/classe", "/mnt/classe", "fuse.sshfs",
       MountVerdict::kUnknown, ""},
      {"a damaged line is passed over", kRoot + "44 21 0:49 / /mnt/classe rw\n" + kNfs4,
       "/mnt/classe", "/mnt/classe", "nfs4", MountVerdict::kSafe, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mount m;
    ASSERT_TRUE(FindMount(c.table, c.folder, m));
    EXPECT_EQ(m.point, c.point);
    EXPECT_EQ(m.type, c.type);
    MountJudgement j = JudgeMount(m);
    EXPECT_EQ(j.verdict, c.verdict);
    EXPECT_EQ(UnsafeMountText("le dossier de la classe", c.folder, m, j), c.message);
  }
  Mount m;
  EXPECT_FALSE(FindMount("", "/mnt/classe", m));
  EXPECT_FALSE(FindMount(kNfs4, "/home/lea", m)) << "no line holds it";
}

// The table read from the file the test seam names, for the folder's real path.
TEST(Mounts, TheWarningReadsTheMountTableOfTheFolderItself) {
  test_support::TempDir tmp;
  tmp.MakeDir("cm1");
  tmp.MakeDir("lien");
  std::filesystem::create_directory_symlink(tmp / "cm1", tmp / "lien/classe");
  std::string real = std::filesystem::canonical(tmp / "cm1").string();
  tmp.Write("mountinfo", kRoot + Cifs(real, "loose"));
  setenv("SUITE_MOUNTINFO", (tmp / "mountinfo").c_str(), 1);
  std::string through = (tmp / "lien/classe").string();
  EXPECT_EQ(UnsafeMountWarning("le dossier de la classe", through),
            Said(through, "cifs", "cache=loose", kStrict))
      << "a link to the folder is followed to its mount";
  tmp.Write("mountinfo", kRoot + Cifs(real, "strict"));
  EXPECT_EQ(UnsafeMountWarning("le dossier de la classe", real), "");
  setenv("SUITE_MOUNTINFO", (tmp / "absent").c_str(), 1);
  EXPECT_EQ(UnsafeMountWarning("le dossier de la classe", real), "") << "no table, nothing said";
  unsetenv("SUITE_MOUNTINFO");
  EXPECT_EQ(UnsafeMountWarning("le dossier", "/no/such/folder"), "") << "nothing to judge";
}

}  // namespace
}  // namespace dos
