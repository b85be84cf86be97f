#pragma once

#include <utility>

// Holds one reference to a component object and gives it back when it goes out of scope.
template <class T> class Ref
{
public:
    Ref() = default;
    // Takes over a reference the caller already owns.
    explicit Ref(T *objet) : m_objet(objet) {}
    Ref(const Ref &autre) : m_objet(autre.m_objet)
    {
        if (m_objet)
            m_objet->AddRef();
    }
    Ref(Ref &&autre) noexcept : m_objet(std::exchange(autre.m_objet, nullptr)) {}
    Ref &operator=(Ref autre) noexcept
    {
        std::swap(m_objet, autre.m_objet);
        return *this;
    }
    ~Ref() { liberer(); }

    void liberer()
    {
        if (m_objet)
            std::exchange(m_objet, nullptr)->Release();
    }
    T *get() const { return m_objet; }
    T *operator->() const { return m_objet; }
    explicit operator bool() const { return m_objet != nullptr; }

private:
    T *m_objet = nullptr;
};
