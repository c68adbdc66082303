#!/usr/bin/env bash
# Tries the classroom procedure of docs/installation.md, command by command, on two fresh
# Debian 12 systems made with debootstrap: a server and a pupil's PC, as chroots sharing
# this machine's loopback. The package is installed in both; then the group and the
# accounts with the same numbers, the class folder, the sessions' umask, the folder shared
# over sshfs (an sshd of the server's on 127.0.0.1), the class setting; then pupils run
# both programs headless on each PC, and after each save the script checks the files'
# mode and group, that the other accounts may still read and write them, and that the
# teacher's bilan and eleves list every result.
#   scripts/try-classroom.sh [DIR]     (root only; not run by CI; a few minutes)
# DIR (default /var/tmp/try-classroom) keeps the base system between runs and the two
# systems of the last run, for a look; DIR/transcript.txt has every command and its output.
# SUITE_DEB=FILE tries that package instead of building one; TRY_PORT sets sshd's port
# (2299). debootstrap is installed when missing: a tool of this trial only.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-/var/tmp/try-classroom}"
port="${TRY_PORT:-2299}"
[ "$(id -u)" = 0 ] || { echo "try-classroom.sh: run it as root (debootstrap, chroot, mount)" >&2; exit 2; }
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
log="$dir/transcript.txt"
: > "$log"
failures=0
sshd_pid=""

say() { echo "== $*" | tee -a "$log"; }
fail() { echo "FAILED: $*" | tee -a "$log"; failures=$((failures + 1)); }
# on PC COMMAND: runs COMMAND as root in that system, logged with its output.
on() {
  local pc=$1; shift
  echo "[$pc]# $*" >> "$log"
  chroot "$dir/$pc" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root TERM=dumb LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive bash -c "$*" 2>&1 | tee -a "$log"
  return "${PIPESTATUS[0]}"
}
mounted_below() { awk -v d="$1/" 'index($2, d) == 1' /proc/self/mounts | grep -q .; }
cleanup() {
  set +e
  [ -n "$sshd_pid" ] && kill "$sshd_pid" 2>/dev/null && wait "$sshd_pid" 2>/dev/null
  for pc in pc2 server; do
    mountpoint -q "$dir/$pc/mnt/classe" && umount "$dir/$pc/mnt/classe"
    for m in dev/pts dev sys proc; do
      mountpoint -q "$dir/$pc/$m" && umount "$dir/$pc/$m"
    done
  done
}
trap cleanup EXIT

# --- The package and two fresh systems -----------------------------------------------
deb="${SUITE_DEB:-}"
if [ -z "$deb" ]; then
  say "building the package"
  deb="$(SUITE_MAINTAINER="${SUITE_MAINTAINER:-Essai <essai@exercices-maths.invalid>}" \
         bash "$top/scripts/package.sh" 2>/dev/null)"
fi
deb="$(readlink -f "$deb")"
sha256sum "$deb" | tee -a "$log"
command -v debootstrap >/dev/null || apt-get install -y -q debootstrap >/dev/null
if [ ! -f "$dir/base/etc/debian_version" ]; then
  say "debootstrap bookworm (once; kept in $dir/base)"
  rm -rf "$dir/base"
  debootstrap bookworm "$dir/base" >> "$log" 2>&1
fi
for pc in server pc2; do
  if mounted_below "$dir/$pc"; then echo "try-classroom.sh: $dir/$pc still has mounts" >&2; exit 1; fi
  rm -rf "${dir:?}/$pc"
  cp -a "$dir/base" "$dir/$pc"
  mount -t proc proc "$dir/$pc/proc"
  mount --bind /sys "$dir/$pc/sys"
  mount --bind /dev "$dir/$pc/dev"          # /dev/fuse with it, for sshfs
  mount --bind /dev/pts "$dir/$pc/dev/pts"
  # No service starts while packages install: sshd is started below, on its own port.
  printf '#!/bin/sh\nexit 101\n' > "$dir/$pc/usr/sbin/policy-rc.d"
  chmod +x "$dir/$pc/usr/sbin/policy-rc.d"
  cp /etc/resolv.conf "$dir/$pc/etc/resolv.conf"
  echo "127.0.1.1 $(hostname)" >> "$dir/$pc/etc/hosts"
  cp "$deb" "$dir/$pc/root/"
  say "$pc: the package from Debian's archive and the .deb"
  on $pc "apt-get update -q >/dev/null && apt-get install -y -q sudo >/dev/null && cd /root && apt-get install -y -q ./$(basename "$deb") | tail -n 1"
done
# The pupil's PC reaches the server by its name, on this machine's loopback, at our port.
echo "127.0.0.1 serveur" >> "$dir/pc2/etc/hosts"
mkdir -p -m 700 "$dir/pc2/root/.ssh"
printf 'Host serveur\n  Port %s\n' "$port" > "$dir/pc2/root/.ssh/config"

# --- The guide, step by step ---------------------------------------------------------
accounts='sudo addgroup --gid 2000 eleves
sudo adduser --uid 2001 --disabled-password --gecos "" eleve1
sudo adduser --uid 2002 --disabled-password --gecos "" eleve2
sudo adduser --uid 2010 --disabled-password --gecos "" enseignant
sudo adduser eleve1 eleves
sudo adduser eleve2 eleves
sudo adduser enseignant eleves'
umask_steps='sudo sed -i '"'"'s/^UMASK.*/UMASK\t\t002/'"'"' /etc/login.defs
echo '"'"'session optional pam_umask.so'"'"' | sudo tee -a /etc/pam.d/common-session /etc/pam.d/common-session-noninteractive
sudo mkdir -p /etc/systemd/system/user@.service.d
printf '"'"'[Service]\nUMask=0002\n'"'"' | sudo tee /etc/systemd/system/user@.service.d/umask.conf'
for pc in server pc2; do
  say "$pc: step 1, the group and the accounts (adduser's questions answered by options)"
  on $pc "$accounts" >/dev/null
  on $pc "id eleve1; id eleve2; id enseignant"
  say "$pc: step 3, the sessions' umask"
  on $pc "$umask_steps" >/dev/null
  for u in eleve1 eleve2 enseignant; do
    got="$(on $pc "su -l $u -c umask")"
    [ "$got" = 0002 ] || fail "$pc: su -l $u -c umask gives $got"
  done
  # A desktop session's user manager cannot run in a chroot: its settings are checked.
  grep -q '^@include common-session-noninteractive' "$dir/$pc/usr/lib/pam.d/systemd-user" ||
    fail "$pc: systemd's user session does not include common-session-noninteractive"
  grep -q pam_umask "$dir/$pc/etc/pam.d/common-session-noninteractive" ||
    fail "$pc: no pam_umask in common-session-noninteractive"
  grep -qx 'UMask=0002' "$dir/$pc/etc/systemd/system/user@.service.d/umask.conf" ||
    fail "$pc: user@.service has no UMask=0002"
done
[ "$(on server 'id eleve1; id eleve2; id enseignant')" = "$(on pc2 'id eleve1; id eleve2; id enseignant')" ] ||
  fail "the accounts' numbers differ between the server and the PC"

say "server: step 2, the class folder"
on server 'sudo mkdir -p /srv/classe/cm1
sudo chgrp eleves /srv/classe/cm1
sudo chmod 2775 /srv/classe/cm1
sudo ln -s /srv/classe /mnt/classe
ls -ld /srv/classe/cm1'

say "step 4, sshfs: the server's account for the PCs"
on server 'sudo apt-get install -y -q openssh-server | tail -n 1
sudo adduser --uid 2100 --disabled-password --gecos "" classe
echo classe:essai-classe | sudo chpasswd
sudo adduser classe eleves' >/dev/null 2>&1
mkdir -p "$dir/server/run/sshd"
setsid chroot "$dir/server" /usr/sbin/sshd -D -e -p "$port" -o ListenAddress=127.0.0.1 \
  >> "$dir/sshd.log" 2>&1 &
sshd_pid=$!
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done
say "step 4, sshfs: the PC's key, its mount at start-up"
# ssh-copy-id's two questions (the server's key, the account's password) are answered by an
# askpass program, as a helper would type them.
printf '#!/bin/sh\ncase "$1" in *yes/no*) echo yes ;; *) echo essai-classe ;; esac\n' \
  > "$dir/pc2/root/askpass"
chmod 700 "$dir/pc2/root/askpass"
on pc2 'sudo apt-get install -y -q sshfs | tail -n 1
sudo mkdir -p /mnt/classe
sudo ssh-keygen -t ed25519 -N "" -f /root/.ssh/classe
SSH_ASKPASS=/root/askpass SSH_ASKPASS_REQUIRE=force sudo -E ssh-copy-id -i /root/.ssh/classe classe@serveur' \
  >/dev/null || fail "ssh-copy-id"
on pc2 "echo 'classe@serveur:/srv/classe /mnt/classe fuse.sshfs _netdev,allow_other,reconnect,IdentityFile=/root/.ssh/classe,entry_timeout=0,attr_timeout=0,negative_timeout=0,dir_cache=no 0 0' | sudo tee -a /etc/fstab
sudo mount /mnt/classe && ls -ld /mnt/classe/cm1" || fail "the sshfs mount of the guide"

for pc in server pc2; do
  say "$pc: step 5, the class setting"
  on $pc "echo 'dossier=/mnt/classe/cm1' | sudo tee -a /etc/exercices-maths/classe.conf"
done

# --- Step 6: pupils on both PCs -------------------------------------------------------
for pc in server pc2; do mkdir -p "$dir/$pc/tmp/s"; chmod 1777 "$dir/$pc/tmp/s"; done
# Headless scripts on the 640x480 screen: the "OUI" of "Code X inconnu! Inscrire ?" is at
# (274,264), that of "Veux-tu vraiment quitter ?" at (237,264).
fraction_answer='type 1
key Tab
type 2
key Enter
wait 5
key Alt-X
click 237 264
wait 5
dump /tmp/s/end.json
key Enter
wait 5
dump /tmp/s/after.json
key Enter'
new_fraction() { printf 'type %s\nkey Enter\nclick 274 264\ntype %s\nkey Tab\ntype %s\nkey Tab\ntype CM1\nkey Enter\ndump /tmp/s/code.json\n%s\n' "$1" "$2" "$3" "$fraction_answer"; }
known_fraction() { printf 'type %s\nkey Enter\ndump /tmp/s/code.json\n%s\n' "$1" "$fraction_answer"; }
# trialien: 20 wrong checks ("Trop d'essais"), 5 %.
trialien_checks() {
  echo "dump /tmp/s/code.json"
  for _ in $(seq 20); do printf 'key Enter\nwait 5\nkey Enter\nwait 5\n'; done
  printf 'dump /tmp/s/after.json\nkey Enter\n'
}
# What a dump shows: the name in the bottom bar, then the boxes open, one a line.
shown() {
  python3 - "$1" <<'EOF'
import json, sys
try:
    d = json.load(open(sys.argv[1]))
except OSError:
    sys.exit(0)
print("name:", d["views"][0].get("text"))
for v in d["views"]:
    if v["type"] in ("InfoBox", "YesNoBox"):
        print("box:", v.get("message", "").replace("\r", " / "))
EOF
}
# pupil PC HOW ACCOUNT PROGRAM CODE EXPECTED-NAME SCRIPT...: one run, checked. HOW is "su"
# (a login session: umask 0002) or "runuser" (umask 0022 kept from root, as a session
# without pam_umask would have).
pupil() {
  local pc=$1 how=$2 user=$3 prog=$4 code=$5 name=$6; shift 6
  local s="$dir/$pc/tmp/s" args=""
  "$@" > "$s/script.txt"
  rm -f "$s"/*.json
  [ "$prog" = trialien ] && args="tables $code"
  say "$pc: $user ($how) runs $prog as $code"
  local cmd="umask; $prog --classe $args --script=/tmp/s/script.txt; echo exit=\$?"
  local out
  if [ "$how" = su ]; then out="$(on $pc "su -l $user -c '$cmd'")"
  else out="$(on $pc "cd /tmp && runuser -u $user -- sh -c '$cmd'")"; fi
  grep -qx 'exit=0' <<<"$out" || fail "$pc: $prog as $code ended so: $out"
  local start end
  start="$(shown "$s/code.json")"; end="$(shown "$s/after.json")"
  printf '%s\n' "$start" "$end" >> "$log"
  grep -qx "name: $name" <<<"$start" || fail "$pc: $prog as $code showed at start: ${start//$'\n'/ }"
  if grep -q '^box:' <<<"$start$end"; then fail "$pc: $prog as $code told: $(grep '^box:' <<<"$start$end")"; fi
  check_folder
}
# After each save: every file of the folder -rw-rw-r-- of group eleves, each account able
# to read and write it on the server, the teacher's tools listing every pupil, on each PC.
codes=()
check_folder() {
  local listing
  listing="$(on server "stat -c '%A %U:%G %s %n' /srv/classe/cm1/*")"
  while read -r mode owner _ file; do
    [ "$mode" = -rw-rw-r-- ] && [ "${owner#*:}" = eleves ] || fail "$file is $mode $owner"
  done <<<"$listing"
  on server 'for u in eleve1 eleve2 enseignant; do for f in /srv/classe/cm1/*; do
    runuser -u $u -- sh -c "test -r $f && test -w $f" || echo "$u cannot write $f"; done; done' |
    grep . && fail "an account cannot read or write a file of the class"
  for pc in server pc2; do
    local report list
    report="$(on $pc 'runuser -u enseignant -- bilan /mnt/classe/cm1; echo exit=$?')"
    list="$(on $pc 'runuser -u enseignant -- eleves /mnt/classe/cm1; echo exit=$?')"
    grep -qx exit=0 <<<"$report" || fail "$pc: bilan: $report"
    grep -qx exit=0 <<<"$list" || fail "$pc: eleves: $list"
    if grep -qi inconnu <<<"$report$list"; then fail "$pc: « inconnu » in bilan or eleves"; fi
    for c in "${codes[@]}"; do
      grep -q "^$c " <<<"$report" || fail "$pc: bilan does not list $c"
      grep -q "^$c " <<<"$list" || fail "$pc: eleves does not list $c"
    done
  done
}

codes+=(LEA)
pupil server su eleve1 fraction LEA "MARTIN LEA CM1" new_fraction LEA Martin Lea
codes+=(PAUL)
pupil pc2 runuser eleve2 fraction PAUL "DURAND PAUL CM1" new_fraction PAUL Durand Paul
pupil pc2 runuser eleve1 trialien LEA "MARTIN LEA CM1" trialien_checks
pupil server runuser eleve2 trialien PAUL "DURAND PAUL CM1" trialien_checks
say "each pupil's file written by the other pupil's account, and by the teacher's"
pupil server su eleve2 fraction LEA "MARTIN LEA CM1" known_fraction LEA
pupil pc2 su eleve1 fraction PAUL "DURAND PAUL CM1" known_fraction PAUL
pupil pc2 runuser enseignant fraction LEA "MARTIN LEA CM1" known_fraction LEA

say "the teacher registers pupils with eleves (umask 0022), on each PC"
printf 'Petit;Zoé;CM1;ZOE\n' > "$dir/server/tmp/s/classe.csv"
printf 'Grand;Hugo;CM1;HUGO\n' > "$dir/pc2/tmp/s/classe.csv"
chmod 644 "$dir"/*/tmp/s/classe.csv
for pc in server pc2; do
  on $pc 'cd /tmp && runuser -u enseignant -- eleves ajoute /tmp/s/classe.csv --dossier /mnt/classe/cm1' ||
    fail "$pc: eleves ajoute"
done
codes+=(ZOE HUGO)
pupil pc2 runuser eleve1 fraction ZOE "PETIT ZOé CM1" known_fraction ZOE
pupil server runuser eleve2 fraction HUGO "GRAND HUGO CM1" known_fraction HUGO

say "files made before the group was set: told, then mended as the guide says"
on server 'chgrp eleve1 /srv/classe/cm1/LEA.sco /srv/classe/cm1/LEA.jnl
chmod 644 /srv/classe/cm1/LEA.sco /srv/classe/cm1/LEA.jnl'
known_fraction LEA > "$dir/server/tmp/s/script.txt"
rm -f "$dir"/server/tmp/s/*.json
on server "su -l eleve2 -c 'fraction --classe --script=/tmp/s/script.txt'"
told="$(shown "$dir/server/tmp/s/code.json")"
echo "$told" >> "$log"
grep -q "box: Le fichier LEA.sco existe mais ne peut pas être écrit" <<<"$told" ||
  fail "a file the account cannot write was not told as such: $told"
lines="$(grep -c . "$dir/server/srv/classe/cm1/LEA.jnl")"
on server 'sudo chgrp eleves /srv/classe/cm1/*.sco /srv/classe/cm1/*.jnl
sudo chmod g+w /srv/classe/cm1/*.sco /srv/classe/cm1/*.jnl'
pupil server su eleve2 fraction LEA "MARTIN LEA CM1" known_fraction LEA
[ "$(grep -c . "$dir/server/srv/classe/cm1/LEA.jnl")" = $((lines + 1)) ] ||
  fail "the mended journal did not get the session's line"

say "the class at the end, as the teacher sees it on the pupil's PC"
on pc2 'runuser -u enseignant -- bilan /mnt/classe/cm1' > "$dir/bilan.txt"
cat "$dir/bilan.txt"
# Runs of each pupil: fraction, trialien.
for want in "LEA 4 1" "PAUL 2 1" "ZOE 1 -" "HUGO 1 -"; do
  set -- $want
  t="5 \\($3\\)"; [ "$3" = - ] && t="-"
  grep -Eq "^$1 .* 5 \\($2\\) +$t *\$" "$dir/bilan.txt" ||
    fail "bilan: $1 should have $2 runs of fraction and ${3/-/no} of trialien"
done

if [ "$failures" = 0 ]; then
  say "the classroom procedure holds: every check passed (transcript: $log)"
else
  say "$failures checks failed (transcript: $log)"
  exit 1
fi
