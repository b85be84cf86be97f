/*
 * Serves two class names with one object type that reports the name it was created under; creer
 * answers null for another class or interface.
 */
#include "IEssai.h"

#include "composants/Exports.h"

#include <cstring>

namespace {

CompteurObjets compteur;

class ObjetEssai final : public ObjetCompte<IEssai>
{
public:
    explicit ObjetEssai(const QString &classe) : ObjetCompte(compteur), m_classe(classe) {}
    QString classe() const override { return m_classe; }

private:
    QString m_classe;
};

QStringList classesServies()
{
    return {QLatin1String(Essai::ClassePremiere), QLatin1String(Essai::ClasseSeconde)};
}

void *creer(const char *classe, const char *interface)
{
    const QString nom = QString::fromUtf8(classe);
    if (std::strcmp(interface, IEssai::Identite) != 0 || !classesServies().contains(nom))
        return nullptr;
    // Cast to the interface first, since the receiver turns the void * back into IEssai *.
    return static_cast<IEssai *>(new ObjetEssai(nom));
}

} // namespace

COMPOSANT_EXPORTS(classesServies(), creer, compteur)
