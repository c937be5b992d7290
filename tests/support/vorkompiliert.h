// Precompiled for every test program without widgets (tests/CMakeLists.txt): GoogleTest and the
// core's set.
#pragma once

#include "model/vorkompiliert.h"

#include <set>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engines/tbackupcontroller.h"
#include "engines/tkorunde.h"
#include "engines/tsingleko.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
