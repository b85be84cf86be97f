#pragma once

// The conversion library's version, written into every project file.
namespace Version {
constexpr int Majeure = 1;
constexpr int Mineure = 3;
constexpr int Revision = 3;
} // namespace Version
