// Precompiled for every translation unit of the user-interface libraries (cmake/QuibPch.cmake):
// the core's set and the Qt Widgets classes most forms and dialogs use.
#pragma once

#include "model/vorkompiliert.h"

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
