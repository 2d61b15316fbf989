# The menu entry, written at install time for the program and folder of that install. A path
# may hold any character but a line break: the Desktop Entry rules escape it, first as an
# argument quoted in double quotes (`"`, backquote, `$` and `\` after a backslash), then as a
# string value (a backslash doubled), and `%`, which would start a field code, doubled.
function(DesktopString text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(DesktopQuotedArgument text out)
  foreach(special "\\" "\"" "`" "$")
    string(REPLACE "${special}" "\\${special}" text "${text}")
  endforeach()
  DesktopString("${text}" text)
  string(REPLACE "%" "%%" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(WriteDesktopEntry template staging program folder)
  if(program MATCHES "\n" OR folder MATCHES "\n")
    message(FATAL_ERROR "A menu entry cannot name a path with a line break: ${folder}")
  endif()
  DesktopQuotedArgument("${program}" PLINKAR_EXEC)
  DesktopString("${folder}" PLINKAR_DIR)
  configure_file("${template}" "${staging}/plinkar.desktop" @ONLY)
endfunction()
