# Run by CPack once the files are staged and before they are packed: each manual page
# becomes page.1.gz (gzip -9n, so that the same page always packs to the same bytes), as
# Debian's policy asks.
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_DIRECTORY}/*/share/man/man*/*.[1-9]")
foreach(page ${pages})
  execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${page} failed")
  endif()
endforeach()
