#pragma once

// Closes the system to the calling process before it reads an untrusted archive, for the rest of its life:
// no new privileges; through Landlock (where the kernel has it) reading only the archive and writing only
// beneath the workspace; through seccomp no socket, no exec, no ptrace and none of the calls that reach
// beyond the process. What the process already holds open stays usable.
// Throws Refus when the kernel offers a layer and refuses to set it.
void confiner(const char *archive, const char *espace);
