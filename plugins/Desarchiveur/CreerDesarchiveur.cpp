/*
 * Puts each new Desarchiveur straight into a Ref, as its private destructor forbids a plain
 * delete.
 */
#include "CreerDesarchiveur.h"

#include "Desarchiveur.h"

Ref<_Desarchiveur> creerDesarchiveur(const Limites &limites)
{
    return Ref<_Desarchiveur>(new Desarchiveur(limites));
}
