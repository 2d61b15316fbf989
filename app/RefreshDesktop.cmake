# Tells the desktop that the menu entries or the icons in a data folder changed, so the menu
# and the icons show the change without a new login. Each tool runs where it is installed. A
# folder left with nothing but its cache loses the cache too: nothing is left to describe.
function(RefreshCache folder cache tool)
  if(NOT IS_DIRECTORY "${folder}")
    return()
  endif()
  file(GLOB_RECURSE content LIST_DIRECTORIES false "${folder}/*")
  list(REMOVE_ITEM content "${folder}/${cache}")
  if(NOT content)
    file(REMOVE "${folder}/${cache}")
    return()
  endif()
  find_program(program ${tool} NO_CACHE)
  if(program)
    execute_process(COMMAND "${program}" ${ARGN} "${folder}")
  endif()
endfunction()

function(RefreshDesktop data_home)
  RefreshCache("${data_home}/applications" mimeinfo.cache update-desktop-database -q)
  # The user's hicolor folder has no theme index of its own: the system's theme describes it.
  RefreshCache("${data_home}/icons/hicolor" icon-theme.cache gtk-update-icon-cache -q -f -t)
endfunction()
