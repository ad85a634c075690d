# Writes the delivered serial port setting: port 1, one line ending in CR LF.
if(NOT OUT)
  message(FATAL_ERROR "OUT not set")
endif()
if(NOT EXISTS "${OUT}")
  file(WRITE "${OUT}" "1\r\n")
endif()
