#pragma once

#include "protocole/Trame.h"

#include <stdexcept>

// Closes the system to a helper process before it reads anything untrusted, for the rest of its life: no
// new privileges; through Landlock (where the kernel has it) no file reached by its path, but below the
// workspace of an unpacking; through seccomp only the system calls its job needs, any other one ending the
// process at once (SIGSYS). What the process already holds open stays usable: that is how it gets its
// work. Sanitizer builds let their runtime read what it reads to report (SousSanitiseur).
enum class RoleAuxiliaire
{
    // Decodes pictures it was handed open and writes rows into files it was handed open: no path at all.
    Decodage,
    // Expands an archive it was handed open into the folder `espace` it was handed open, by names relative
    // to that folder's descriptors.
    Desarchivage,
};

class EchecConfinement : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Throws EchecConfinement, its text in French, when the kernel offers a layer and refuses to set it.
// `espace`: the workspace folder's descriptor, for Desarchivage; -1 otherwise.
void confiner(RoleAuxiliaire role, int espace = -1);
