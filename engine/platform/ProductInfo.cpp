#include "engine/platform/ProductInfo.h"
