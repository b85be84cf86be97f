#pragma once

// Nothing of Qt here: the unpacking helper, which links no Qt, reports the same numbers and texts.

// Every failure the system can report, with the number shown in error boxes and by qmb2kel.
// The numbers of the first block are those users of the original desktop already know.
enum class Echec : int
{
    AppelIncorrect = 5,
    Depassement = 6,
    MemoireInsuffisante = 7,
    IndiceHorsLimites = 9,
    TypeIncompatible = 13,
    BibliothequeIntrouvable = 48,
    ErreurInterne = 51,
    NomFichierIncorrect = 52,
    FichierIntrouvable = 53,
    DisquePlein = 61,
    ErreurEntreeSortie = 57,
    LectureAuDelaFin = 62,
    PeripheriqueIndisponible = 68,
    PermissionRefusee = 70,
    AccesChemin = 75,
    CheminIntrouvable = 76,
    ValeurIncorrecte = 380,
    ClasseNonInscrite = 429,
    CreationRefusee = 430,
    PointEntreeIntrouvable = 453,
    ImageIncorrecte = 481,
    ConversionImpossible = -45,

    // Refusals of the unpacking component, returned by Extraire.
    ArchiveIllisible = 1001,
    EntreeHorsDestination = 1002,
    EntreeInterdite = 1003,
    ArchiveTropVolumineuse = 1004,
    EntreeChiffree = 1005,
    EntreeEnDouble = 1006,
    EcritureArchiveImpossible = 1007,
    CheminTropProfond = 1008,
    ExtractionHorsBudget = 1009,
    ExtracteurIndisponible = 1010,
    ExtractionInterrompue = 1011,

    // The system under the engine refused what a run needs (a thread, most often).
    RessourceRefusee = 2001,

    // The output a menu asks for, refused before anything is written.
    SortieTropVolumineuse = 3001,
    // Another conversion is writing into the same output folder.
    DossierOccupe = 3002,
};

// The French description of a failure, in UTF-8, as a user reads it.
const char *texteEchec(Echec echec);

// What leads a library's own words, often English, after the French description.
inline constexpr const char *PrefixeDetail = " Détail : ";
