# `make uninstall`: removes what the install put in place, by the list of installed files it
# left (MANIFEST), and the folders that leaves empty, then tells the desktop. The high-score
# file is no installed file and stays, and so do the user's data and command folders.
include("${CMAKE_CURRENT_LIST_DIR}/RefreshDesktop.cmake")

file(STRINGS "${MANIFEST}" installed)
foreach(file IN LISTS installed)
  file(REMOVE "${file}")
  if(file MATCHES "^(.*)/applications/plinkar\\.desktop$")
    set(data_home "${CMAKE_MATCH_1}")
  endif()
endforeach()

if(data_home)
  RefreshDesktop("${data_home}")
  foreach(file IN LISTS installed)
    get_filename_component(folder "${file}" DIRECTORY)
    cmake_path(IS_PREFIX data_home "${folder}" NORMALIZE inside)
    while(inside AND NOT folder STREQUAL data_home)
      file(GLOB left "${folder}/*" "${folder}/.*")
      if(left)
        break()
      endif()
      file(REMOVE_RECURSE "${folder}")
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
  endforeach()
endif()
file(REMOVE "${MANIFEST}")
