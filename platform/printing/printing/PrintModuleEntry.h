#pragma once

#include "ui/PrintModule.h"

// The print module's entry point (ui::kPrintModuleEntry).
extern "C" __attribute__((visibility("default"))) const ui::PrintModule *karvenfp_druck_v1();
