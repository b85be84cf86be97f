#pragma once

#include <unistd.h>

#include <utility>

// Owns one open file descriptor and closes it when it goes out of scope.
class Descripteur
{
public:
    explicit Descripteur(int fd = -1) : m_fd(fd) {}
    Descripteur(Descripteur &&autre) noexcept : m_fd(std::exchange(autre.m_fd, -1)) {}
    Descripteur &operator=(Descripteur &&autre) noexcept
    {
        std::swap(m_fd, autre.m_fd);
        return *this;
    }
    ~Descripteur()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    int fd() const { return m_fd; }
    // The descriptor, now the caller's to close.
    int liberer() { return std::exchange(m_fd, -1); }
    bool valide() const { return m_fd >= 0; }

private:
    int m_fd;
};
