#pragma once

// Failures of the system that a test brings about in its own process, or in one it starts, through a
// seccomp filter that then holds for the process and whatever it executes. Only prctl is called, so
// either may run between fork and exec. Each returns false when the filter could not be set.

// Every thread start fails with EAGAIN, as when the user has no process left (root included, whom
// RLIMIT_NPROC does not bind): clone3 is not there, so the C library falls back to clone, which fails
// when it would make a thread; processes, and the sanitizers' own clones, still start.
bool refuserLesFils();

// Every fdatasync fails with EIO, as on a disk that cannot write.
bool refuserLesSynchronisations();

// Every file without a name (open with O_TMPFILE) is refused with EOPNOTSUPP, as on vfat or a network
// file system.
bool refuserLesFichiersAnonymes();
