# Run at install time (install(SCRIPT)): writes the desktop entry into share/applications of the install prefix,
# starting the installed game by its full path, so that the prefix given to `cmake --install --prefix` is honoured
# and the entry works where bin/ is not on the PATH. Needs CORVILANE_DESKTOP_TEMPLATE.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(desktop_tryexec "${prefix}/bin/corvilane")
# An Exec path with reserved characters is quoted, with \ " ` $ escaped (and each escaping backslash doubled, as
# the entry's string escapes come first).
set(desktop_exec "${desktop_tryexec}")
if(desktop_exec MATCHES "[^A-Za-z0-9_./+,:@%-]")
  string(REPLACE "\\" "\\\\\\\\" desktop_exec "${desktop_exec}")
  foreach(c "\"" "`" "$")
    string(REPLACE "${c}" "\\\\${c}" desktop_exec "${desktop_exec}")
  endforeach()
  set(desktop_exec "\"${desktop_exec}\"")
endif()
string(REPLACE "\\" "\\\\" desktop_tryexec "${desktop_tryexec}")
set(dest "$ENV{DESTDIR}${prefix}/share/applications/corvilane.desktop")
message(STATUS "Installing: ${dest}")
configure_file("${CORVILANE_DESKTOP_TEMPLATE}" "${dest}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${dest}")
