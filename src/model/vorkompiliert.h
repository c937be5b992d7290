// Precompiled for every translation unit of the core, the database and the network libraries
// (cmake/QuibPch.cmake): the lowest library's set, pugixml, Qt Gui's value types and the
// domain headers most files include (the data hub, the tournament and its objects).
#pragma once

#include "utility/vorkompiliert.h"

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
