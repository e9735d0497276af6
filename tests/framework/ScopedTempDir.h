/*
 * Remembers the current directory, moves into a newly made folder, and on destruction moves back
 * and deletes that folder with its contents.
 */
#pragma once
// A fresh temporary folder as the current directory while it lives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

struct ScopedTempDir {
  std::filesystem::path dir, old;
  ScopedTempDir() {
    old = std::filesystem::current_path();
    std::string tmpl = (std::filesystem::temp_directory_path() / "tavrin-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so tmpl holds the real path afterwards.
    EXPECT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    std::filesystem::current_path(dir);
  }
  ~ScopedTempDir() {
    std::filesystem::current_path(old);
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
};
