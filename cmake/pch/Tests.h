// The common headers and the test framework's, compiled once for every test executable.
#pragma once
#include "Common.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
