# Where `cmake --install` and the package put things (GNUInstallDirs):
#   bin/triviora, bin/triviora-server, lib/libtriviora_jni.so
#   share/triviora/assets/          rendered art, sounds and music
#   share/triviora/server/content/  the local server's templates and question bank
#   share/triviora/server/patch/    the files its patch list offers
#   share/triviora/server/profile/  its profile pictures
# The programs find share/triviora relative to their own folder
# (src/base/Program_Data.h), so every prefix works without rebuilding.
set(TRIVIORA_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/triviora)
file(RELATIVE_PATH TRIVIORA_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/triviora)
