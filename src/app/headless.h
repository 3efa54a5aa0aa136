#pragma once

#include "app/app_options.h"

namespace tess {
// Runs the automation mode; returns the process exit code.
int runHeadless(const AppOptions& options);
}  // namespace tess
