#pragma once
// A test that runs with a fresh temporary folder as the current directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/NsrFormat.h"
#include "platform/Files.h"

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::string tmpl = (std::filesystem::temp_directory_path() / "tavrin-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

  static std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }
  static void Write(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(WriteFileAtomic(p, bytes.data(), bytes.size())) << p;
  }
  static std::vector<uint8_t> Archive(const std::vector<TNsrEntry>& entries) {
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(BuildNsrArchive(entries, out, error)) << error;
    return out;
  }

  std::filesystem::path dir_, old_;
};
