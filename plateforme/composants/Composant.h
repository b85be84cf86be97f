#pragma once

#include "Export.h"

#include <atomic>

// Base of every interface a component library hands out. Objects are reference-counted: the creator
// receives one reference and gives it back with Release().
class PLATEFORME_EXPORT Composant
{
public:
    virtual void AddRef() = 0;
    virtual void Release() = 0;

protected:
    virtual ~Composant() = default;
};

// The live objects of one component library, so that DllCanUnloadNow can answer truthfully.
class CompteurObjets
{
public:
    void plus() { ++m_vivants; }
    void moins() { --m_vivants; }
    bool aucun() const { return m_vivants == 0; }

private:
    std::atomic<int> m_vivants{0};
};

// Reference counting for a component class implementing Interface.
template <class Interface> class ObjetCompte : public Interface
{
public:
    explicit ObjetCompte(CompteurObjets &compteur) : m_compteur(compteur) { m_compteur.plus(); }
    ObjetCompte(const ObjetCompte &) = delete;
    ObjetCompte &operator=(const ObjetCompte &) = delete;

    void AddRef() override { ++m_references; }
    void Release() override
    {
        if (--m_references == 0)
            delete this;
    }

protected:
    ~ObjetCompte() override { m_compteur.moins(); }

private:
    std::atomic<int> m_references{1};
    CompteurObjets &m_compteur;
};
