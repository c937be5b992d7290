// Precompiled for every test program (tests/CMakeLists.txt): at -O0 most of a test file's
// compile time is reading these headers, the standard library, Qt Core and Gui, pugixml,
// GoogleTest and the domain headers nearly every test includes. Only headers that change seldom
// belong here; a change rebuilds every test.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <tl/expected.hpp>

#include <deque>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include <QColor>
#include <QDate>
#include <QThread>
#include <QVariantMap>

#include <pugixml.hpp>

#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "utility/nxlogging.h"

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
