# Writes the text file SOURCE to TARGET with DOS line ends (CR LF), leaving TARGET alone when it
# already holds that text. Run with cmake -DSOURCE=... -DTARGET=... -P crlf.cmake.
file(READ ${SOURCE} _text)
string(REPLACE "\r\n" "\n" _text "${_text}")
string(REPLACE "\n" "\r\n" _text "${_text}")
set(_old "")
if(EXISTS ${TARGET})
  file(READ ${TARGET} _old)
endif()
if(NOT _old STREQUAL _text)
  file(WRITE ${TARGET} "${_text}")
endif()
