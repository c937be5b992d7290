// Precompiled for every widget test program (tests/CMakeLists.txt): the test set, the
// user-interface libraries' set and QTest.
#pragma once

#include "support/vorkompiliert.h"
#include "ui/main/basis/vorkompiliert.h"

#include <QTest>
