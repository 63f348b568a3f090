# The whole program for Windows: every subsystem from the same sources as on Linux, linked
# against Qt for Windows (CMAKE_PREFIX_PATH names the prefix scripts/build-qt-windows prints),
# with the host's moc, rcc and uic.
#
# The images the build draws (tools/render) and the user manual (tools/manual) are made by host
# programs. The Windows build takes them from the Linux build named by SORVANTINE_HOST_BUILD, so
# that the resources are the same bytes as on Linux.
set(SORVANTINE_HOST_BUILD "" CACHE PATH "The Linux build whose drawn images and manual the Windows build takes")
if(NOT IS_DIRECTORY "${SORVANTINE_HOST_BUILD}")
  message(FATAL_ERROR "The Windows build needs -DSORVANTINE_HOST_BUILD=<the Linux build folder>")
endif()
set(SORVANTINE_HOST_QRC ${SORVANTINE_HOST_BUILD}/res/generated/sorvantine.qrc)
set(SORVANTINE_MANUAL_PDF ${SORVANTINE_HOST_BUILD}/manual/Sorvantine_User_Manual_1_0.pdf)

find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Test)
find_package(Threads REQUIRED)

# GoogleTest from Debian's sources, built by the same compiler.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

enable_testing()

foreach(folder IN LISTS sorvantine_program_folders)
  add_subdirectory(${folder})
endforeach()
# The stand-in driver, DJ library and console command beside the program and its tests, so that
# the window tests that need a console run against the driver under Wine.
add_subdirectory(sim/win32)
add_subdirectory(bench/windows)

# The user's folder, laid out exactly (tools/windows/deploy.cmake): the program, the Qt DLLs and
# plugins it loads, the mingw runtime, the manual and an empty Maps folder.
set(SORVANTINE_DEPLOY_DIR ${CMAKE_BINARY_DIR}/deploy/Sorvantine)
get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE mingw_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(mingw_gcc_dir "${mingw_libstdcxx}" DIRECTORY)
set(deploy_stamp ${CMAKE_BINARY_DIR}/deploy/deployed.stamp)
add_custom_command(
  OUTPUT ${deploy_stamp}
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:sorvantine> -DQT_PREFIX=${qt_prefix}
          -DGCC_DIR=${mingw_gcc_dir} -DSYSROOT=${CMAKE_FIND_ROOT_PATH} -DMANUAL=${SORVANTINE_MANUAL_PDF}
          -DOBJDUMP=${CMAKE_OBJDUMP} -DSTRIP=${CMAKE_STRIP} -DDEST=${SORVANTINE_DEPLOY_DIR}
          -P ${CMAKE_SOURCE_DIR}/tools/windows/deploy.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${deploy_stamp}
  DEPENDS sorvantine ${SORVANTINE_MANUAL_PDF} ${CMAKE_SOURCE_DIR}/tools/windows/deploy.cmake
  COMMENT "Laying out the user's folder in deploy/Sorvantine"
  VERBATIM)
add_custom_target(sorvantine_deploy ALL DEPENDS ${deploy_stamp})

# Sorvantine-1.0-Setup.exe, made with NSIS from the deployed folder.
find_program(MAKENSIS makensis REQUIRED)
set(SORVANTINE_INSTALLER ${CMAKE_BINARY_DIR}/Sorvantine-${PROJECT_VERSION}-Setup.exe)
add_custom_command(
  OUTPUT ${SORVANTINE_INSTALLER}
  COMMAND ${MAKENSIS} -V2 -NOCD -DSOURCE_DIR=${SORVANTINE_DEPLOY_DIR} -DVERSION=${PROJECT_VERSION}
          -DOUTFILE=${SORVANTINE_INSTALLER} ${CMAKE_SOURCE_DIR}/tools/windows/Sorvantine.nsi
  DEPENDS ${deploy_stamp} ${CMAKE_SOURCE_DIR}/tools/windows/Sorvantine.nsi
  COMMENT "Making Sorvantine-${PROJECT_VERSION}-Setup.exe"
  VERBATIM)
add_custom_target(sorvantine_installer ALL DEPENDS ${SORVANTINE_INSTALLER})

# Test binaries run under Wine, one fresh prefix per binary (sorvantine_add_test), finding the
# Qt and mingw DLLs where they are.
set(SORVANTINE_WINE_TEST_COMMAND ${CMAKE_SOURCE_DIR}/tests/windows/run-wine-test)
set(SORVANTINE_WINE_TEST_ENVIRONMENT
    "SORVANTINE_WINE_PATH=${qt_prefix}/bin:${mingw_gcc_dir}:${CMAKE_FIND_ROOT_PATH}/lib")

# Declared by the test folders for the sanitizer builds; nothing here builds it.
add_custom_target(sorvantine_sanitized_tests)

# The window tests that need no driver, from the same folders as on Linux (their tests that need
# the simulated console are left out there when it is not built).
add_subdirectory(tests/ui/app)
add_subdirectory(tests/ui/widgets)
add_subdirectory(tests/ui/editor)
# File > Print's pictures are compared with the Linux build's (tests/windows): their tests take
# the windows platform with its FreeType font engine, so that the names are drawn from the same
# font files (Wine's font replacements) by the same rasteriser as on Linux.
set(wine_test_environment ${SORVANTINE_WINE_TEST_ENVIRONMENT})
list(APPEND SORVANTINE_WINE_TEST_ENVIRONMENT "QT_QPA_PLATFORM=windows:fontengine=freetype")
add_subdirectory(tests/ui/commands)
set(SORVANTINE_WINE_TEST_ENVIRONMENT ${wine_test_environment})
add_subdirectory(tests/unit/res)
add_subdirectory(tests/unit/formats)
# The installer and the installed program under Wine.
add_subdirectory(tests/windows)

# The Windows tests' stand-in DJ library (one fixed device, no driver behind it), which the tests
# put beside the installed program: the installer carries none.
add_library(sorvantine_test_djapi MODULE tests/win32/StandInDJApi.cpp)
target_include_directories(sorvantine_test_djapi PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
set_target_properties(sorvantine_test_djapi PROPERTIES PREFIX "" OUTPUT_NAME QDJAPI
                      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/standin)
sorvantine_warnings(sorvantine_test_djapi)

# The baseline of the Windows start-up benchmark (bench/windows): the bare dialog of the Linux
# benchmark, a window program like Sorvantine.exe, against the same Qt.
add_executable(bench_bare_dialog WIN32 bench/startup/BareDialog.cpp)
target_link_libraries(bench_bare_dialog PRIVATE Qt6::Widgets)
sorvantine_warnings(bench_bare_dialog)
