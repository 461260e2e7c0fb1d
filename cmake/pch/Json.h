// The common headers and nlohmann/json, for the modules most of whose files read JSON.
#pragma once
#include "Common.h"

#include <nlohmann/json.hpp>
