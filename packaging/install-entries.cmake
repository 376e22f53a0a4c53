# Run by cmake --install and cpack: writes the desktop entry and the KDE service menu for the
# prefix being installed to, which is known only then (cmake --install --prefix, cpack's /usr),
# and installs them. Installed in /usr/bin, the program is named alone, as every session's PATH
# finds it there; anywhere else by its full path, since a session whose PATH lacks that folder
# would hide the entry (TryExec) and could not start it.
#   QUILLON_ENTRY_TEMPLATES  the folder of the two .desktop.in files
#   QUILLON_ENTRY_WORK       a folder of the build to write them into
#   QUILLON_APP_ID, QUILLON_PROGRAM (the program's file name)
#   QUILLON_BINDIR, QUILLON_DATADIR (each relative to the prefix, or absolute)

cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

# One argument of an Exec line, as the freedesktop.org desktop entry format reads it: quoted
# where it holds a reserved character, with ", `, $ and \ escaped inside the quotes; % doubled
# (it would start a field code); and every \ then doubled again, as a string value's escape.
function(quillon_exec_argument text out)
  if(text MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" text "${text}")
    set(text "\"${text}\"")
  endif()
  string(REPLACE "%" "%%" text "${text}")
  string(REPLACE "\\" "\\\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(quillon_under_prefix folder out)
  if(IS_ABSOLUTE "${folder}")
    set(full "${folder}")
  else()
    set(full "${CMAKE_INSTALL_PREFIX}/${folder}")
  endif()
  cmake_path(NORMAL_PATH full)
  string(REGEX REPLACE "(.)/+$" "\\1" full "${full}")
  set(${out} "${full}" PARENT_SCOPE)
endfunction()

quillon_under_prefix("${QUILLON_BINDIR}" bindir)
quillon_under_prefix("${QUILLON_DATADIR}" datadir)
if(bindir STREQUAL "/usr/bin")
  set(QUILLON_TRY_EXEC "${QUILLON_PROGRAM}")
  set(QUILLON_EXEC "${QUILLON_PROGRAM}")
else()
  set(program "${bindir}/${QUILLON_PROGRAM}")
  # A value of a desktop entry is one line.
  if(program MATCHES "[\n\r]")
    message(FATAL_ERROR "the desktop entry cannot name a program whose path holds a line break: "
      "${program}")
  endif()
  string(REPLACE "\\" "\\\\" QUILLON_TRY_EXEC "${program}")
  string(REPLACE "\t" "\\t" QUILLON_TRY_EXEC "${QUILLON_TRY_EXEC}")
  quillon_exec_argument("${program}" QUILLON_EXEC)
endif()

foreach(pair "${QUILLON_APP_ID}.desktop.in;applications"
    "${QUILLON_APP_ID}.servicemenu.desktop.in;kio/servicemenus")
  list(GET pair 0 template)
  list(GET pair 1 folder)
  set(written "${QUILLON_ENTRY_WORK}/${folder}/${QUILLON_APP_ID}.desktop")
  configure_file("${QUILLON_ENTRY_TEMPLATES}/${template}" "${written}" @ONLY)
  # KDE trusts service menus in the system's data folders without an executable bit.
  file(INSTALL "${written}" DESTINATION "${datadir}/${folder}"
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()

cmake_policy(POP)
