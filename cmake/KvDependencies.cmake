# External libraries every area may use. Only host/ includes SDL, GL, EGL, curl or POSIX headers;
# the runtime links the rest directly (zlib, image codecs, json-c, ...).
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)

set(KV_EXTERNAL_INCLUDE_DIRS ${ZLIB_INCLUDE_DIRS})
set(KV_EXTERNAL_LIBRARIES ZLIB::ZLIB Threads::Threads ${CMAKE_DL_LIBS})
