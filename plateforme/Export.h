#pragma once

// Default visibility on both sides, so that exception types and interfaces keep one identity across the
// component libraries and the programs that load them.
#define PLATEFORME_EXPORT __attribute__((visibility("default")))
