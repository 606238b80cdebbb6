// Where the tests find the checkout's files and the build's products. The folders come from one
// generated source (tests/CMakeLists.txt), so that no other compile command carries them and a
// clone in another folder reuses the compiler cache's objects.
#pragma once
#include <string>

namespace test_paths {

const char* SourceDir();             // the checkout
const char* DefaultDataFile();       // the default game data, build/data.kvd
const char* KvrunProgram();          // the built kvrun
const char* ExtensionTestLibrary();  // the extension tests' native library
const char* TestClip();              // the video tests' clip
const char* KvboardProgram();        // the built leaderboard service

// A file of the checkout by its path from the checkout's top, e.g. "data/game.json".
inline std::string Source(const std::string& relative) { return std::string(SourceDir()) + "/" + relative; }

}  // namespace test_paths
