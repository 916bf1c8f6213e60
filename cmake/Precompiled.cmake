# Precompiled headers. A clean build spent most of its time parsing the same Qt and GoogleTest
# headers in every file; each set below is compiled once per build folder, in a small target of
# its own, and reused (REUSE_FROM) by every library or test that sees the same Qt modules. A set
# holds only headers of the modules its users link, so a file compiles the same without it.
option(FERROVANE_PCH "Compile the common Qt and GoogleTest headers once" ON)
# A header is reused only where the macros it was compiled under are the same. The libraries over
# libsecret compile with -pthread (GLib's flags), which defines _REENTRANT; every target does, so
# that all of them can share.
if(FERROVANE_PCH)
  add_compile_options(-pthread)
endif()

set(FERROVANE_PCH_CORE
  <algorithm> <functional> <memory> <optional> <utility> <vector>
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject>
  <QPointer> <QRegularExpression> <QSet> <QString> <QStringList> <QStringView> <QTimer> <QUrl>)
set(FERROVANE_PCH_GUI ${FERROVANE_PCH_CORE}
  <QColor> <QGuiApplication> <QIcon> <QImage> <QPainter> <QPixmap>)
set(FERROVANE_PCH_WIDGETS ${FERROVANE_PCH_GUI}
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QHeaderView> <QLabel> <QLineEdit> <QMenu>
  <QPushButton> <QTableView> <QWidget>)
# Only the libraries that link Qt Network add these, in a header of their own.
set(FERROVANE_PCH_NETWORK <QHostAddress> <QTcpServer> <QTcpSocket>)
set(FERROVANE_PCH_TEST <gtest/gtest.h> <QElapsedTimer> <QTemporaryDir>)

set(pch_source ${PROJECT_BINARY_DIR}/pch/pch.cpp)
file(CONFIGURE OUTPUT ${pch_source} CONTENT "// Holds nothing: its target compiles a precompiled header.\n")

# The shared headers: one target per set, built only as other targets need it.
function(ferrovane_pch_set name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
  add_library(${name} STATIC EXCLUDE_FROM_ALL ${pch_source})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

if(FERROVANE_PCH)
  ferrovane_pch_set(ferrovane_pch_core HEADERS ${FERROVANE_PCH_CORE} LIBS Qt6::Core)
  ferrovane_pch_set(ferrovane_pch_gui HEADERS ${FERROVANE_PCH_GUI} LIBS Qt6::Gui)
  ferrovane_pch_set(ferrovane_pch_widgets HEADERS ${FERROVANE_PCH_WIDGETS} LIBS Qt6::Widgets)
endif()

# The sets of the tests, whose targets need GoogleTest.
function(ferrovane_pch_test_sets)
  if(FERROVANE_PCH)
    ferrovane_pch_set(ferrovane_pch_test HEADERS ${FERROVANE_PCH_GUI} ${FERROVANE_PCH_TEST}
                      LIBS Qt6::Gui GTest::gtest)
    ferrovane_pch_set(ferrovane_pch_test_widgets HEADERS ${FERROVANE_PCH_WIDGETS} ${FERROVANE_PCH_TEST}
                      LIBS Qt6::Widgets GTest::gtest)
  endif()
endfunction()

# ferrovane_precompile(<target> <libs...>): gives a library the set of the Qt modules it links.
# A library that links Qt Network compiles its own header, the set and the network headers.
function(ferrovane_precompile target)
  if(NOT FERROVANE_PCH)
    return()
  endif()
  if("Qt6::Widgets" IN_LIST ARGN)
    set(kind widgets)
  elseif("Qt6::Gui" IN_LIST ARGN)
    set(kind gui)
  else()
    set(kind core)
  endif()
  if("Qt6::Network" IN_LIST ARGN)
    string(TOUPPER ${kind} upper)
    target_precompile_headers(${target} PRIVATE ${FERROVANE_PCH_${upper}} ${FERROVANE_PCH_NETWORK})
  else()
    target_precompile_headers(${target} REUSE_FROM ferrovane_pch_${kind})
  endif()
endfunction()

# ferrovane_precompile_test(<target> [WIDGETS]): gives a test binary the tests' set.
function(ferrovane_precompile_test target)
  if(NOT FERROVANE_PCH)
    return()
  endif()
  if("WIDGETS" IN_LIST ARGN)
    target_precompile_headers(${target} REUSE_FROM ferrovane_pch_test_widgets)
  else()
    target_precompile_headers(${target} REUSE_FROM ferrovane_pch_test)
  endif()
endfunction()
