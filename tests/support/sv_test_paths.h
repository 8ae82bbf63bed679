// sv_test_paths.h - where a test finds the tree, the build and its own scratch files.
//
// Paths of the build (the source tree, the install folder, the test binaries) come from the
// build as Unix paths; under Wine they are reached through drive Z:. Scratch files go into one
// folder per test process under the temporary folder, never to fixed names in the temporary
// folder itself, so tests running side by side (and other checkouts on the machine) never meet.
#pragma once

#include <string>

namespace svtest {

// A Unix path of the build as the test program sees it: "Z:\..." under Windows, unchanged
// natively.
std::string BuildPath(const std::string& unixPath);
std::string SourcePath(const std::string& relative = "");   // in the source tree
std::string DistPath(const std::string& relative = "");     // in the install folder of the build
std::string TestBinPath(const std::string& relative = "");  // in the test binaries' folder

// This process's scratch folder (made on first use; removed when the process ends, unless a
// test failed: then it is kept for a look and its path printed).
const std::string& RunFolder();
// A path in it: "<run folder>\name" (name may hold sub folders, which are made).
std::string RunPath(const std::string& name);
// A new, empty folder in it: "<run folder>\name-<n>".
std::string NewRunFolder(const std::string& name);
// Writes bytes to RunPath(name) and returns that path ("" when it cannot be written).
std::string WriteRunFile(const std::string& name, const std::string& bytes);

}  // namespace svtest
