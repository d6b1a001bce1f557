# The player opens these libraries (OPENED, separated by commas) when a run first needs them
# (SharedLibrary); linking one of them again would map it, and everything it pulls in, into every
# run from its start.
execute_process(COMMAND ${OBJDUMP} -p ${PLAYER} OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${dynamic}")
if(NOT needed)
  message(FATAL_ERROR "${PLAYER} needs no library at all: not the player?")
endif()
string(REPLACE "," ";" opened "${OPENED}")
foreach(library IN LISTS opened)
  if(needed MATCHES "NEEDED +${library}")
    message(FATAL_ERROR "${PLAYER} is linked to ${library}, which it should open on first use")
  endif()
endforeach()
