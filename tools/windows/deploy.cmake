# Lays out the folder a Windows user gets, afresh: Sorvantine.exe, the Qt plugins it loads, every
# DLL that they import from Qt or the mingw runtime (followed through the import tables, so no
# more and no fewer), the manual and an empty Maps folder.
#
# cmake -DPROGRAM=<exe> -DQT_PREFIX=<qt> -DGCC_DIR=<dir of libstdc++-6.dll> -DSYSROOT=<mingw root>
#       -DMANUAL=<pdf> -DOBJDUMP=<objdump> -DSTRIP=<strip> -DDEST=<folder> -P deploy.cmake
cmake_minimum_required(VERSION 3.25)

set(plugins platforms/qwindows.dll styles/qwindowsvistastyle.dll)
set(search_dirs ${QT_PREFIX}/bin ${GCC_DIR} ${SYSROOT}/lib ${SYSROOT}/bin)

file(REMOVE_RECURSE ${DEST})
file(MAKE_DIRECTORY ${DEST}/Maps ${DEST}/Manual)
file(COPY_FILE ${PROGRAM} ${DEST}/Sorvantine.exe)
file(COPY_FILE ${MANUAL} ${DEST}/Manual/Sorvantine_User_Manual_1_0.pdf)

set(pending ${DEST}/Sorvantine.exe)
foreach(plugin IN LISTS plugins)
  get_filename_component(kind ${plugin} DIRECTORY)
  file(MAKE_DIRECTORY ${DEST}/${kind})
  file(COPY_FILE ${QT_PREFIX}/plugins/${plugin} ${DEST}/${plugin})
  list(APPEND pending ${DEST}/${plugin})
endforeach()

# Every DLL a binary imports that is not a system DLL, found in the Qt or mingw folders.
set(copied)
while(pending)
  list(POP_FRONT pending binary)
  execute_process(COMMAND ${OBJDUMP} -p ${binary} OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
  foreach(line IN LISTS imports)
    string(REGEX REPLACE "DLL Name: " "" dll "${line}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" key)
    if(key IN_LIST copied)
      continue()
    endif()
    foreach(dir IN LISTS search_dirs)
      if(EXISTS ${dir}/${dll})
        file(COPY_FILE ${dir}/${dll} ${DEST}/${dll})
        list(APPEND copied ${key})
        list(APPEND pending ${DEST}/${dll})
        break()
      endif()
    endforeach()
  endforeach()
endwhile()
list(SORT copied)

# The builds keep their debug information and symbols (the mingw runtime too); the user's
# copies go without: the DLLs export through their export tables.
file(GLOB_RECURSE binaries ${DEST}/*.exe ${DEST}/*.dll)
foreach(binary IN LISTS binaries)
  execute_process(COMMAND ${STRIP} --strip-unneeded ${binary} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
message(STATUS "Deployed ${DEST} with ${copied}")

# The uninstaller deletes exactly these files and then the folders if they are empty, so that
# the user's maps and anything else put beside the program stay.
get_filename_component(deploy_parent ${DEST} DIRECTORY)
file(GLOB_RECURSE deployed RELATIVE ${DEST} ${DEST}/*)
list(SORT deployed)
set(nsh "; Written by deploy.cmake: what the installer puts into the program's folder.\n")
foreach(file IN LISTS deployed)
  string(REPLACE "/" "\\" file "${file}")
  string(APPEND nsh "Delete \"$INSTDIR\\${file}\"\n")
endforeach()
file(WRITE ${deploy_parent}/uninstall-files.nsh "${nsh}")
