#pragma once

#include "extraction/Limites.h"
#include "lib_Desarchiveur.h"

// The objects of this component alive in the program or library that holds it.
CompteurObjets &compteurDesarchiveurs();

// The unpacking component's object: its properties, and the extraction they drive.
class Desarchiveur final : public ObjetCompte<_Desarchiveur>
{
public:
    explicit Desarchiveur(const Limites &limites = {});

    void setCheminArchive(const QString &chemin) override { m_archive = chemin; }
    QString CheminArchive() const override { return m_archive; }
    void setRepDestination(const QString &dossier) override { m_destination = dossier; }
    QString RepDestination() const override { return m_destination; }
    void setRemplacerExistants(bool oui) override { m_remplacer = oui; }
    bool RemplacerExistants() const override { return m_remplacer; }
    int Extraire(QString &Filtre, QString &Liste) override;
    QString TexteErreur() const override { return m_texteErreur; }

private:
    ~Desarchiveur() override = default;

    Limites m_limites;
    QString m_archive;
    QString m_destination;
    bool m_remplacer = false;
    QString m_texteErreur;
};
