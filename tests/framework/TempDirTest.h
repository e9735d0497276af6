/*
 * The fixture keeps one temporary folder alive from SetUp to TearDown, and its static helpers
 * prepare bytes, files and archives for the derived tests.
 */
#pragma once
// A test that runs with a fresh temporary folder as the current directory.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScopedTempDir.h"

#include "framework/NsrFormat.h"
#include "platform/Files.h"

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_ = std::make_unique<ScopedTempDir>();
    dir_ = temp_->dir;
    old_ = temp_->old;
  }
  void TearDown() override { temp_.reset(); }

  static std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }
  static void Write(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    // A failure here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(WriteFileAtomic(p, bytes.data(), bytes.size())) << p;
  }
  static std::vector<uint8_t> Archive(const std::vector<TNsrEntry>& entries) {
    std::vector<uint8_t> out;
    std::string error;
    // ASSERT_TRUE would not compile in a function that returns a value.
    EXPECT_TRUE(BuildNsrArchive(entries, out, error)) << error;
    return out;
  }

  std::unique_ptr<ScopedTempDir> temp_;
  std::filesystem::path dir_, old_;
};
