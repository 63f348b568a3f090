# SORVANTINE_SANITIZE=address,undefined adds _GLIBCXX_ASSERTIONS; thread builds the threaded code for TSan.
if(SORVANTINE_SANITIZE)
  add_compile_options(-fsanitize=${SORVANTINE_SANITIZE} -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${SORVANTINE_SANITIZE})
  if(SORVANTINE_SANITIZE MATCHES "address")
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
  endif()
endif()
