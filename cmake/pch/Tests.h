// The test framework's headers on top of the common ones, compiled once per test executable.
#pragma once
#include "Common.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
