# cmake -DSHELL=page.html -DSCRIPT=program.js -DICON=icon.svg -DOUTPUT=out.html -P inline_script.cmake
# Puts the script into the page where it says {{{ SCRIPT }}}, and the icon,
# as a data: URL, where it says {{{ ICON }}}: the page asks for nothing.
file(READ ${SHELL} page)
file(READ ${SCRIPT} script)
string(FIND "${script}" "</script" closing)
if(NOT closing EQUAL -1)
  message(FATAL_ERROR "${SCRIPT} holds a closing script tag")
endif()
file(READ ${ICON} icon)
# Percent-encoded: the characters that a URL or the attribute around it
# would take for their own, and the line ends.
string(STRIP "${icon}" icon)
string(REPLACE "%" "%25" icon "${icon}")
foreach(pair "#;%23" "<;%3C" ">;%3E" "\";%22" "';%27" "\n;%0A")
  list(GET pair 0 from)
  list(GET pair 1 to)
  string(REPLACE "${from}" "${to}" icon "${icon}")
endforeach()
string(REPLACE "{{{ ICON }}}" "data:image/svg+xml,${icon}" page "${page}")
string(REPLACE "{{{ SCRIPT }}}" "<script>\n${script}\n</script>" page "${page}")
file(WRITE ${OUTPUT} "${page}")
