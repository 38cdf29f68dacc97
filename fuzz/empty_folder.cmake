# Fails when FOLDER holds anything: what a fuzz run wrote below its temporary folder must be gone.
file(GLOB entries LIST_DIRECTORIES true "${FOLDER}/*" "${FOLDER}/.*")
if(entries)
  message(FATAL_ERROR "left behind in ${FOLDER}: ${entries}")
endif()
