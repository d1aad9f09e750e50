# cmake -DSHELL=page.html -DSCRIPT=program.js -DOUTPUT=out.html -P inline_script.cmake
# Puts the script into the page where it says {{{ SCRIPT }}}.
file(READ ${SHELL} page)
file(READ ${SCRIPT} script)
string(FIND "${script}" "</script" closing)
if(NOT closing EQUAL -1)
  message(FATAL_ERROR "${SCRIPT} holds a closing script tag")
endif()
string(REPLACE "{{{ SCRIPT }}}" "<script>\n${script}\n</script>" page "${page}")
file(WRITE ${OUTPUT} "${page}")
