# Fails when a library includes one above it. The libraries stand in one
# direction, each using only those below it:
#
#   picture/  ->  dxf/  ->  platform/
#
# and none of them uses a window toolkit. Run as `cmake -DROOT=<source dir>
# -P check_layers.cmake`: the build runs it on every build, the tests on a
# planted fault.
set(above_platform dxf picture ui batch app)
set(above_dxf picture ui batch app)
set(above_picture ui batch app)

set(faults "")
foreach(library platform dxf picture)
  file(GLOB_RECURSE sources "${ROOT}/${library}/*.h" "${ROOT}/${library}/*.cc")
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^#include [\"<]")
    foreach(line ${includes})
      foreach(higher ${above_${library}})
        if(line MATCHES "^#include \"${higher}/")
          string(APPEND faults "\n  ${source}: ${line} (${library}/ is below ${higher}/)")
        endif()
      endforeach()
      if(line MATCHES "^#include <Q")
        string(APPEND faults "\n  ${source}: ${line} (${library}/ uses no window toolkit)")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "A library includes one above it:${faults}")
endif()
