# External libraries every area may use. Only host/ includes SDL, GL, EGL, curl, OpenSSL or POSIX
# headers; the runtime links the rest directly (zlib, image codecs, json-c, ...).
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)

set(KV_EXTERNAL_INCLUDE_DIRS ${ZLIB_INCLUDE_DIRS})
set(KV_EXTERNAL_LIBRARIES ZLIB::ZLIB Threads::Threads ${CMAKE_DL_LIBS})

# Window, events and the GPU device of host/.
list(APPEND KV_EXTERNAL_INCLUDE_DIRS ${SDL2_INCLUDE_DIRS} ${OPENGL_INCLUDE_DIR} ${OPENGL_EGL_INCLUDE_DIRS})
list(APPEND KV_EXTERNAL_LIBRARIES SDL2::SDL2 OpenGL::OpenGL OpenGL::EGL)

# JSON: the data-file builder's manifest (tools/kvdpack).
find_package(json-c CONFIG REQUIRED)
list(APPEND KV_EXTERNAL_LIBRARIES json-c::json-c)

# HTTP requests of host/ (libcurl; its headers are included by host/ only). Only its headers:
# host/ opens the library with the first request (linked, it and the libraries it pulls in
# would cost every process's start some 7 ms).
find_package(CURL REQUIRED)
list(APPEND KV_EXTERNAL_INCLUDE_DIRS ${CURL_INCLUDE_DIRS})

# Image codecs of the texture pages and image files (PNG, JPEG, GIF) and bzip2 for compressed
# compact pages.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
find_package(BZip2 REQUIRED)
list(APPEND KV_EXTERNAL_INCLUDE_DIRS ${PNG_INCLUDE_DIRS} ${JPEG_INCLUDE_DIRS} ${GIF_INCLUDE_DIRS}
     ${BZIP2_INCLUDE_DIRS})
list(APPEND KV_EXTERNAL_LIBRARIES PNG::PNG JPEG::JPEG GIF::GIF BZip2::BZip2)

# Fonts loaded at run time and the glyph pages that kvdpack renders.
find_package(Freetype REQUIRED)
list(APPEND KV_EXTERNAL_INCLUDE_DIRS ${FREETYPE_INCLUDE_DIRS})
list(APPEND KV_EXTERNAL_LIBRARIES Freetype::Freetype)

# ZIP archives for the unzip command (runtime/Files/Run). Debian's CMake package of libzip
# names files it does not ship, so pkg-config finds it. Only its headers: host/ZipCalls opens the
# library with the first archive (linked, it and the libcrypto it pulls in cost every start some
# 1.5 MB resident); the unzip tests link it to make their archives.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
list(APPEND KV_EXTERNAL_INCLUDE_DIRS ${LIBZIP_INCLUDE_DIRS})

# Ogg Vorbis sounds: decoded whole or while they play (runtime/Files/Sound). The encoder makes
# the tests' sounds and the default data's placeholder music (kvdgen).
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
list(APPEND KV_EXTERNAL_LIBRARIES PkgConfig::VORBISFILE)

# Rigid-body physics of the rooms' physics worlds (runtime/Files/Physics).
find_library(BOX2D_LIBRARY box2d REQUIRED)
list(APPEND KV_EXTERNAL_LIBRARIES ${BOX2D_LIBRARY})

# TLS of WebSocket connections (OpenSSL; included by host/ only). Only its headers: host/TlsCalls
# opens libssl with the first secure connection; the tests' TLS relay links it.
find_package(OpenSSL REQUIRED)
list(APPEND KV_EXTERNAL_INCLUDE_DIRS ${OPENSSL_INCLUDE_DIR})

# Video playback of host/video: open and demux, decode, picture and sound conversion (FFmpeg).
# Only its headers: host/video opens the libraries on the first video (they and the libraries
# they pull in would cost every process's start some 35 ms); kvvideogen links them.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale libswresample)
list(APPEND KV_EXTERNAL_INCLUDE_DIRS ${FFMPEG_INCLUDE_DIRS})
