// Precompiled for every widget test program (tests/CMakeLists.txt): the test set and the Qt
// Widgets classes most tests of forms and dialogs use. QTest stays out: its headers read a
// directory macro that differs between the test programs.
#pragma once

#include "support/vorkompiliert.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>

#include "engines/tturniercontroller.h"
#include "utility/tdatamoduletranslation.h"
#include "utility/ttextuebersetzer.h"
