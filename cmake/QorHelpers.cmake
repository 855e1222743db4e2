# Small declarative helpers for the folders' CMakeLists.

set(QOR_INCLUDE_DIRS ${PROJECT_SOURCE_DIR}/Common/Include ${PROJECT_SOURCE_DIR}/Include)

# qor_library(NAME SOURCES ... LINKS ...): a shared stand-in core library.
function(qor_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${QOR_INCLUDE_DIRS})
  target_link_libraries(${name} PUBLIC Qt5::Core Qt5::Gui Qt5::Widgets Boost::headers ${ARG_LINKS})
endfunction()

# qor_plugin(NAME SOURCES ... LINKS ...): a plug-in loaded by the host with dlopen.
# Plug-ins may leave host symbols undefined, so no --no-undefined here.
function(qor_plugin name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${QOR_INCLUDE_DIRS})
  target_link_libraries(${name} PRIVATE Qt5::Core Qt5::Gui Qt5::Widgets Boost::headers ${ARG_LINKS})
  # Tests of the plug-in's own classes link it and include its folder.
  target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${QOR_PLUGIN_DIR})
  set_property(GLOBAL APPEND PROPERTY QOR_PLUGINS ${name})
endfunction()

# qor_test(NAME SOURCES ... LINKS ... [PREFIX P]): a GoogleTest executable whose cases
# are registered with CTest under "P." (default: NAME).
function(qor_test name)
  cmake_parse_arguments(ARG "" "PREFIX" "SOURCES;LINKS" ${ARGN})
  if(NOT ARG_PREFIX)
    set(ARG_PREFIX ${name})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${QOR_INCLUDE_DIRS})
  target_link_libraries(${name} PRIVATE QorTestSupport GTest::gtest GTest::gmock ${ARG_LINKS})
  # Plug-ins loaded by the tests bind to the clock seam defined in the executable.
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  get_property(plugins GLOBAL PROPERTY QOR_PLUGINS)
  if(plugins)
    add_dependencies(${name} ${plugins})
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${ARG_PREFIX}."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    # Discovered tests get their properties as a flat list, so no value may hold a ';':
    # one variable per property (the test main makes the platform offscreen by itself).
    PROPERTIES ENVIRONMENT "QOR_PLUGIN_DIR=${QOR_PLUGIN_DIR}"
               ENVIRONMENT_MODIFICATION "QOR_SOURCE_DIR=set:${PROJECT_SOURCE_DIR}")
endfunction()
