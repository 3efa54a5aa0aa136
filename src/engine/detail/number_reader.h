// The number readers are public: engine/number_reader.h.
#pragma once

#include "engine/number_reader.h"
