/*
 * Checks how the five settings are loaded from datae01.dat, bounded and written back. The tests
 * put a text in place, call LoadSettings and compare game.settings or the text that SaveSettings
 * and FormatSettings make from it. Failures to load or save show up as a ProgramEnd, whose status
 * is caught and compared, together with an error text that must name the file.
 */
#include "scores/settings.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

class SettingsTest : public GameTest {};

}  // namespace

TEST_F(SettingsTest, FileIsReadBoundedAndWrittenBack) {
  struct Case {
    const char* file;
    double blood, sound, lives, ghosts, turbo;
    const char* written;
  };
  // Too large a turbo value falls back to 0, while lives 7 and ghosts 12 are cut to 5 and 8. In
  // the last case 1e1 is read as 10 and so becomes 8 as well.
  const Case cases[] = {
      {"1,0,7,12,2\r\n", 1, 0, 5, 8, 0, "1,0,5,8,0\r\n"},                  // above the ranges: bounded
      {"0,1,3,4,0\r\n", 0, 1, 3, 4, 0, "0,1,3,4,0\r\n"},                   // the usual line, unchanged
      {"-1,-1,-1,-1,-1", -1, -1, -1, -1, -1, "-1,-1,-1,-1,-1\r\n"},        // below: kept as read
      {"1 1\r\n2.5\r\n3,1 and more", 1, 1, 2.5, 3, 1, "1,1,2.5,3,1\r\n"},  // blanks, breaks, a fraction
      {"0,0,0.25,1e1,0", 0, 0, 0.25, 8, 0, "0,0,0.25,8,0\r\n"},
  };
  for (const Case& c : cases) {
    PutFile("datae01.dat", c.file);
    LoadSettings();
    const Settings& s = game.settings;
    EXPECT_EQ(s.bloodOn, c.blood) << c.file;
    EXPECT_EQ(s.soundOn, c.sound) << c.file;
    EXPECT_EQ(s.livesSetting, c.lives) << c.file;
    EXPECT_EQ(s.numGhosts, c.ghosts) << c.file;
    EXPECT_EQ(s.fastMode, c.turbo) << c.file;
    SaveSettings();
    EXPECT_EQ(FileText("datae01.dat"), c.written) << c.file;
  }
}

TEST_F(SettingsTest, UnusableFileStopsWithFileError) {
  struct Case {
    const char* file;  // nullptr: no file at all
  };
  // The nullptr case has to stay first: the loop never deletes the file, so later on it would find
  // the text of the case before it.
  const Case cases[] = {{nullptr}, {""}, {"1,0,3,4"}, {"1,0,three,4,0"}, {"1,0,3,4,inf"}};
  for (const Case& c : cases) {
    if (c.file != nullptr) PutFile("datae01.dat", c.file);
    testing::internal::CaptureStderr();
    // Stays -1 if LoadSettings returns normally, which then fails the check for 1.
    int status = -1;
    try {
      LoadSettings();
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1) << (c.file ? c.file : "(missing)");
    EXPECT_NE(error.find("datae01.dat"), std::string::npos) << error;
  }
}

TEST_F(SettingsTest, FailedSaveKeepsOldFileAndStops) {
  PutFile("datae01.dat", "0,1,3,4,0\r\n");
  LoadSettings();
  // Makes the settings differ from the file, so that the last check can tell an untouched file
  // from a rewritten one.
  game.settings.livesSetting = 2;
  // The temporary file cannot be written.
  backend.SetWriteStepHook([](WriteStep step) { return step != WriteStep::TemporaryCreated; });
  testing::internal::CaptureStderr();
  int status = -1;
  try {
    SaveSettings();
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_NE(error.find("datae01.dat"), std::string::npos) << error;
  EXPECT_EQ(FileText("datae01.dat"), "0,1,3,4,0\r\n");
}

TEST_F(SettingsTest, DeliveredFileLoadsAndReadsBackUnchanged) {
  PutDataFile("datae01.dat");
  const std::string delivered = FileText("datae01.dat");
  LoadSettings();
  EXPECT_EQ(FormatSettings(), delivered);
  // Loading keeps values below the range as they are, so the lower bounds need a check of their
  // own.
  EXPECT_GE(game.settings.livesSetting, 1);
  EXPECT_GE(game.settings.numGhosts, 1);
}
