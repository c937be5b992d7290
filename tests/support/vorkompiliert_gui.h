// Precompiled for the widget test programs (tests/CMakeLists.txt): the headers of the programs
// without widgets and on top Qt Widgets, which every widget test file reads and which are the
// larger part of its compile time. Only headers that change seldom belong here; a change
// rebuilds every widget test. QTest stays out: its headers read QT_TESTCASE_BUILDDIR, which
// differs in every test program, so the compiler would refuse the precompiled header.
#pragma once

#include "support/vorkompiliert.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QWidget>
