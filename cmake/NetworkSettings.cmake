# The network's contact values, fixed when the system is built. The screens
# lay them out in fixed columns, so their lengths are checked here.
function(zyt_setting name default length doc)
  set(${name} "${default}" CACHE STRING "${doc} (${length} characters)")
  string(LENGTH "${${name}}" actual)
  if(NOT actual EQUAL ${length})
    message(FATAL_ERROR "${name} must be exactly ${length} characters long, "
                        "but \"${${name}}\" has ${actual}.")
  endif()
  if("${${name}}" MATCHES "[\"\\\\]" OR NOT "${${name}}" MATCHES "^[ -~]*$")
    message(FATAL_ERROR "${name} may hold only printable ASCII without quotes or backslashes.")
  endif()
endfunction()

zyt_setting(firstCoordinatorPhone "1-555-555-0137" 14 "Voice number of the first coordinator")
zyt_setting(secondCoordinatorPhone "1-555-555-0188" 14 "Voice number of the second coordinator")
zyt_setting(firstBoardAddress "77:7700/10" 10 "Node address of the first coordinator's board")
zyt_setting(secondBoardAddress "77:7700/20" 10 "Node address of the second coordinator's board")
zyt_setting(hubBoardPhone "555/555-0137" 12 "The hub board's number")
zyt_setting(newUserPassword "RUSTYGATES" 10 "The hub board's password for new users")

foreach(phone firstCoordinatorPhone secondCoordinatorPhone)
  if(NOT "${${phone}}" MATCHES "^[0-9-]+$")
    message(FATAL_ERROR "${phone} may hold only digits and hyphens.")
  endif()
endforeach()
foreach(address firstBoardAddress secondBoardAddress)
  if(NOT "${${address}}" MATCHES "^[0-9]+:[0-9]+/[0-9]+$")
    message(FATAL_ERROR "${address} must read zone:net/node.")
  endif()
endforeach()
if(NOT "${hubBoardPhone}" MATCHES "^[0-9]+/[0-9]+-[0-9]+$")
  message(FATAL_ERROR "hubBoardPhone must read area/local-number.")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/network_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/network_settings.h @ONLY)
