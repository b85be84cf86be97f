#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// The coefficient memory the caller allows the pictures under way to hold together. A picture waits for
// its share; one alone may take more than the whole, so that none waits for ever.
class AccordMemoire
{
public:
    void fixer(std::int64_t octets);
    void prendre(std::int64_t octets);
    void rendre(std::int64_t octets);

private:
    std::mutex m_verrou;
    std::condition_variable m_libere;
    std::int64_t m_accorde = 0;
    std::int64_t m_tenu = 0;
};
