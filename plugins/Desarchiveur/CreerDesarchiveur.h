#pragma once

#include "composants/Ref.h"
#include "extraction/Limites.h"
#include "lib_Desarchiveur.h"

// The unpacking component made directly, for programs that link it instead of going through the registry.
// Tests pass lower bounds.
Ref<_Desarchiveur> creerDesarchiveur(const Limites &limites = {});
