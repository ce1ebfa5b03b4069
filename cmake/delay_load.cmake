# System DLLs that are not KnownDLLs are delay-loaded. A static import is resolved by the
# loader before the entry point can restrict the DLL search to System32, so a DLL of the
# same name planted beside a downloaded installer would load into the elevated process.
# A delay import is resolved on the first call instead, after the entry point has set the
# search order (RestrictDllSearchToSystemFolder). zlib is linked statically for the same
# reason, and because Windows ships no zlib1.dll at all.
#
# For each name below an imported target of that name is made from a delay-import
# library, so every `target_link_libraries(... crypt32)` in the tree, the third-party
# libraries' own included, links the delayed form. tools/check_imports.py fails when
# anything else than a KnownDLL is left in the installer's import table.
# gdiplus is a KnownDLL only from Windows 10; the installer declares older systems too.
set(KINST_DELAY_LOADED_DLLS bcrypt comctl32 crypt32 gdiplus iphlpapi msimg32 rasapi32 secur32
    version winhttp wintrust)

find_program(KINST_MINGW_NM x86_64-w64-mingw32-nm REQUIRED)
find_program(KINST_MINGW_DLLTOOL x86_64-w64-mingw32-dlltool REQUIRED)
find_file(KINST_MINGW_LIB_DIR lib PATHS /usr/x86_64-w64-mingw32 NO_DEFAULT_PATH REQUIRED)
set(delay_dir ${CMAKE_BINARY_DIR}/delay_load)
file(MAKE_DIRECTORY ${delay_dir})

foreach(name IN LISTS KINST_DELAY_LOADED_DLLS)
  set(import_lib ${KINST_MINGW_LIB_DIR}/lib${name}.a)
  set(delay_lib ${delay_dir}/lib${name}_delay.a)
  if(NOT EXISTS ${delay_lib} OR ${import_lib} IS_NEWER_THAN ${delay_lib})
    # The exports are the import library's __imp_ symbols.
    execute_process(COMMAND ${KINST_MINGW_NM} ${import_lib} OUTPUT_VARIABLE symbols
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "I __imp_[A-Za-z0-9_@?$]+" imports "${symbols}")
    list(TRANSFORM imports REPLACE "I __imp_" "")
    list(REMOVE_DUPLICATES imports)
    list(JOIN imports "\n" exports)
    file(WRITE ${delay_dir}/${name}.def "LIBRARY ${name}.dll\nEXPORTS\n${exports}\n")
    execute_process(COMMAND ${KINST_MINGW_DLLTOOL} --input-def ${delay_dir}/${name}.def
                            --dllname ${name}.dll --output-delaylib ${delay_lib}
                    COMMAND_ERROR_IS_FATAL ANY)
    # Members that define data rather than imports (gdiplus's image format GUIDs) are
    # copied into the delay library as they are.
    execute_process(COMMAND ${KINST_MINGW_NM} -A ${import_lib} OUTPUT_VARIABLE members
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "[^:\n]+:([^:\n]+\.o):[0-9a-f]+ [DR] " data_lines "${members}")
    set(data_members)
    foreach(line IN LISTS data_lines)
      string(REGEX REPLACE "^[^:]+:([^:]+):.*$" "\\1" member "${line}")
      list(APPEND data_members ${member})
    endforeach()
    list(REMOVE_DUPLICATES data_members)
    if(data_members)
      set(extract_dir ${delay_dir}/${name}_data)
      file(MAKE_DIRECTORY ${extract_dir})
      execute_process(COMMAND ${CMAKE_AR} x ${import_lib} ${data_members}
                      WORKING_DIRECTORY ${extract_dir} COMMAND_ERROR_IS_FATAL ANY)
      execute_process(COMMAND ${CMAKE_AR} rs ${delay_lib} ${data_members}
                      WORKING_DIRECTORY ${extract_dir} COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endif()
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${delay_lib})
  # The delay-load helper (__delayLoadHelper2) lives in the C runtime's extras.
  target_link_libraries(${name} INTERFACE mingwex)
endforeach()
